#include "RtfTextSink.h"

#include <QTextBlock>

namespace Rtf {

namespace {

// Characters that must not reach the document as text: line and paragraph
// ends (QTextCursor would split blocks on them), other control characters,
// and the document's own markers for frames and objects.
bool isAllowed(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x20)
        return u == '\t';
    return u != 0x2029 && u != 0xFDD0 && u != 0xFDD1 && u != 0xFFFC && u != 0xFFFE && u != 0xFFFF;
}

// Symbol-font characters that writers store in the private use area
// (Word: U+F0xx for the byte xx of the font); the list bullets among them are
// given their Unicode meaning, so a list label still reads as one.
QChar fromPrivateUse(QChar c)
{
    switch (c.unicode()) {
    case 0xF0B7:
    case 0xF095:
        return QChar(0x2022);
    case 0xF0A7: return QChar(0x25AA);
    case 0xF06C: return QChar(0x25CF);
    case 0xF06E: return QChar(0x25A0);
    case 0xF071: return QChar(0x2751);
    case 0xF076: return QChar(0x2756);
    case 0xF0D8: return QChar(0x27A2);
    case 0xF0FC: return QChar(0x2713);
    default: return c;
    }
}

}

TextSink::TextSink(const QTextCursor &cursor, bool wholeDocument) : m_cursor(cursor), m_wholeDocument(wholeDocument) {}

void TextSink::insertText(const QString &text, const QTextCharFormat &format)
{
    if (text.isEmpty())
        return;
    bool clean = true;
    for (QChar c : text)
        if (!isAllowed(c) || (c.unicode() >= 0xF000 && c.unicode() <= 0xF0FF)) {
            clean = false;
            break;
        }
    if (clean) {
        m_cursor.insertText(text, format);
    } else {
        QString filtered;
        filtered.reserve(text.size());
        for (QChar c : text)
            if (isAllowed(c))
                filtered += fromPrivateUse(c);
        if (filtered.isEmpty())
            return;
        m_cursor.insertText(filtered, format);
    }
    m_hasContent = true;
}

void TextSink::insertPicture(const QTextImageFormat &format)
{
    m_cursor.insertImage(format);
    m_hasContent = true;
}

QTextBlockFormat TextSink::withBreak(QTextBlockFormat block) const
{
    if (m_breakBefore)
        block.setPageBreakPolicy(block.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
    return block;
}

void TextSink::endParagraph(const QTextBlockFormat &block, const QTextCharFormat &chars)
{
    m_cursor.setBlockFormat(withBreak(block));
    if (!m_hasContent)
        m_cursor.setBlockCharFormat(chars); // an empty line is as high as its font
    QTextBlockFormat next = block;
    next.setPageBreakPolicy(block.pageBreakPolicy() & ~QTextFormat::PageBreak_AlwaysBefore);
    m_cursor.insertBlock(next, chars);
    m_hasContent = false;
    m_breakBefore = m_sectionBreak;
    m_sectionBreak = false;
    ++m_paragraphs;
}

void TextSink::pageBreak(const QTextBlockFormat &block, const QTextCharFormat &chars)
{
    if (m_hasContent)
        endParagraph(block, chars);
    m_breakBefore = true;
}

void TextSink::sectionBreak(const QTextBlockFormat &block, const QTextCharFormat &chars)
{
    if (m_hasContent) {
        m_sectionBreak = true;
        endParagraph(block, chars);
    } else {
        m_breakBefore = true;
    }
}

void TextSink::cancelSectionBreak()
{
    if (!m_hasContent)
        m_breakBefore = false;
}

void TextSink::finish(const QTextBlockFormat &block, const QTextCharFormat &chars)
{
    if (m_hasContent) {
        // A last paragraph without a mark; inserted into the caret's own
        // paragraph it leaves that paragraph's format alone.
        if (m_wholeDocument || m_paragraphs > 0)
            m_cursor.setBlockFormat(withBreak(block));
        return;
    }
    if (!m_wholeDocument) {
        // The empty paragraph after the last mark is where the caret goes
        // on. A page break that ended the file belongs before it: what is
        // written there next starts the new page.
        if (m_breakBefore && (m_paragraphs > 0 || m_cursor.block().length() <= 1)) {
            QTextBlockFormat f;
            f.setPageBreakPolicy(m_cursor.blockFormat().pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
            m_cursor.mergeBlockFormat(f);
        }
        return;
    }
    if (m_paragraphs == 0) {
        m_cursor.setBlockFormat(withBreak(block));
        m_cursor.setBlockCharFormat(chars);
        return;
    }
    // The closing mark of the document: drop the empty block it opened; the
    // block before keeps its own format.
    m_cursor.deletePreviousChar();
}

}
