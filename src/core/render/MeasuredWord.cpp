/*
 * Lays the word out once on a single line of the layout device and reads Qt's own shaping from it:
 * the cursor position after each character gives the width so far, and at each inner soft hyphen
 * the glyphs counted on both sides are compared with the whole word's glyphs.
 */
#include "MeasuredWord.h"

#include "core/richtext/LayoutUnits.h"

#include <QGlyphRun>
#include <QTextLayout>

MeasuredWord measureWord(const QString &word, const QFont &font)
{
    constexpr QChar SoftHyphen(0x00AD);
    QTextLayout layout(word, font, RichText::Units::layoutDevice());
    // The glyphs stay for the counts below.
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // The whole word is set on one line, so cursorToX measures along it without a break.
    line.setNumColumns(int(word.size()));
    layout.endLayout();
    const auto glyphs = [&layout](int from, int length) {
        qsizetype count = 0;
        for (const QGlyphRun &run : layout.glyphRuns(from, length))
            count += run.glyphIndexes().size();
        return count;
    };
    const int size = int(word.size());
    MeasuredWord measured;
    measured.upTo.resize(size);
    measured.splittable.resize(size);
    // The whole-word count is taken only once, at the first soft hyphen before the last character.
    qsizetype whole = -1;
    for (int k = 0; k < size; ++k) {
        measured.upTo[k] = line.cursorToX(k + 1);
        if (word.at(k) != SoftHyphen || k + 1 >= size)
            continue;
        if (whole < 0)
            whole = glyphs(0, size);
        // A glyph shared by both sides is counted on each.
        measured.splittable[k] = glyphs(0, k + 1) + glyphs(k + 1, size - k - 1) == whole;
    }
    return measured;
}
