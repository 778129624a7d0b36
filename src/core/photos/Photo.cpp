/*
 * Flattens transparency onto white and cuts parts from a photo; cropped maps a rectangle in true
 * pixels onto the held, possibly reduced, pixels.
 */
#include "Photo.h"

#include <QPainter>

#include <cmath>

void Photo::makeOpaque()
{
    opaque = true;
    image = onWhite(image);
}

QImage Photo::onWhite(const QImage &image)
{
    // Formats without alpha come back unchanged, so grey stays grey.
    if (image.isNull() || image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_Grayscale8)
        return image;
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    // Painting over a white fill leaves transparent parts white; the resolution is copied to the
    // new image.
    QImage out(image.size(), QImage::Format_RGB32);
    out.setDotsPerMeterX(image.dotsPerMeterX());
    out.setDotsPerMeterY(image.dotsPerMeterY());
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, image);
    p.end();
    return out;
}

Photo Photo::cropped(const QRect &rect) const
{
    const QRect part = rect.intersected(QRect(QPoint(0, 0), size));
    if (part.isEmpty() || isNull())
        return *this;
    // The held pixels may be a reduced copy: take the pixels that cover the
    // part, rounded outwards so a thin part never becomes nothing.
    const double sx = double(image.width()) / size.width();
    const double sy = double(image.height()) / size.height();
    const int left = int(std::floor(part.x() * sx));
    const int top = int(std::floor(part.y() * sy));
    // Example: 6000 wide held as 1600 gives sx 0.2667; part x 10, width 3 maps to held pixels 2 to
    // 4.
    const int right = qMin(image.width(), qMax(left + 1, int(std::ceil((part.x() + part.width()) * sx))));
    const int bottom = qMin(image.height(), qMax(top + 1, int(std::ceil((part.y() + part.height()) * sy))));

    Photo out;
    out.image = image.copy(QRect(left, top, right - left, bottom - top));
    out.size = part.size();
    out.format = format;
    out.opaque = opaque;
    out.sourcePath = sourcePath;
    // Offsets add up across crops, so the rect stays in the loaded file's pixels for loadRegion.
    out.sourceRect = QRect(sourceRect.topLeft() + part.topLeft(), part.size());
    return out;
}
