#pragma once

#include <QFont>
#include <QList>
#include <QString>

// A word as Qt shapes it on the layout device, for choosing line breaks
// before Qt lays the paragraph out: its width up to and including each
// character, and whether Qt can break after each soft hyphen in it. It
// cannot where the letters on both sides became one glyph (the "f-l" of
// "Auf-lage" set as a ligature): Qt breaks a line only between glyphs.
struct MeasuredWord {
    QList<double> upTo;
    QList<bool> splittable; // true only at a soft hyphen Qt can break after
};

MeasuredWord measureWord(const QString &word, const QFont &font);
