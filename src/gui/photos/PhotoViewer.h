#pragma once

#include "core/photos/Photo.h"

#include <QPixmap>
#include <QRect>
#include <QWidget>

// Shows a photo fitted into the widget or at actual size, and lets the user
// draw a selection rectangle with the left mouse button. The rectangle is
// kept in the picture's own pixels, whatever the zoom.
class PhotoViewer : public QWidget
{
    Q_OBJECT

public:
    explicit PhotoViewer(QWidget *parent = nullptr);

    void setPhoto(const Photo &photo);
    const Photo &photo() const { return m_photo; }

    // On: the whole picture fitted into the widget. Off: drawn at zoom.
    void setFitToWindow(bool on);
    bool fitToWindow() const { return m_fit; }
    void setZoom(double zoom);
    double zoom() const { return m_zoom; }

    QRect selection() const { return m_selection; }
    void setSelection(const QRect &rect);
    void clearSelection();

    // Where the picture stands in the widget, in widget pixels.
    QRectF pictureRect() const;
    QPoint toPicture(const QPointF &widgetPos) const;

signals:
    // While the user draws: the rectangle's width and height in picture pixels.
    void selectionChanged(int width, int height);
    // The mouse was let go.
    void selectionFinished();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateSelection(const QPointF &pos);

    Photo m_photo;
    bool m_fit = true;
    double m_zoom = 1.0;
    QRect m_selection;
    QPoint m_anchor;
    bool m_dragging = false;
    QPixmap m_scaled; // the picture at its shown size, so painting never scales
};
