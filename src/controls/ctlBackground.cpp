#include "ctlBackground.h"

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
    QImageReader reader(path);
    const QImage image = reader.read();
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
