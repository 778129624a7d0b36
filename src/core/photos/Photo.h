#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>

// A picture on its way into the book: the pixels held in memory, its size in
// its own pixels and the format it came from. Very large pictures are held
// at a reduced working size; size stays the picture's true size, and
// rectangles are always given in those true pixels.
class Photo
{
public:
    QImage image;        // the pixels held, upright
    QSize size;          // the picture's true size in pixels
    QByteArray format;   // "JPEG", "PNG", "GIF" or "BMP": the file's format
    QString sourcePath;  // the file it was loaded from
    QRect sourceRect;    // the part of the loaded picture this one shows
    bool opaque = false; // transparent parts are to be stored white

    bool isNull() const { return image.isNull() || size.isEmpty(); }
    // True when image holds fewer pixels than the picture has.
    bool isReduced() const { return image.size() != size; }

    // The part rect (true pixels, clipped to the picture) as a new photo of
    // the same format. An empty or outside rect gives a copy of this one.
    Photo cropped(const QRect &rect) const;
    // The conversion a question's photo gets after loading: full colour,
    // transparent parts white, as it will stand on the book's white page.
    void makeOpaque();

    // The picture in full colour (or grey) without transparency: transparent
    // parts white, as they look on the book's white pages.
    static QImage onWhite(const QImage &image);
};
