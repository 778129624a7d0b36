/*
 * Shows one photo in a small fixed frame: ShowPicture reads the preview file if there is one,
 * PhotoFrameLayout places the image in twips, and paintEvent converts that place to pixels and
 * draws a scaled copy kept until the size changes. After Clear, a grey placeholder square is
 * painted instead. A left press and a left release inside the frame together emit Click.
 */
#include "ctlFoto.h"

#include "core/base/Dos.h"
#include "core/base/Twips.h"
#include "core/photos/PhotoFrameLayout.h"
#include "core/book/BookFiles.h"

#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>

namespace {

const QColor PlaceholderColour(234, 234, 234);
constexpr double PlaceholderSize = 1485;
constexpr double HostSize = 1695; // the host keeps the control this size

// The edges are converted one by one and the sizes taken as differences, so each edge lands on the
// pixel that its own twip value gives.
QRect toPixels(const QRectF &twips)
{
    const int left = Twips::toPixelsX(twips.left());
    const int top = Twips::toPixelsY(twips.top());
    return QRect(left, top, Twips::toPixelsX(twips.right()) - left, Twips::toPixelsY(twips.bottom()) - top);
}

}

ctlFoto::ctlFoto(QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    setCursor(Qt::PointingHandCursor);
    resize(sizeHint());
}

QSize ctlFoto::sizeHint() const
{
    return QSize(Twips::toPixelsX(HostSize), Twips::toPixelsY(HostSize));
}

void ctlFoto::ShowPicture(const QString &sImageFile)
{
    const QString preview = GetPreviewName(sImageFile);
    const QString file = !preview.isEmpty() && Dos::FileExists(preview) ? preview : sImageFile;
    QImageReader reader(file);
    // Orientation metadata is applied, so photos taken turned are shown upright.
    reader.setAutoTransform(true);
    m_image = reader.read();
    m_scaled = QPixmap();
    m_placeholder = false;
    if (m_image.isNull()) {
        // An unreadable file shows no picture and no placeholder; only the frame border is
        // painted.
        m_shownFile.clear();
        m_rectTwips = QRectF();
    } else {
        m_shownFile = file;
        const QSizeF natural(Twips::fromPixelsX(m_image.width()), Twips::fromPixelsY(m_image.height()));
        m_rectTwips = PhotoFrameLayout::PictureRect(natural);
    }
    update();
}

void ctlFoto::Clear()
{
    m_image = QImage();
    m_scaled = QPixmap();
    m_rectTwips = QRectF();
    m_shownFile.clear();
    m_placeholder = true;
    update();
}

void ctlFoto::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (m_placeholder) {
        p.fillRect(toPixels(QRectF(PhotoFrameLayout::Margin, PhotoFrameLayout::Margin, PlaceholderSize, PlaceholderSize)),
                   PlaceholderColour);
    } else if (!m_image.isNull()) {
        const QRect target = toPixels(m_rectTwips);
        // Scaled once per size: the full photo can be large, the frame small.
        const QSize device = target.size() * devicePixelRatioF();
        if (m_scaled.size() != device) {
            m_scaled = QPixmap::fromImage(m_image.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            m_scaled.setDevicePixelRatio(devicePixelRatioF());
        }
        p.drawPixmap(target.topLeft(), m_scaled);
    }
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ctlFoto::mousePressEvent(QMouseEvent *event)
{
    // Only a left press arms the click; a press of any other button disarms it.
    m_pressed = event->button() == Qt::LeftButton;
}

// Like a button: the click counts when the mouse goes up inside the frame.
void ctlFoto::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the frame cancels the click, as on a button.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        emit Click();
}
