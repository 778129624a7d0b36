#pragma once

#include <QPixmap>
#include <QWidget>

#include <array>

class HoverButton;
class QLabel;

// The vertical command bar at the left edge of the main window: eleven
// picture buttons, the logo below them and a status line at the bottom. It
// only reports which button was clicked; the host runs the command and
// switches buttons on, off, visible or hidden.
class ctlButtonBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int ButtonCount = 11;
    static constexpr double ButtonWidthTwips = 2355;
    static constexpr double ButtonHeightTwips = 645;

    explicit ctlButtonBar(QWidget *parent = nullptr);

    // Top of button index in twips: each button overlaps the one above by
    // 15 twips; before buttons 7, 9 and 10 the step is 1.3 button heights.
    static double buttonTopTwips(int index);
    static double logoTopTwips();

    bool ButtonEnabled(int index) const;
    void ButtonEnabled(int index, bool enabled);
    // Hiding a button leaves its slot empty; the others keep their places.
    void ButtonVisible(int index, bool visible);
    bool ButtonVisible(int index) const;

    // Sets the status line and paints it at once, so progress texts written
    // during long work on this thread become visible.
    void StatusBar(const QString &text);
    QString statusText() const;

    // The whole bar: while false no click reaches the host, and the buttons
    // keep their look.
    bool Enabled() const { return m_enabled; }
    void Enabled(bool enabled);

    QWidget *hWnd() { return this; }

    HoverButton *button(int index) const;
    QRect statusRect() const;
    QRect logoRect() const { return m_logoRect; }

signals:
    void ButtonClick(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void createButtons();

    std::array<HoverButton *, ButtonCount> m_buttons{};
    QLabel *m_status = nullptr;
    QPixmap m_logo;
    QRect m_logoRect;
    bool m_enabled = true;
};
