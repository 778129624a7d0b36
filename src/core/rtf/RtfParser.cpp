/*
 * Reads an RTF byte stream into text documents through TextSink objects: one for the body, and one
 * created for the first footer in its own QTextDocument. parse() pulls tokens from Lexer and keeps
 * a stack of State copies, one per open group. groupStart pushes a copy of the current state, and
 * groupEnd finishes whatever the closing group owns (field, picture, footer or style entry) and
 * pops it. Text bytes collect in pending buffers and are decoded and delivered to the state's
 * destination only in flush(), which runs before every group boundary and every formatting word,
 * so each run keeps the format it was written in. The font, colour and style tables fill member
 * tables that later body words look up, and page-setup words are only stored until pageSetup()
 * turns them into a PageSetup.
 */
#include "RtfParser.h"

#include "RtfFields.h"

#include <QTextDocument>

#include <functional>

namespace Rtf {

using RichText::NamedStyle;

namespace {

constexpr double TwipsPerPoint = 20.0;

// Accepts the data only when it begins with {\rtf after an optional UTF-8 byte-order mark and
// leading whitespace. start is left on the opening brace.
bool startsAsRtf(QByteArrayView data, qsizetype &start)
{
    start = 0;
    if (data.startsWith("\xEF\xBB\xBF"))
        start = 3;
    while (start < data.size() && (data[start] == ' ' || data[start] == '\t' || data[start] == '\r' || data[start] == '\n'))
        ++start;
    return data.sliced(start).startsWith("{\\rtf");
}

// Page sizes outside these bounds would break the layout; such values are
// ignored and the document keeps the default.
constexpr int MinPaper = 1440;    // 1 inch
constexpr int MaxPaper = 31680;   // 22 inches, the largest page word processors offer

}

Parser::Parser(const QTextCursor &cursor, bool wholeDocument, const Limits &limits)
    : m_limits(limits), m_body(std::make_unique<TextSink>(cursor, wholeDocument))
{
    m_defaultChars.setFontPointSize(12);
    State root;
    root.sink = m_body.get();
    root.chars = m_defaultChars;
    m_states.append(root);
}

Parser::~Parser() = default;

bool Parser::parse(QByteArrayView data)
{
    qsizetype start = 0;
    if (!startsAsRtf(data, start)) {
        m_error = QStringLiteral("Die Datei ist keine RTF-Datei.");
        return false;
    }
    Lexer lexer(data.sliced(start + 1)); // the root group is the parser's first state
    bool closed = false;
    // The loop stops when the root group closes or as soon as any step sets m_error, such as the
    // depth or paragraph limit. Bytes after the root's closing brace are never read.
    while (!closed && m_error.isEmpty()) {
        const Token token = lexer.next();
        if (token.type == Token::End)
            break;
        // While a group is skipped, only braces matter: the depth counts nested groups, and the
        // brace that brings it back to zero closes the skipped group's own state through groupEnd.
        if (m_skipDepth > 0) {
            if (token.type == Token::GroupStart)
                ++m_skipDepth;
            else if (token.type == Token::GroupEnd && --m_skipDepth == 0)
                closed = groupEnd();
            continue;
        }
        if (m_ucSkip > 0 && token.type != Token::GroupStart && token.type != Token::GroupEnd) {
            if (token.type == Token::Text && token.word.size() > m_ucSkip) {
                const QByteArrayView rest = token.word.sliced(m_ucSkip);
                m_ucSkip = 0;
                text(rest);
            } else {
                m_ucSkip -= token.type == Token::Text ? int(token.word.size()) : 1;
                m_ucSkip = std::max(0, m_ucSkip);
            }
            continue;
        }
        m_ucSkip = 0;
        switch (token.type) {
        case Token::GroupStart:
            groupStart();
            break;
        case Token::GroupEnd:
            closed = groupEnd();
            break;
        case Token::ControlWord:
            controlWord(token);
            break;
        case Token::ControlSymbol:
            controlSymbol(token.symbol);
            break;
        case Token::HexByte: {
            // A \'hh byte is handled like one byte of text and is decoded later in the current
            // font's code page.
            const char byte = char(token.symbol);
            appendBytes(QByteArrayView(&byte, 1));
            break;
        }
        case Token::Text:
            text(token.word);
            break;
        case Token::Binary:
            binary(token.word);
            break;
        case Token::End:
            break;
        }
    }
    if (!m_error.isEmpty())
        return false;
    if (lexer.binaryTruncated()) {
        m_error = QStringLiteral("Die RTF-Datei ist unvollständig: Binärdaten reichen über das Dateiende hinaus.");
        return false;
    }
    // An unclosed file still ends in a finished document. The remaining groups are closed one by
    // one, which runs their finishers, and the error counts the open states plus any groups being
    // skipped.
    if (!closed) {
        m_error = QStringLiteral("Die RTF-Datei ist unvollständig: Es fehlen %1 schließende Klammern.")
                      .arg(m_states.size() + m_skipDepth);
        // What was read stays readable; the caller decides whether to keep it.
        while (m_states.size() > 1)
            groupEnd();
        flush();
        m_body->finish(effectiveBlock(), effectiveFormat());
        return false;
    }
    return true;
}

// --- groups ---------------------------------------------------------------

void Parser::groupStart()
{
    // Text written before the brace is delivered first, in the outer group's format.
    flush();
    // The limit is checked before pushing, so m_states never grows past maxDepth; the error then
    // ends the parse loop.
    if (m_states.size() >= m_limits.maxDepth) {
        m_error = QStringLiteral("Die RTF-Datei ist zu tief verschachtelt (mehr als %1 Ebenen).").arg(m_limits.maxDepth);
        return;
    }
    State next = state();
    // The copy inherits formats and destination, but the ownership flags are cleared. That way
    // only the group that opened a field, picture, style entry or footer finishes it when it
    // closes.
    next.ownsField = next.ownsStyleEntry = next.ownsPicture = next.ownsFooter = false;
    next.ignorableNext = false;
    if (next.destination == Destination::StyleSheet) {
        // each group of the stylesheet defines one style, starting from the defaults
        next.destination = Destination::StyleEntry;
        next.ownsStyleEntry = true;
        // only what the entry says itself; the rest comes from its parent
        next.chars = QTextCharFormat();
        next.block = QTextBlockFormat();
        next.tabs.clear();
        next.font = -1;
        m_styleEntries.append(StyleEntry());
    }
    m_states.append(next);
    // Inside a picture only the group that opened it is read, and any nested group is skipped
    // whole.
    if (next.destination == Destination::Picture && !next.ownsPicture)
        skipGroup(); // picture properties and ids, never picture data
}

void Parser::skipGroup()
{
    // Skipping assumes the skipped group's state is already on the stack. The count starts at one,
    // and parse() pops that state through groupEnd when the matching brace arrives.
    m_skipDepth = 1;
}

// Returns true when the root group closed: the document is complete.
bool Parser::groupEnd()
{
    flush();
    State &closing = state();
    // The footer sink receives the block and character formats in force when the footer group
    // ends.
    if (closing.ownsFooter && m_footer) {
        m_footer->finish(effectiveBlock(), effectiveFormat());
    }
    if (closing.ownsPicture && m_picture) {
        TextSink *sink = closing.sink;
        QTextImageFormat image;
        image.merge(effectiveFormat());
        if (sink && m_picture->store(sink->document(), image)) {
            beforeContent(sink);
            sink->insertPicture(image);
            if (closing.shapePicture)
                m_shape.pictureInserted = true;
            if (!m_fields.isEmpty() && closing.fieldResult)
                m_fields.last().resultWritten = true;
        }
        m_picture.reset();
    }
    if (closing.ownsStyleEntry && !m_styleEntries.isEmpty()) {
        StyleEntry &entry = m_styleEntries.last();
        // A style entry keeps only what its own group set, because effectiveBlock adds no
        // widow-control or hyphenation defaults there. finishStyleSheet merges in the parent's
        // formats later.
        entry.style.blockFormat = effectiveBlock();
        entry.style.charFormat = closing.chars;
    }
    // Only the outermost stylesheet group triggers resolution, because its child groups are style
    // entries.
    if (closing.destination == Destination::StyleSheet && (m_states.size() < 2
            || m_states[m_states.size() - 2].destination != Destination::StyleSheet))
        finishStyleSheet();
    if (closing.destination == Destination::FontTable && m_fontEntry >= 0 && !m_fontInProgress.name.isEmpty()) {
        // The trimmed name is stored under its \fN number, and no entry is left in progress.
        m_fontInProgress.name = m_fontInProgress.name.trimmed();
        m_fonts.insert(m_fontEntry, m_fontInProgress); // an entry without its ';'
        m_fontInProgress = Font();
        m_fontEntry = -1;
    }
    // A \defchp group collects its words in chars, and the result becomes the base for \plain and
    // for paragraph styles.
    if (closing.destination == Destination::DefaultChars)
        m_defaultChars = closing.chars;
    // The field is popped when the group that opened it closes, so each nested field sees its own
    // entry at m_fields.last().
    if (closing.ownsField && !m_fields.isEmpty()) {
        const Field field = m_fields.takeLast();
        if (field.page && !field.resultWritten && closing.sink) {
            // a page-number field without a result still shows a number
            QTextCharFormat format = effectiveFormat();
            format.setProperty(RichText::PageNumberFieldProperty, true);
            closing.sink->insertText(QStringLiteral("1"), format);
        }
    }

    // The root state is never popped. Closing it finishes the body and reports the document as
    // complete.
    if (m_states.size() == 1) {
        m_body->finish(effectiveBlock(), effectiveFormat());
        return true;
    }
    m_states.removeLast();
    return false;
}

// Turns the collected style entries into m_styleSheet once the stylesheet group closes. Names are
// trimmed, each style is resolved against its parent, and the tables that map \sN and \csN numbers
// to positions in the sheet are filled.
void Parser::finishStyleSheet()
{
    for (StyleEntry &entry : m_styleEntries)
        entry.style.name = entry.style.name.trimmed();
    // \sN and \csN number paragraph and character styles separately
    auto indexOf = [&](int number, NamedStyle::Kind kind) -> qsizetype {
        for (qsizetype i = 0; i < m_styleEntries.size(); ++i) {
            const StyleEntry &e = m_styleEntries.at(i);
            if (!e.ignored && !e.style.name.isEmpty() && e.style.kind == kind && e.style.number == number)
                return i;
        }
        return -1;
    };

    // Word repeats every property in each style, LibreOffice writes only
    // what differs from the parent: a style is its parent's formats with its
    // own on top, which reads both alike. Paragraph styles start from the
    // document's default character format.
    QList<bool> resolved(m_styleEntries.size(), false);
    // resolved[i] is set before recursing, so a cycle such as 1 based on 2 based on 1 stops at the
    // first repeat, and depth caps a chain at 64 parents. For 2 based on 1 based on 0, resolve(2)
    // first finishes 0 and 1, then merges the own formats of 2 over those of 1.
    std::function<void(qsizetype, int)> resolve = [&](qsizetype i, int depth) {
        StyleEntry &entry = m_styleEntries[i];
        if (resolved[i])
            return;
        resolved[i] = true; // set first: a loop of parents ends here
        const NamedStyle::Kind kind = entry.style.kind;
        QTextBlockFormat block;
        QTextCharFormat chars = kind == NamedStyle::Paragraph ? m_defaultChars : QTextCharFormat();
        // A style based on its own number is treated as having no parent.
        const qsizetype parent = entry.basedOn != 222 && entry.basedOn != entry.style.number
            ? indexOf(entry.basedOn, kind) : -1;
        if (parent >= 0 && depth < 64) {
            resolve(parent, depth + 1);
            const NamedStyle &p = m_styleEntries.at(parent).style;
            entry.style.basedOn = p.name;
            block = p.blockFormat;
            chars = p.charFormat;
        }
        block.merge(entry.style.blockFormat);
        chars.merge(entry.style.charFormat);
        entry.style.blockFormat = block;
        entry.style.charFormat = chars;
    };
    for (qsizetype i = 0; i < m_styleEntries.size(); ++i)
        if (!m_styleEntries.at(i).ignored && !m_styleEntries.at(i).style.name.isEmpty())
            resolve(i, 0);

    for (const StyleEntry &entry : std::as_const(m_styleEntries)) {
        // Entries marked ignored (\ds, \ts), unnamed entries and later entries with a name already
        // in the sheet are left out, so the first entry with a name wins.
        if (entry.ignored || entry.style.name.isEmpty() || m_styleSheet.find(entry.style.name))
            continue;
        NamedStyle style = entry.style;
        const bool character = style.kind == NamedStyle::Character;
        if (!character && entry.next >= 0) {
            const qsizetype next = indexOf(entry.next, NamedStyle::Paragraph);
            if (next >= 0)
                style.next = m_styleEntries.at(next).style.name;
        }
        if (!character) {
            style.blockFormat.setProperty(RichText::StyleNameProperty, style.name);
            // text typed in the style later shows in the file's default font, as its text here does
            if (!style.charFormat.hasProperty(QTextFormat::FontFamilies) && m_fonts.contains(m_defaultFont)
                && codePageOf(m_defaultFont) != SymbolCodePage)
                style.charFormat.setFontFamilies(QStringList{fontName(m_defaultFont)});
        }
        auto &index = character ? m_characterStyles : m_paragraphStyles;
        // When two styles share a number, the first one added keeps the index.
        if (!index.contains(style.number))
            index.insert(style.number, int(m_styleSheet.styles.size()));
        m_styleSheet.styles.append(style);
    }
    m_styleEntries.clear();
}

// --- control words ----------------------------------------------------------

void Parser::controlWord(const Token &token)
{
    // Words that only produce characters are handled first and skip the flush, so "a\emdash b"
    // stays one pending run in one format.
    const Keyword keyword = keywordFor(token.word);
    const int value = token.parameter;
    const bool hasValue = token.hasParameter;

    switch (keyword) {
    case Keyword::U:
        appendChar(char32_t(value < 0 ? value + 65536 : value) & 0xFFFF);
        m_ucSkip = state().uc;
        return;
    case Keyword::Tab:
        appendChar(U'\t');
        return;
    case Keyword::Line:
        appendChar(QChar::LineSeparator);
        return;
    case Keyword::EmDash: appendChar(0x2014); return;
    case Keyword::EnDash: appendChar(0x2013); return;
    case Keyword::Bullet: appendChar(0x2022); return;
    case Keyword::LQuote: appendChar(0x2018); return;
    case Keyword::RQuote: appendChar(0x2019); return;
    case Keyword::LDblQuote: appendChar(0x201C); return;
    case Keyword::RDblQuote: appendChar(0x201D); return;
    case Keyword::EmSpace: appendChar(0x2003); return;
    case Keyword::EnSpace: appendChar(0x2002); return;
    case Keyword::QmSpace: appendChar(0x2005); return;
    case Keyword::Zwj: appendChar(0x200D); return;
    case Keyword::Zwnj: appendChar(0x200C); return;
    case Keyword::LtrMark: appendChar(0x200E); return;
    case Keyword::RtlMark: appendChar(0x200F); return;
    default:
        break;
    }

    // Any other word may change the format or the destination, so the text collected so far is
    // delivered first under the old state.
    flush();
    const bool ignorable = state().ignorableNext;
    // \* applies only to the word right after it, so the flag is consumed here whatever that word
    // is.
    state().ignorableNext = false;

    // Words that pictureWord does not take are ignored here, so formatting words inside a picture
    // group change nothing.
    if (state().destination == Destination::Picture) {
        if (!pictureWord(keyword, value) && keyword == Keyword::Picture)
            skipGroup(); // a picture inside a picture
        return;
    }
    // Destination words are tried before the \* check, so a known destination marked ignorable is
    // still read; only an unknown word after \* drops its group.
    if (destinationWord(keyword, token))
        return;
    if (ignorable) {
        // {\*\word ...} that we do not know: the whole group goes
        skipGroup();
        return;
    }
    // The handlers are tried in a fixed order, and the first that claims the keyword ends the
    // search. pageWord gets whatever is left, including Unknown, and ignores what it doesn't
    // handle.
    if (paragraphWord(keyword, value, hasValue) || characterWord(keyword, value, hasValue))
        return;
    if (breakWord(keyword, value) || tableWord(keyword, value))
        return;
    pageWord(keyword, value, hasValue);
}

void Parser::controlSymbol(unsigned char symbol)
{
    switch (symbol) {
    // An escaped brace or backslash goes through appendBytes like ordinary text, so it joins the
    // pending run.
    case '\\':
    case '{':
    case '}': {
        const char c = char(symbol);
        appendBytes(QByteArrayView(&c, 1));
        return;
    }
    case '~':
        appendChar(0x00A0);
        return;
    case '-':
        appendChar(0x00AD);
        return;
    case '_':
        appendChar(0x2011);
        return;
    case '*':
        flush();
        state().ignorableNext = true;
        return;
    default:
        return; // \| \: and the like mean nothing in running text
    }
}

bool Parser::destinationWord(Keyword keyword, const Token &token)
{
    const int value = token.parameter;
    // The four groups are tried in this order. Each returns true for a word it owns, even when the
    // current destination makes that word do nothing.
    return documentWord(keyword, value) || headerTableWord(keyword, value) || shapeWord(keyword, value)
        || fieldWord(keyword);
}

// The document's character set and the destinations of its body: footer,
// pictures and the groups that are skipped.
bool Parser::documentWord(Keyword keyword, int value)
{
    State &s = state();
    switch (keyword) {
    case Keyword::Rtf:
    case Keyword::Ansi:
        return true;
    case Keyword::Mac:
        m_documentCodePage = 10000;
        return true;
    case Keyword::Pc:
        m_documentCodePage = 437;
        return true;
    case Keyword::Pca:
        m_documentCodePage = 850;
        return true;
    case Keyword::AnsiCpg:
        // \ansicpg0 or a negative value leaves the code page as it was.
        if (value > 0)
            m_documentCodePage = value;
        return true;
    case Keyword::Deff:
        m_defaultFont = value;
        return true;
    case Keyword::Uc:
        s.uc = std::clamp(value, 0, 16);
        return true;
    case Keyword::SkippedDestination:
    case Keyword::NonShapePicture:
    case Keyword::FooterOther:
        skipGroup();
        return true;
    case Keyword::Transparent:
    case Keyword::ShapePicture:
        return true;
    case Keyword::Footer:
        // Only the first footer in the body is kept; later footers, and footers in other
        // destinations, are skipped whole. The footer gets its own QTextDocument and sink, and
        // this group's text goes there until the group closes.
        if (m_footerSeen || s.destination != Destination::Body) {
            skipGroup();
            return true;
        }
        m_footerSeen = true;
        m_footerDocument = std::make_unique<QTextDocument>();
        m_footer = std::make_unique<TextSink>(QTextCursor(m_footerDocument.get()), true);
        s.sink = m_footer.get();
        s.ownsFooter = true;
        s.block = QTextBlockFormat();
        s.tabs.clear();
        return true;
    case Keyword::Picture:
        // Only one picture is read at a time, and only in the body with a sink; any other picture
        // group is skipped.
        if (s.destination != Destination::Body || !s.sink || m_picture) {
            skipGroup();
            return true;
        }
        s.destination = Destination::Picture;
        s.ownsPicture = true;
        m_picture.emplace();
        if (s.shapePicture) {
            // The shape's edges give the picture's frame size, so \shpleft0 and \shpright2880 give
            // a width of 2880. The differences are taken in 64 bits and used only when both are
            // positive and below 65536.
            const qint64 width = qint64(m_shape.right) - m_shape.left;
            const qint64 height = qint64(m_shape.bottom) - m_shape.top;
            if (width > 0 && height > 0 && width < 65536 && height < 65536)
                m_picture->setFrameSize(int(width), int(height));
        }
        return true;
    default:
        return false;
    }
}

// The font, colour and style tables and the words inside them.
bool Parser::headerTableWord(Keyword keyword, int value)
{
    State &s = state();
    switch (keyword) {
    case Keyword::FontTable:
        s.destination = Destination::FontTable;
        return true;
    case Keyword::ColorTable:
        s.destination = Destination::ColorTable;
        // A new colour table replaces the old one, so \cf indexes refer to the last table read.
        m_colors.clear();
        return true;
    case Keyword::StyleSheet:
        s.destination = Destination::StyleSheet;
        return true;
    case Keyword::DefaultChars:
        s.destination = Destination::DefaultChars;
        // A null sink keeps text inside \defchp out of the document. chars starts from the current
        // defaults, so the group's words adjust them.
        s.sink = nullptr;
        s.chars = m_defaultChars;
        return true;
    case Keyword::CharStyle:
    case Keyword::SectionStyle:
    case Keyword::TableStyle:
        if (s.destination == Destination::StyleEntry && !m_styleEntries.isEmpty()) {
            StyleEntry &entry = m_styleEntries.last();
            entry.style.number = value;
            entry.style.kind = keyword == Keyword::CharStyle ? NamedStyle::Character : NamedStyle::Paragraph;
            // \ds and \ts entries are collected but marked ignored, so section and table styles
            // never enter the sheet.
            entry.ignored = keyword != Keyword::CharStyle;
            return true;
        }
        // In the body \csN applies a character style; anywhere else the word is consumed without
        // effect.
        if (keyword == Keyword::CharStyle && s.destination == Destination::Body) {
            applyStyle(value, true);
            return true;
        }
        return true;
    case Keyword::Style:
        if (s.destination == Destination::StyleEntry && !m_styleEntries.isEmpty()) {
            m_styleEntries.last().style.number = value;
            return true;
        }
        // Outside a style entry, \sN applies the paragraph style with that number.
        applyStyle(value, false);
        return true;
    case Keyword::BasedOn:
        if (s.destination == Destination::StyleEntry && !m_styleEntries.isEmpty())
            m_styleEntries.last().basedOn = value;
        return true;
    case Keyword::Next:
        if (s.destination == Destination::StyleEntry && !m_styleEntries.isEmpty())
            m_styleEntries.last().next = value;
        return true;
    case Keyword::FontCharset:
        if (s.destination == Destination::FontTable)
            m_fontInProgress.codePage = codePageForCharset(value, m_documentCodePage);
        return true;
    case Keyword::FontCodePage:
        if (s.destination == Destination::FontTable && value > 0)
            m_fontInProgress.codePage = value;
        return true;
    case Keyword::Red:
    case Keyword::Green:
    case Keyword::Blue:
        if (s.destination == Destination::ColorTable) {
            const int v = std::clamp(value, 0, 255);
            // The first component of an entry starts from black, so \red255; alone gives pure red.
            // A ';' with no component gives an invalid colour.
            if (!m_colorSet)
                m_colorInProgress = QColor(0, 0, 0);
            m_colorSet = true;
            if (keyword == Keyword::Red)
                m_colorInProgress.setRed(v);
            else if (keyword == Keyword::Green)
                m_colorInProgress.setGreen(v);
            else
                m_colorInProgress.setBlue(v);
        }
        return true;
    default:
        return false;
    }
}

// Drawing objects: of a shape only its picture is shown.
bool Parser::shapeWord(Keyword keyword, int value)
{
    State &s = state();
    switch (keyword) {
    case Keyword::Shape:
        m_shape = Shape();
        return true;
    case Keyword::ShapeInstruction:
        s.destination = Destination::Shape;
        return true;
    case Keyword::ShapeResult:
        // the shape's own picture was read: its stand-in would show it twice
        if (m_shape.pictureInserted)
            skipGroup();
        return true;
    case Keyword::ShapeLeft:
    case Keyword::ShapeTop:
    case Keyword::ShapeRight:
    case Keyword::ShapeBottom:
        if (s.destination == Destination::Shape) {
            // Edges are kept only inside \shpinst; the same words elsewhere are consumed without
            // effect.
            int &edge = keyword == Keyword::ShapeLeft ? m_shape.left
                : keyword == Keyword::ShapeTop        ? m_shape.top
                : keyword == Keyword::ShapeRight      ? m_shape.right
                                                      : m_shape.bottom;
            edge = value;
        }
        return true;
    case Keyword::ShapePropertyName:
        if (s.destination == Destination::Shape) {
            s.destination = Destination::ShapePropertyName;
            m_shape.property.clear();
        }
        return true;
    case Keyword::ShapePropertyValue:
        // of a shape's properties only its picture ("pib") is shown
        if (s.destination == Destination::Shape && m_shape.property.trimmed() == QLatin1String("pib")) {
            // The \sv group holding the picture is switched back to body, and shapePicture marks
            // the \pict in it, so its frame size comes from the shape's edges.
            s.destination = Destination::Body;
            s.shapePicture = true;
        } else {
            skipGroup();
        }
        return true;
    default:
        return false;
    }
}

// Fields: their instruction, their result and the page-number field.
bool Parser::fieldWord(Keyword keyword)
{
    State &s = state();
    switch (keyword) {
    case Keyword::Field:
        // Fields nest: each \field pushes an entry, which the group owning it pops in groupEnd.
        m_fields.append(Field());
        s.ownsField = true;
        return true;
    case Keyword::FieldInstruction:
        s.destination = Destination::FieldInstruction;
        return true;
    case Keyword::FieldResult:
        startFieldResult();
        return true;
    case Keyword::PageNumber:
        // A literal "1" is inserted with PageNumberFieldProperty set on its format, and only in
        // the body.
        if (s.sink && s.destination == Destination::Body) {
            QTextCharFormat format = effectiveFormat();
            format.setProperty(RichText::PageNumberFieldProperty, true);
            s.sink->insertText(QStringLiteral("1"), format);
        }
        return true;
    default:
        return false;
    }
}

void Parser::startFieldResult()
{
    State &s = state();
    s.fieldResult = true;
    if (s.destination == Destination::FieldInstruction)
        s.destination = Destination::Body; // a result nested wrongly still shows its text
    if (m_fields.isEmpty())
        return;
    Field &field = m_fields.last();
    const QString instruction = field.instruction.trimmed();
    // The field's kind is the first space-separated word of the instruction, upper-cased, so
    // "page" counts as PAGE.
    const QString kind = instruction.section(QLatin1Char(' '), 0, 0).toUpper();
    if (kind == QLatin1String("PAGE")) {
        field.page = true;
        s.pageField = true;
        return;
    }
    if (kind != QLatin1String("HYPERLINK"))
        return;

    field.address = HyperlinkAddress(instruction);
    // The address lives in this group's state, so only text inside the result group gets the link
    // format from effectiveFormat.
    s.linkAddress = field.address;
}

void Parser::applyStyle(int number, bool character)
{
    State &s = state();
    const auto &index = character ? m_characterStyles : m_paragraphStyles;
    const auto it = index.constFind(number);
    if (it == index.constEnd()) {
        // An unknown \sN drops the paragraph's style name but keeps its other formats.
        if (!character)
            s.block.clearProperty(RichText::StyleNameProperty);
        return;
    }
    const NamedStyle &style = m_styleSheet.styles.at(*it);
    if (!character) {
        s.block.merge(style.blockFormat);
        // A paragraph style replaces the tab stops collected so far with its own.
        s.tabs = style.blockFormat.tabPositions();
    }
    s.chars.merge(style.charFormat);
}

bool Parser::pictureWord(Keyword keyword, int value)
{
    Picture &p = *m_picture;
    switch (keyword) {
    case Keyword::PngBlip: p.setKind(Picture::Png); return true;
    case Keyword::JpegBlip: p.setKind(Picture::Jpeg); return true;
    case Keyword::OtherBlip: p.setKind(Picture::Other); return true;
    case Keyword::PicWGoal: p.setGoalWidth(value); return true;
    case Keyword::PicHGoal: p.setGoalHeight(value); return true;
    case Keyword::PicScaleX: p.setScaleX(value); return true;
    case Keyword::PicScaleY: p.setScaleY(value); return true;
    default:
        return false;
    }
}

// --- paragraphs ---------------------------------------------------------------

bool Parser::paragraphWord(Keyword keyword, int value, bool hasValue)
{
    State &s = state();
    QTextBlockFormat &b = s.block;
    // A word without a parameter, or with a non-zero one, turns its property on, while a parameter
    // of 0, as in \keepn0, turns it off.
    const bool on = !hasValue || value != 0;
    switch (keyword) {
    case Keyword::Pard: {
        // back to the defaults; the paragraph is in the standard style \s0
        b = QTextBlockFormat();
        s.tabs.clear();
        s.inTable = false;
        const auto it = m_paragraphStyles.constFind(0);
        if (s.destination == Destination::Body && it != m_paragraphStyles.constEnd())
            b.setProperty(RichText::StyleNameProperty, m_styleSheet.styles.at(*it).name);
        return true;
    }
    // Left and right carry AlignAbsolute, so they do not flip in right-to-left text.
    case Keyword::AlignLeft: b.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute); return true;
    case Keyword::AlignCenter: b.setAlignment(Qt::AlignHCenter); return true;
    case Keyword::AlignRight: b.setAlignment(Qt::AlignRight | Qt::AlignAbsolute); return true;
    case Keyword::AlignJustify: b.setAlignment(Qt::AlignJustify); return true;
    // Twips become points, so \li720 gives a 36-point left margin.
    case Keyword::LeftIndent: b.setLeftMargin(value / TwipsPerPoint); return true;
    case Keyword::RightIndent: b.setRightMargin(value / TwipsPerPoint); return true;
    case Keyword::FirstIndent: b.setTextIndent(value / TwipsPerPoint); return true;
    // Negative space before or after a paragraph is read as zero.
    case Keyword::SpaceBefore: b.setTopMargin(std::max(0, value) / TwipsPerPoint); return true;
    case Keyword::SpaceAfter: b.setBottomMargin(std::max(0, value) / TwipsPerPoint); return true;
    case Keyword::LineSpacing:
    case Keyword::LineMultiple: {
        // \slN\slmultM: N > 0 at least N twips, N < 0 exactly, 0 single;
        // with \slmult1, N/240 lines
        if (keyword == Keyword::LineSpacing)
            b.setProperty(QTextFormat::UserProperty + 900, value);
        else
            b.setProperty(QTextFormat::UserProperty + 901, on);
        // Both words are kept raw in scratch properties, because \sl and \slmult can come in
        // either order, and the line height is recomputed from both each time. \sl360\slmult1
        // gives 150 percent, \sl-240 exactly 12 points and \sl240 at least 12 points.
        // effectiveBlock removes the scratch properties.
        const int sl = b.intProperty(QTextFormat::UserProperty + 900);
        const bool multiple = b.boolProperty(QTextFormat::UserProperty + 901);
        if (sl == 0)
            b.setLineHeight(0, QTextBlockFormat::SingleHeight);
        else if (multiple)
            b.setLineHeight(std::clamp(sl, 1, 24000) * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
        else if (sl > 0)
            b.setLineHeight(sl / TwipsPerPoint, QTextBlockFormat::MinimumHeight);
        else
            b.setLineHeight(-qint64(sl) / TwipsPerPoint, QTextBlockFormat::FixedHeight);
        return true;
    }
    case Keyword::PageBreakBefore:
        b.setPageBreakPolicy(on ? QTextFormat::PageBreak_AlwaysBefore : QTextFormat::PageBreak_Auto);
        return true;
    case Keyword::KeepNext:
        if (on)
            b.setProperty(RichText::KeepWithNextProperty, true);
        else
            b.clearProperty(RichText::KeepWithNextProperty);
        return true;
    case Keyword::KeepTogether:
        if (on)
            b.setProperty(RichText::KeepTogetherProperty, true);
        else
            b.clearProperty(RichText::KeepTogetherProperty);
        return true;
    case Keyword::WidowControl:
    case Keyword::NoWidowControl:
        // Kept as said, also when off: a paragraph that says neither takes
        // the document's \widowctrl.
        b.setProperty(RichText::WidowControlProperty, keyword == Keyword::WidowControl && on);
        return true;
    case Keyword::Hyphenate:
        // Kept as said, also when off: a paragraph that says nothing takes
        // the document's \hyphauto.
        b.setProperty(RichText::HyphenateProperty, on);
        return true;
    case Keyword::TabRight: s.nextTabType = QTextOption::RightTab; return true;
    case Keyword::TabCenter: s.nextTabType = QTextOption::CenterTab; return true;
    case Keyword::TabDecimal: s.nextTabType = QTextOption::DelimiterTab; return true;
    case Keyword::TabStop:
        // At most 64 tab stops per paragraph are kept. \tqr, \tqc and \tqdec set the kind of the
        // next \tx only, after which the kind falls back to a left tab, and a decimal tab aligns
        // on a comma.
        if (s.tabs.size() < 64) {
            QTextOption::Tab tab(std::max(0, value) / TwipsPerPoint, s.nextTabType);
            if (s.nextTabType == QTextOption::DelimiterTab)
                tab.delimiter = QLatin1Char(',');
            s.tabs.append(tab);
        }
        s.nextTabType = QTextOption::LeftTab;
        return true;
    default:
        return false;
    }
}

QTextBlockFormat Parser::effectiveBlock() const
{
    QTextBlockFormat b = state().block;
    // The line-spacing scratch values never leave the parser.
    b.clearProperty(QTextFormat::UserProperty + 900);
    b.clearProperty(QTextFormat::UserProperty + 901);
    // The document defaults fill in widow control and hyphenation only outside the stylesheet.
    // Styles keep only what they say, and styleSheet() adds hyphenation to them later.
    if (m_documentWidowControl && state().destination != Destination::StyleSheet
        && state().destination != Destination::StyleEntry && !b.hasProperty(RichText::WidowControlProperty))
        b.setProperty(RichText::WidowControlProperty, true);
    if (state().destination != Destination::StyleSheet && state().destination != Destination::StyleEntry
        && !b.hasProperty(RichText::HyphenateProperty))
        b.setProperty(RichText::HyphenateProperty, m_documentHyphenation);
    if (!state().tabs.isEmpty())
        b.setTabPositions(state().tabs);
    return b;
}

bool Parser::tooManyParagraphs()
{
    // Body and footer paragraphs share one limit. Reaching it sets m_error, which stops the parse
    // loop.
    const int count = m_body->paragraphCount() + (m_footer ? m_footer->paragraphCount() : 0);
    if (count < m_limits.maxParagraphs)
        return false;
    m_error = QStringLiteral("Die RTF-Datei enthält zu viele Absätze (mehr als %1).").arg(m_limits.maxParagraphs);
    return true;
}

bool Parser::breakWord(Keyword keyword, int value)
{
    State &s = state();
    TextSink *sink = s.destination == Destination::Body ? s.sink : nullptr;
    switch (keyword) {
    case Keyword::Par:
        // Inside a table row \par only asks for a line break before the cell's next content, so
        // the row's paragraphs stay on a single line.
        if (sink && s.inTable) {
            m_cellLinePending = true;
        } else if (sink && !tooManyParagraphs()) {
            // At a real paragraph end, separators still pending from a row are dropped.
            m_cellsPending = 0;
            m_cellLinePending = false;
            sink->endParagraph(effectiveBlock(), effectiveFormat());
        }
        return true;
    case Keyword::Column:
        // Some converters write a column break for a page break. In a
        // section of one column a word processor starts a new page; in a
        // section of several columns it starts a new column, and as pages
        // here have one column, the text simply runs on.
        if (m_sectionColumns > 1)
            return true;
        [[fallthrough]];
    case Keyword::Page:
        if (sink && !tooManyParagraphs())
            sink->pageBreak(effectiveBlock(), effectiveFormat());
        return true;
    case Keyword::Columns:
        if (s.destination == Destination::Body)
            m_sectionColumns = value;
        return true;
    case Keyword::Sect:
        // m_sections counts every \sect, so section page settings and \footery that come after the
        // first one are ignored.
        ++m_sections;
        if (sink && !tooManyParagraphs())
            sink->sectionBreak(effectiveBlock(), effectiveFormat());
        return true;
    case Keyword::SectionNoBreak:
        if (sink)
            sink->cancelSectionBreak();
        return true;
    case Keyword::Sectd:
        if (s.destination == Destination::Body)
            m_sectionColumns = 1;
        return true;
    case Keyword::SectionPageBreak:
        return true;
    default:
        return false;
    }
}

bool Parser::tableWord(Keyword keyword, int)
{
    State &s = state();
    TextSink *sink = s.destination == Destination::Body ? s.sink : nullptr;
    switch (keyword) {
    case Keyword::Cell:
        // cells of a row become one line, separated by tabs
        if (sink)
            m_cellsPending = std::min(m_cellsPending + 1, 64);
        m_cellLinePending = false;
        return true;
    case Keyword::InTable:
        s.inTable = true;
        return true;
    case Keyword::Row:
        if (sink && !tooManyParagraphs()) {
            m_cellsPending = 0;
            m_cellLinePending = false;
            sink->endParagraph(effectiveBlock(), effectiveFormat());
        }
        return true;
    default:
        return false;
    }
}

void Parser::pageWord(Keyword keyword, int value, bool hasValue)
{
    // slot indexes m_page and m_sectionPage: 0 and 1 are paper width and height, and 2 to 5 are
    // the left, right, top and bottom margins.
    int slot = -1;
    bool section = false;
    switch (keyword) {
    case Keyword::DocumentWidowControl:
        m_documentWidowControl = true;
        return;
    case Keyword::DocumentHyphenation:
        // \hyphauto without a parameter, or with a non-zero one, turns hyphenation on, and
        // \hyphauto0 turns it off.
        m_documentHyphenation = value != 0 || !hasValue;
        return;
    case Keyword::HyphenationZone:
        if (state().destination == Destination::Body)
            m_hyphenationZone = value;
        return;
    case Keyword::FooterY:
        // A section property; the first section's counts, as for the margins.
        if (state().destination == Destination::Body && m_sections == 0)
            m_footerY = value;
        return;
    case Keyword::PaperW: slot = 0; break;
    case Keyword::PaperH: slot = 1; break;
    case Keyword::MargL: slot = 2; break;
    case Keyword::MargR: slot = 3; break;
    case Keyword::MargT: slot = 4; break;
    case Keyword::MargB: slot = 5; break;
    case Keyword::SectPaperW: slot = 0; section = true; break;
    case Keyword::SectPaperH: slot = 1; section = true; break;
    case Keyword::SectMargL: slot = 2; section = true; break;
    case Keyword::SectMargR: slot = 3; section = true; break;
    case Keyword::SectMargT: slot = 4; section = true; break;
    case Keyword::SectMargB: slot = 5; section = true; break;
    default:
        return;
    }
    // Paper and margin words count only in the body destination.
    if (state().destination != Destination::Body)
        return;
    if (section) {
        if (m_sections == 0) // the first section sets the pages of the book
            m_sectionPage[slot] = value;
    } else {
        m_page[slot] = value;
    }
}

RichText::StyleSheet Parser::styleSheet() const
{
    // Returns a copy of the sheet in which every paragraph style that says nothing about
    // hyphenation takes the document's \hyphauto setting.
    RichText::StyleSheet sheet = m_styleSheet;
    for (RichText::NamedStyle &style : sheet.styles)
        if (style.kind == RichText::NamedStyle::Paragraph && !style.blockFormat.hasProperty(RichText::HyphenateProperty))
            style.blockFormat.setProperty(RichText::HyphenateProperty, m_documentHyphenation);
    return sheet;
}

bool Parser::hasPageSetup() const
{
    for (int i = 0; i < 6; ++i)
        if (m_page[i] || m_sectionPage[i])
            return true;
    return false;
}

RichText::PageSetup Parser::pageSetup() const
{
    RichText::PageSetup page;
    auto value = [&](int slot, int fallback) {
        // A section value, when set, wins over the document value for the same slot.
        const std::optional<int> &v = m_sectionPage[slot] ? m_sectionPage[slot] : m_page[slot];
        return v ? *v : fallback;
    };
    const int width = value(0, page.paperWidth);
    const int height = value(1, page.paperHeight);
    // Paper outside 1 to 22 inches is ignored, so \paperw100 keeps the default 12240.
    if (width >= MinPaper && width <= MaxPaper)
        page.paperWidth = width;
    if (height >= MinPaper && height <= MaxPaper)
        page.paperHeight = height;
    // A margin that leaves less than an inch of text is ignored; the
    // opposite margin then gets at most what is left.
    auto margins = [&](int first, int second, int &low, int &high, int extent) {
        // For paper 12240 wide and \margl11000: 11000 is above 12240 - 1440, so the left margin
        // stays 1800, and the right margin is clamped to at most 12240 - 1440 - 1800 = 9000.
        // Negative values are ignored.
        const int a = value(first, low);
        if (a >= 0 && a <= extent - MinPaper)
            low = a;
        low = std::min(low, extent - MinPaper); // a small page shrinks the default margins too
        const int b = value(second, high);
        if (b >= 0)
            high = b;
        high = std::clamp(high, 0, extent - MinPaper - low);
    };
    margins(2, 3, page.marginLeft, page.marginRight, page.paperWidth);
    margins(4, 5, page.marginTop, page.marginBottom, page.paperHeight);
    // A footer below the paper or above the text's middle is no footer.
    if (m_footerY && *m_footerY >= 0 && *m_footerY <= page.paperHeight / 2)
        page.footerDistance = *m_footerY;
    // The hyphenation zone is kept only when it lies between zero and the text width.
    if (m_hyphenationZone && *m_hyphenationZone >= 0 && *m_hyphenationZone <= page.textWidth())
        page.hyphenationZone = *m_hyphenationZone;
    return page;
}

// --- characters ---------------------------------------------------------------

bool Parser::characterWord(Keyword keyword, int value, bool hasValue)
{
    State &s = state();
    QTextCharFormat &c = s.chars;
    const bool on = !hasValue || value != 0;
    switch (keyword) {
    case Keyword::Plain:
        // \plain returns to the \defchp format, the default font and visible text.
        c = m_defaultChars;
        s.font = -1;
        s.hidden = false;
        return true;
    case Keyword::Bold: c.setFontWeight(on ? QFont::Bold : QFont::Normal); return true;
    case Keyword::Italic: c.setFontItalic(on); return true;
    case Keyword::Underline: c.setFontUnderline(on); return true;
    case Keyword::UnderlineNone: c.setFontUnderline(false); return true;
    case Keyword::Strike: c.setFontStrikeOut(on); return true;
    case Keyword::FontSize:
        // \fs is in half points and capped at 3276, which is 1638 points; \fs0 or a bare \fs gives
        // 12 points.
        c.setFontPointSize(hasValue && value > 0 ? std::min(value, 3276) / 2.0 : 12.0);
        return true;
    case Keyword::Font:
        if (s.destination == Destination::FontTable) {
            // In the font table, \fN starts a new entry, and the previous entry is stored first if
            // it has a name but no ';' stored it. The new entry uses the document's code page
            // until \fcharset or \cpg changes it.
            if (m_fontEntry >= 0 && !m_fontInProgress.name.isEmpty())
                m_fonts.insert(m_fontEntry, m_fontInProgress);
            m_fontEntry = value;
            m_fontInProgress = Font();
            m_fontInProgress.codePage = m_documentCodePage;
            return true;
        }
        s.font = value;
        // A symbol font sets no family: its bytes are turned into ordinary characters, so the
        // default font, or whatever font a text font would give, shows them. An unknown font
        // number changes only s.font.
        if (m_fonts.contains(value) && codePageOf(value) != SymbolCodePage)
            c.setFontFamilies(QStringList{fontName(value)});
        else if (m_fonts.contains(value)) // its glyphs become Unicode characters that a text font shows
            c.clearProperty(QTextFormat::FontFamilies);
        return true;
    case Keyword::Color:
        // Index 0, an index out of range and an empty table entry all clear the colour.
        if (value > 0 && value < m_colors.size() && m_colors[value].isValid())
            c.setForeground(m_colors[value]);
        else
            c.clearForeground();
        return true;
    case Keyword::Highlight:
        if (value > 0 && value < m_colors.size() && m_colors[value].isValid())
            c.setBackground(m_colors[value]);
        else
            c.clearBackground();
        return true;
    case Keyword::Super:
        c.setVerticalAlignment(on ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignNormal);
        return true;
    case Keyword::Sub:
        c.setVerticalAlignment(on ? QTextCharFormat::AlignSubScript : QTextCharFormat::AlignNormal);
        return true;
    case Keyword::NoSuperSub:
        c.setVerticalAlignment(QTextCharFormat::AlignNormal);
        return true;
    case Keyword::Caps:
        if (on) {
            c.setProperty(RichText::CapsProperty, true);
            c.setFontCapitalization(QFont::AllUppercase);
        } else {
            c.clearProperty(RichText::CapsProperty);
            c.setFontCapitalization(QFont::MixedCase);
        }
        return true;
    case Keyword::SmallCaps:
        c.setFontCapitalization(on ? QFont::SmallCaps : QFont::MixedCase);
        return true;
    case Keyword::Hidden:
        // Hidden text is dropped in deliver; it is not marked in the format.
        s.hidden = on;
        return true;
    case Keyword::Expand:      // quarter points
    case Keyword::ExpandTwips: // twentieths of a point
        if (value == 0) {
            c.clearProperty(QTextFormat::FontLetterSpacingType);
            c.clearProperty(QTextFormat::FontLetterSpacing);
        } else {
            c.setFontLetterSpacingType(QFont::AbsoluteSpacing);
            // \expnd is in quarter points and \expndtw in twips, both clamped to ±2000. \expnd8
            // and \expndtw40 both give 2 points of extra spacing, and 0 removes the spacing.
            c.setFontLetterSpacing(std::clamp(value, -2000, 2000) / (keyword == Keyword::Expand ? 4.0 : TwipsPerPoint));
        }
        return true;
    default:
        return false;
    }
}

QString Parser::fontName(int font) const
{
    // An unknown font number gives an empty name.
    const Font f = m_fonts.value(font);
    return fontFamily(f.name, f.codePage);
}

int Parser::codePageOf(int font) const
{
    // A negative font, as after \plain, means the \deff font, and an unknown font is read in the
    // document's code page.
    const auto it = m_fonts.constFind(font < 0 ? m_defaultFont : font);
    return it != m_fonts.constEnd() ? it->codePage : m_documentCodePage;
}

QTextCharFormat Parser::effectiveFormat() const
{
    const State &s = state();
    QTextCharFormat format = s.chars;
    // Text without its own family gets the \deff font, unless that is a symbol font.
    if (!format.hasProperty(QTextFormat::FontFamilies) && m_fonts.contains(m_defaultFont)
        && codePageOf(m_defaultFont) != SymbolCodePage)
        format.setFontFamilies(QStringList{fontName(m_defaultFont)});
    // Text inside a hyperlink result becomes an anchor, with the address stored both as the href
    // and in FieldDataProperty.
    if (!s.linkAddress.isEmpty()) {
        format.setAnchor(true);
        format.setAnchorHref(s.linkAddress);
        format.setProperty(RichText::FieldDataProperty, s.linkAddress);
    }
    if (s.pageField)
        format.setProperty(RichText::PageNumberFieldProperty, true);
    return format;
}

// --- text -------------------------------------------------------------------

void Parser::text(QByteArrayView bytes)
{
    if (state().destination == Destination::Picture) {
        // Text in a picture group is the picture's hex-encoded data.
        m_picture->appendHex(bytes);
        return;
    }
    appendBytes(bytes);
}

void Parser::binary(QByteArrayView bytes)
{
    if (state().destination == Destination::Picture)
        m_picture->appendBinary(bytes);
    // binary data anywhere else belongs to something we skip
}

void Parser::appendBytes(QByteArrayView bytes)
{
    if (state().destination == Destination::Skip)
        return;
    // -2 marks the font table, whose text is decoded in the code page of the entry being read.
    const int font = state().destination == Destination::FontTable ? -2 : state().font;
    const int codePage = font == -2 ? m_fontInProgress.codePage : codePageOf(font);
    // With no bytes pending, pure 7-bit text skips the decoder and goes straight into
    // m_pendingText. Once bytes are pending, later text joins them, so the order is kept.
    if (m_pendingBytes.isEmpty()) {
        bool ascii = true;
        for (char c : bytes)
            if (static_cast<unsigned char>(c) >= 0x80) {
                ascii = false;
                break;
            }
        if (ascii && codePage != SymbolCodePage) {
            m_pendingText += QLatin1StringView(bytes.data(), bytes.size());
            return;
        }
    } else if (codePage != m_pendingCodePage) {
        decodePending();
    }
    m_pendingCodePage = codePage;
    // The font name matters only for symbol fonts, whose bytes are mapped per font.
    m_pendingFontName = codePage == SymbolCodePage ? fontName(font < 0 ? m_defaultFont : font) : QString();
    m_pendingBytes.append(bytes);
}

void Parser::appendChar(char32_t c)
{
    if (m_skipDepth > 0 || state().destination == Destination::Picture)
        return;
    // Pending bytes are decoded first, so the character lands after them.
    decodePending();
    if (c > 0xFFFF)
        m_pendingText += QString::fromUcs4(&c, 1);
    else
        m_pendingText += QChar(char16_t(c));
}

void Parser::decodePending()
{
    if (m_pendingBytes.isEmpty())
        return;
    m_pendingText += m_decoder.decode(m_pendingCodePage, m_pendingBytes, m_pendingFontName);
    m_pendingBytes.clear();
}

void Parser::flush()
{
    // The pending bytes are decoded into m_pendingText, and the whole run is then delivered to the
    // current state's destination in one piece.
    decodePending();
    if (m_pendingText.isEmpty())
        return;
    const QString text = m_pendingText;
    m_pendingText.clear();
    deliver(text);
}

void Parser::deliver(const QString &text)
{
    State &s = state();
    switch (s.destination) {
    case Destination::Body:
        // Text is dropped when there is no sink, as inside \defchp, or when it is hidden with \v.
        if (!s.sink || s.hidden)
            return;
        beforeContent(s.sink);
        s.sink->insertText(text, effectiveFormat());
        // Any text in a field result marks the result as written, so groupEnd adds no fallback
        // page number.
        if (s.fieldResult && !m_fields.isEmpty())
            m_fields.last().resultWritten = true;
        return;
    case Destination::FontTable:
        deliverToFontTable(text);
        return;
    case Destination::ColorTable:
        deliverToColorTable(text);
        return;
    case Destination::StyleEntry:
        // Once nameDone is set, the entry's further text is ignored, and the name is capped at 256
        // characters.
        if (!m_styleEntries.isEmpty() && !m_styleEntries.last().nameDone) {
            StyleEntry &entry = m_styleEntries.last();
            // Word writes aliases after a comma ("Heading 1,H1"); the name
            // is what stands before it, and the closing ';' is no part of it.
            for (QChar c : text) {
                if (c == QLatin1Char(';') || c == QLatin1Char(',')) {
                    entry.nameDone = true;
                    break;
                }
                if (entry.style.name.size() < 256)
                    entry.style.name += c;
            }
            if (entry.nameDone)
                entry.style.name = entry.style.name.trimmed();
        }
        return;
    case Destination::ShapePropertyName:
        // Shape property names are capped at 64 characters and field instructions at 4096.
        if (m_shape.property.size() < 64)
            m_shape.property += text;
        return;
    case Destination::FieldInstruction:
        if (!m_fields.isEmpty() && m_fields.last().instruction.size() < 4096)
            m_fields.last().instruction += text;
        return;
    default:
        return;
    }
}

// Separators of table cells and of lines inside a cell are written only when
// more of the row follows, so a row ends without a dangling tab or break.
void Parser::beforeContent(TextSink *sink)
{
    // For example, after two empty cells, "\cell\cell C" writes two tabs before C.
    if (m_cellsPending > 0) {
        sink->insertText(QString(m_cellsPending, QLatin1Char('\t')), effectiveFormat());
        m_cellsPending = 0;
        m_cellLinePending = false;
    }
    if (m_cellLinePending) {
        sink->insertText(QString(QChar::LineSeparator), effectiveFormat());
        m_cellLinePending = false;
    }
}

// Word lists a font once per charset under names like "Arial CE" or "Times
// New Roman Cyr"; no such font is installed, the font itself is meant.
QString Parser::fontFamily(const QString &name, int codePage)
{
    static const char *const suffixes[] = {" CE", " Cyr", " Greek", " Tur", " Baltic", " (Hebrew)", " (Arabic)",
                                           " (Vietnamese)"};
    // Names in the Western and symbol code pages are kept as written. Otherwise a known charset
    // suffix is cut, so "Arial CE" in code page 1250 becomes "Arial".
    if (codePage == 1252 || codePage == SymbolCodePage)
        return name;
    for (const char *suffix : suffixes)
        if (name.endsWith(QLatin1String(suffix)))
            return name.chopped(qsizetype(qstrlen(suffix)));
    return name;
}

void Parser::deliverToFontTable(const QString &text)
{
    for (QChar c : text) {
        if (c == QLatin1Char(';')) {
            // A ';' ends an entry, which is stored only if an \fN number was seen. The number is
            // then reset, so a second ';' stores nothing.
            if (m_fontEntry >= 0)
                m_fonts.insert(m_fontEntry, Font{m_fontInProgress.name.trimmed(), m_fontInProgress.codePage});
            m_fontInProgress.name.clear();
            m_fontEntry = -1;
        } else if (m_fontInProgress.name.size() < 128) {
            m_fontInProgress.name += c;
        }
    }
}

void Parser::deliverToColorTable(const QString &text)
{
    for (QChar c : text) {
        if (c != QLatin1Char(';'))
            continue;
        // Each ';' closes one entry, and the table is capped at 4096 entries. An entry with no
        // components is an invalid QColor, which \cf and \highlight treat as no colour.
        if (m_colors.size() < 4096)
            m_colors.append(m_colorSet ? m_colorInProgress : QColor()); // an empty entry is "auto"
        m_colorSet = false;
    }
}

}
