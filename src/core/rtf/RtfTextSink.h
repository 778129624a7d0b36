#pragma once

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextImageFormat>

namespace Rtf {

// Writes the text of one RTF destination (the body or the footer) into a
// document at a cursor and turns RTF's paragraph marks into blocks. A
// paragraph's properties are those in force at its mark, so a block gets its
// format when it ends.
class TextSink {
public:
    // wholeDocument: the document was emptied for this read; a closing
    // paragraph mark then makes no empty block of its own, as in a word
    // processor. Inserted at a caret, every mark ends a paragraph.
    TextSink(const QTextCursor &cursor, bool wholeDocument);

    void insertText(const QString &text, const QTextCharFormat &format);
    void insertPicture(const QTextImageFormat &format);
    void endParagraph(const QTextBlockFormat &block, const QTextCharFormat &chars);
    // \page: what follows starts a new page.
    void pageBreak(const QTextBlockFormat &block, const QTextCharFormat &chars);
    // \sect: the next paragraph starts a new page unless the new section
    // says otherwise (\sbknone).
    void sectionBreak(const QTextBlockFormat &block, const QTextCharFormat &chars);
    void cancelSectionBreak();
    void finish(const QTextBlockFormat &block, const QTextCharFormat &chars);

    QTextDocument *document() const { return m_cursor.document(); }
    int paragraphCount() const { return m_paragraphs; }
    bool paragraphHasContent() const { return m_hasContent; }

private:
    QTextBlockFormat withBreak(QTextBlockFormat block) const;

    QTextCursor m_cursor;
    bool m_wholeDocument;
    bool m_hasContent = false;
    bool m_breakBefore = false;
    bool m_sectionBreak = false;
    int m_paragraphs = 0; // marks read so far
};

}
