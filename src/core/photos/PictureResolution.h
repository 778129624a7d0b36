#pragma once

#include <QByteArray>
#include <QSize>

// How large a picture is when nothing scales it: its pixels at the
// resolution its file states, as a word processor places it. A 300-dpi scan
// of a postcard comes out postcard-sized, not at the screen's 96 pixels per
// inch. The book renderer places photos so, and the check before ordering
// works out from the same size how sharp a photo prints.
namespace PictureResolution {

// A file that states no resolution is placed as the screen shows it.
constexpr int DefaultDpi = 96;
// The photo import raises anything below this to it.
constexpr int MinDpi = 72;
// The photo import shrinks large scans to 1600 pixels without changing the
// resolution they state, so a 1200-dpi scan of a postcard would come out the
// size of a stamp. More than this a print does not show anyway.
constexpr int MaxDpi = 300;

// The resolution the file states, in dots per inch (horizontal, vertical):
// JPEG's JFIF density or PNG's pHYs chunk, which is what Qt's readers take.
// 0 x 0 for a file that states none (or another kind of file).
QSize statedDpi(const QByteArray &bytes);

// The resolution at which the picture is placed: the stated one within
// MinDpi..MaxDpi, DefaultDpi where the file states none.
QSize placementDpi(const QByteArray &bytes);

struct Unscaled {
    QSize pixels; // as shown: turned when the file's orientation says so
    QSize twips;  // the pixels at the placement resolution
    QByteArray format; // Qt's name of the file's kind ("jpeg", "png", ...)
    bool isValid() const { return pixels.isValid() && !pixels.isEmpty(); }
};
// Reads only the picture's header; invalid when it cannot be read.
Unscaled unscaled(const QByteArray &bytes);

}
