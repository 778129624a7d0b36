#pragma once

#include <QImage>
#include <QPixmap>
#include <QRectF>
#include <QWidget>

// The photo frame beside the answer editor: the photo of the current
// question fitted into a square, or a grey square while there is none. A
// click anywhere in it asks the host for the photo command.
class ctlFoto : public QWidget
{
    Q_OBJECT

public:
    explicit ctlFoto(QWidget *parent = nullptr);

    // Shows the photo in that file, or its preview file when one exists. A
    // file that cannot be read leaves the frame empty (no placeholder).
    void ShowPicture(const QString &sImageFile);
    // Removes the photo and shows the placeholder again.
    void Clear();
    QString LastError() const { return {}; }

    // What is shown, for the host's tests: the loaded file ("" when none),
    // the photo's place in twips (empty when none) and the placeholder.
    QString shownFile() const { return m_shownFile; }
    QRectF pictureRectTwips() const { return m_rectTwips; }
    bool placeholderVisible() const { return m_placeholder; }

    QSize sizeHint() const override;

signals:
    void Click();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QImage m_image;
    QPixmap m_scaled;
    QRectF m_rectTwips;
    QString m_shownFile;
    bool m_placeholder = true;
    bool m_pressed = false;
};
