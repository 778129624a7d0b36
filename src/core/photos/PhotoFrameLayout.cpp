/*
 * Scales a picture's twip size to fit the square box and places it in the frame.
 */
#include "PhotoFrameLayout.h"

#include <cmath>

namespace PhotoFrameLayout {

QSizeF ScaledSize(const QSizeF &natural)
{
    if (natural.width() <= 0 || natural.height() <= 0)
        return {};
    double w = natural.width();
    double h = natural.height();
    // Example: 2940 × 1000 becomes 1470 × 500.
    if (w > BoxSize) {
        h = std::round(h * BoxSize / w);
        w = BoxSize;
    }
    // Measured from the natural size again, so that a portrait picture is
    // not rounded twice.
    if (h > BoxSize) {
        w = std::round(natural.width() * BoxSize / natural.height());
        h = BoxSize;
    }
    return {w, h};
}

QRectF PictureRect(const QSizeF &natural)
{
    const QSizeF s = ScaledSize(natural);
    if (s.isEmpty())
        return {};
    // A landscape that fills the width starts at the margin on both axes, so it sits at the box's
    // top rather than centred vertically.
    if (s.height() < s.width() && s.width() == BoxSize)
        return {QPointF(Margin, Margin), s};
    const double left = s.width() == BoxSize ? Margin : (FrameSize - s.width()) / 2;
    const double top = s.height() == BoxSize ? Margin : (FrameSize - s.height()) / 2;
    return {QPointF(left, top), s};
}

}
