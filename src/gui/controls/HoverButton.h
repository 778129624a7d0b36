#pragma once

#include <QAbstractButton>
#include <QPixmap>

// A flat command button with a picture at its left and the caption beside
// it, that rises while the mouse is over it and sinks while pressed. Disabled
// it shows its own grey picture. The button bar switches a whole row of them
// to "not interactive" while a command runs: they then ignore the mouse but
// keep their look, so the bar does not flicker grey at every command.
class HoverButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit HoverButton(QWidget *parent = nullptr);

    void setPictures(const QPixmap &normal, const QPixmap &disabled);
    void setInteractive(bool on);
    bool isInteractive() const { return m_interactive; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    QPixmap shownPicture() const;

    QPixmap m_picture;
    QPixmap m_disabledPicture;
    bool m_interactive = true;
};
