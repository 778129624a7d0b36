#include "ctlBackground.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPaintEvent>
#include <QPainter>

namespace {

const QColor NoPictureColour(224, 224, 224);

}

ctlBackground::ctlBackground(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ctlBackground::BackgroundImage(const QString &path)
{
    if (path.isEmpty() || path == m_path)
        return;
    m_path = path;
    // Without a format Qt asks every image plugin whether it knows the file
    // before it tries its own BMP reader: a dozen libraries loaded on the way
    // to the first window. The suffix names the format; only a file that
    // does not match it is read the slow way.
    QImageReader reader(path, QFileInfo(path).suffix().toLower().toLatin1());
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    if (image.isNull())
        image = QImageReader(path).read();
    if (image.isNull())
        return;
    m_tile = QPixmap::fromImage(image);
    update();
}

// The tiles are painted at paint time rather than once into a screen-sized
// picture: any size of the window, on any screen, is covered, and a resize
// shows more or less of the same pattern, still anchored at the top left.
void ctlBackground::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    if (m_tile.isNull())
        p.fillRect(event->rect(), NoPictureColour);
    else
        p.drawTiledPixmap(rect(), m_tile, QPoint(0, 0));
}
