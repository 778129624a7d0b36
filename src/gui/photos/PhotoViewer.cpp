/*
 * Displays a Photo fitted into the widget or at a zoom factor, and turns left-button drags into a
 * selection rectangle in picture pixels. pictureRect alone decides where and how large the picture
 * stands, so painting and toPicture's mapping back from widget positions agree. Every setter that
 * changes the shown size drops the cached pixmap m_scaled, which paintEvent rebuilds lazily. A
 * drag runs press, move and release through updateSelection, with m_anchor as the fixed corner.
 */
#include "PhotoViewer.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

PhotoViewer::PhotoViewer(QWidget *parent)
    : QWidget(parent)
{
    setMouseTracking(false);
    setCursor(Qt::CrossCursor);
    // paintEvent fills the whole rect itself, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PhotoViewer::setPhoto(const Photo &photo)
{
    m_photo = photo;
    // A new photo also drops the cached pixmap, since paintEvent reuses it whenever the size
    // matches and would otherwise show the old picture at an equal size.
    m_selection = QRect();
    m_dragging = false;
    m_scaled = QPixmap();
    update();
}

void PhotoViewer::setFitToWindow(bool on)
{
    if (m_fit == on)
        return;
    m_fit = on;
    m_scaled = QPixmap();
    update();
}

void PhotoViewer::setZoom(double zoom)
{
    // Zero or negative zoom is ignored, and an unchanged value keeps the cache.
    if (zoom <= 0 || m_zoom == zoom)
        return;
    m_zoom = zoom;
    m_scaled = QPixmap();
    update();
}

void PhotoViewer::setSelection(const QRect &rect)
{
    // Clipped to the picture, so only the inside part of a rectangle reaching past the edge
    // remains; with no photo the result is empty.
    m_selection = rect.intersected(QRect(QPoint(0, 0), m_photo.size));
    update();
    emit selectionChanged(m_selection.width(), m_selection.height());
}

void PhotoViewer::clearSelection()
{
    m_dragging = false;
    m_selection = QRect();
    update();
}

QRectF PhotoViewer::pictureRect() const
{
    if (m_photo.isNull())
        return QRectF();
    QSizeF shown = QSizeF(m_photo.size) * m_zoom;
    if (m_fit)
        shown = QSizeF(m_photo.size).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    // Whole pixels, so that at actual size every picture pixel is one screen
    // pixel. Centred when smaller than the widget; a larger picture at
    // actual size shows its top left part.
    const QSize whole(qMax(1, qRound(shown.width())), qMax(1, qRound(shown.height())));
    // Example: 4000 × 3000 fitted into 800 × 500 gives 666.67 × 500, rounded to 667 × 500, placed
    // at x 66, y 0.
    const int x = qMax(0, (width() - whole.width()) / 2);
    const int y = qMax(0, (height() - whole.height()) / 2);
    return QRectF(QPointF(x, y), QSizeF(whole));
}

QPoint PhotoViewer::toPicture(const QPointF &widgetPos) const
{
    const QRectF r = pictureRect();
    if (r.isEmpty())
        return QPoint();
    // The offset is scaled back by picture size over shown size; a point left of or above the
    // picture gives a negative value, which the clamp pulls to 0.
    const double x = (widgetPos.x() - r.left()) * m_photo.size.width() / r.width();
    const double y = (widgetPos.y() - r.top()) * m_photo.size.height() / r.height();
    return QPoint(qBound(0, qRound(x), m_photo.size.width()), qBound(0, qRound(y), m_photo.size.height()));
}

void PhotoViewer::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Dark));
    const QRectF r = pictureRect();
    if (r.isEmpty())
        return;
    // Scaled once per shown size, in device pixels so it stays sharp on
    // high-resolution screens.
    const qreal ratio = devicePixelRatioF();
    const QSize devicePixels = (r.size() * ratio).toSize();
    // Rebuilt only when the device-pixel size differs; zoom, fit and resize changes clear m_scaled
    // explicitly.
    if (m_scaled.isNull() || m_scaled.size() != devicePixels) {
        m_scaled = QPixmap::fromImage(m_photo.image.scaled(devicePixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        m_scaled.setDevicePixelRatio(ratio);
    }
    p.drawPixmap(r.topLeft(), m_scaled);

    if (m_selection.isEmpty())
        return;
    const double sx = r.width() / m_photo.size.width();
    const double sy = r.height() / m_photo.size.height();
    const QRectF sel(r.left() + m_selection.x() * sx, r.top() + m_selection.y() * sy,
                     m_selection.width() * sx, m_selection.height() * sy);
    // Dim what the crop would cut away, and outline what it keeps.
    QPainterPath outside;
    outside.addRect(r);
    // Under the default odd-even fill the second rectangle cuts a hole, so only the area outside
    // the selection is dimmed.
    outside.addRect(sel);
    p.fillPath(outside, QColor(0, 0, 0, 110));
    // A solid white line under a black dashed one stays visible on light and dark photos alike.
    p.setPen(QPen(Qt::white, 1, Qt::SolidLine));
    p.drawRect(sel.adjusted(0, 0, -1, -1));
    p.setPen(QPen(Qt::black, 1, Qt::DashLine));
    p.drawRect(sel.adjusted(0, 0, -1, -1));
}

void PhotoViewer::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_photo.isNull())
        return;
    m_dragging = true;
    // The press point becomes the fixed corner, so the rectangle is empty until the mouse moves.
    m_anchor = toPicture(event->position());
    updateSelection(event->position());
}

void PhotoViewer::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging)
        updateSelection(event->position());
}

void PhotoViewer::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_dragging)
        return;
    updateSelection(event->position());
    m_dragging = false;
    emit selectionFinished();
}

void PhotoViewer::resizeEvent(QResizeEvent *)
{
    m_scaled = QPixmap();
}

void PhotoViewer::updateSelection(const QPointF &pos)
{
    const QPoint here = toPicture(pos);
    // Normalised, so dragging up or left works too: anchor (10,10) to point (4,30) gives x 4, y
    // 10, 6 × 20.
    const QRect rect(QPoint(qMin(m_anchor.x(), here.x()), qMin(m_anchor.y(), here.y())),
                     QSize(qAbs(here.x() - m_anchor.x()), qAbs(here.y() - m_anchor.y())));
    m_selection = rect;
    update();
    emit selectionChanged(rect.width(), rect.height());
}
