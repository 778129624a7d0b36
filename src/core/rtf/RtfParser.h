#pragma once

#include "RichTextTypes.h"
#include "RtfCodePage.h"
#include "RtfKeywords.h"
#include "RtfLexer.h"
#include "RtfPicture.h"
#include "RtfTextSink.h"

#include <QColor>
#include <QList>
#include <QTextDocument>

#include <memory>
#include <optional>

namespace Rtf {

// Limits that keep a hostile file from exhausting the stack or memory. Real
// files stay far below them: Word nests some twenty groups deep, and a book
// of 300 pages has some ten thousand paragraphs.
struct Limits {
    int maxDepth = 512;
    int maxParagraphs = 1000000;
};

// The reading of one RTF text: tokens in, document content and the tables
// of the file out. Used once per read.
class Parser {
public:
    Parser(const QTextCursor &cursor, bool wholeDocument, const Limits &limits);
    ~Parser();

    // False with error() set when the text is no RTF or is broken.
    bool parse(QByteArrayView data);
    QString error() const { return m_error; }

    RichText::PageSetup pageSetup() const;
    bool hasPageSetup() const;
    // The styles as the document uses them: a paragraph style that says
    // nothing about hyphenation takes the document's \hyphauto, which
    // comes after the stylesheet in a file.
    RichText::StyleSheet styleSheet() const;
    std::unique_ptr<QTextDocument> takeFooter() { return std::move(m_footerDocument); }

private:
    enum class Destination {
        Body, Skip, FontTable, ColorTable, StyleSheet, StyleEntry, FieldInstruction, Picture, DefaultChars,
        Shape, ShapePropertyName
    };

    struct Font {
        QString name;
        int codePage = 1252;
    };

    struct Field {
        QString instruction;
        QString address; // HYPERLINK
        bool page = false;
        bool resultWritten = false;
    };

    struct StyleEntry {
        RichText::NamedStyle style;
        int basedOn = 222; // 222: based on no style
        int next = -1;
        bool ignored = false; // section and table styles
        bool nameDone = false;
    };

    // What a group carries; a closing brace restores the enclosing state.
    struct State {
        Destination destination = Destination::Body;
        TextSink *sink = nullptr;
        QTextCharFormat chars;
        int font = -1; // -1: the document's default font
        bool hidden = false;
        int uc = 1;
        QTextBlockFormat block;
        QList<QTextOption::Tab> tabs;
        QTextOption::TabType nextTabType = QTextOption::LeftTab;
        // link or page number of the field whose result this group holds
        QString linkAddress;
        bool pageField = false;
        bool inTable = false;      // \intbl: a paragraph mark only breaks the line in its cell
        bool shapePicture = false; // the picture value of a shape
        bool fieldResult = false;
        // the group that started a field, style entry, picture or footer
        bool ownsField = false;
        bool ownsStyleEntry = false;
        bool ownsPicture = false;
        bool ownsFooter = false;
        bool ignorableNext = false;
    };

    void groupStart();
    bool groupEnd();
    void controlWord(const Token &token);
    void controlSymbol(unsigned char symbol);
    void text(QByteArrayView bytes);
    void binary(QByteArrayView bytes);

    bool destinationWord(Keyword keyword, const Token &token);
    bool documentWord(Keyword keyword, int value);
    bool headerTableWord(Keyword keyword, int value);
    bool shapeWord(Keyword keyword, int value);
    bool fieldWord(Keyword keyword);
    bool paragraphWord(Keyword keyword, int value, bool hasValue);
    bool characterWord(Keyword keyword, int value, bool hasValue);
    bool breakWord(Keyword keyword, int value);
    bool tableWord(Keyword keyword, int value);
    bool pictureWord(Keyword keyword, int value);
    void pageWord(Keyword keyword, int value, bool hasValue);
    void applyStyle(int number, bool character);
    void startFieldResult();
    void finishStyleSheet();

    // Text flows through one buffer: bytes are decoded in runs (so that
    // double-byte characters stay whole), then delivered to the destination
    // before anything changes the state.
    void appendBytes(QByteArrayView bytes);
    void appendChar(char32_t c);
    void decodePending();
    void flush();
    void deliver(const QString &text);
    void deliverToFontTable(const QString &text);
    void deliverToColorTable(const QString &text);

    QTextCharFormat effectiveFormat() const;
    QTextBlockFormat effectiveBlock() const;
    int codePageOf(int font) const;
    QString fontName(int font) const;
    static QString fontFamily(const QString &name, int codePage);
    bool tooManyParagraphs();
    void skipGroup();

    State &state() { return m_states.last(); }
    const State &state() const { return m_states.last(); }

    Limits m_limits;
    QList<State> m_states;
    int m_skipDepth = 0; // > 0 while the tokens of a skipped group are passed over
    int m_ucSkip = 0;    // fallback characters after \uN still to skip
    QString m_error;

    CodePageDecoder m_decoder;
    QByteArray m_pendingBytes;
    int m_pendingCodePage = 1252;
    QString m_pendingFontName;
    QString m_pendingText;

    int m_documentCodePage = 1252;
    int m_defaultFont = -1;
    QTextCharFormat m_defaultChars;
    QHash<int, Font> m_fonts;
    int m_fontEntry = -1;
    Font m_fontInProgress;
    QList<QColor> m_colors;
    QColor m_colorInProgress;
    bool m_colorSet = false;
    QList<StyleEntry> m_styleEntries;
    RichText::StyleSheet m_styleSheet;
    QHash<int, int> m_paragraphStyles; // \sN -> index into m_styleSheet
    QHash<int, int> m_characterStyles; // \csN -> index
    QList<Field> m_fields;
    std::optional<Picture> m_picture;

    // page set-up: the document's values, then the first section's
    std::optional<int> m_page[6];
    std::optional<int> m_sectionPage[6];
    int m_sections = 0;
    int m_sectionColumns = 1; // \cols of the current section
    bool m_documentWidowControl = false; // \widowctrl: the default of paragraphs that say nothing
    bool m_documentHyphenation = false;  // \hyphauto: the default of paragraphs that say nothing
    std::optional<int> m_footerY;         // \footery of the first section
    std::optional<int> m_hyphenationZone; // \hyphhotz

    std::unique_ptr<TextSink> m_body;
    std::unique_ptr<QTextDocument> m_footerDocument;
    std::unique_ptr<TextSink> m_footer;
    bool m_footerSeen = false;
    void beforeContent(TextSink *sink);
    int m_cellsPending = 0;
    bool m_cellLinePending = false;
    struct Shape {
        int left = 0, top = 0, right = 0, bottom = 0;
        QString property;
        bool pictureInserted = false;
    } m_shape; // table cells ended since the last text of the row
};

}
