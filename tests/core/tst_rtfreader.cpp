/*
 * Runs RtfReader directly on RTF bytes held in memory and on fixture files, then checks the text,
 * character and block formats, stylesheet, page setup, footer, pictures, links and error messages
 * it produces. readRtf wraps one read in a Read bundle that keeps the reader alive beside its
 * document, so a test can still query styleSheet(), pageSetup(), hasPageSetup() and footer() after
 * the call. rawText, formatAt and blockWith then inspect the resulting document by searching for
 * text. Most slots pair a _data table of input and expected output with a body that runs each row.
 * A read returns 1 when it succeeds, and 0 with LastError() set when it fails.
 */
#include "core/rtf/RtfFields.h"
#include "core/rtf/RtfReader.h"

#include "TestSupport.h"

#include <QBuffer>
#include <QImage>
#include <QTest>
#include <QUrl>
#include <QTextBlock>
#include <QTextDocument>

using namespace RichText;

// Needed so that PageSetup can be a QTest data column and be fetched with QFETCH in fixtures() and
// pageSetup().
Q_DECLARE_METATYPE(RichText::PageSetup)

namespace {

// Bundles a document, the reader that filled it and the read's return value; result starts at 0,
// so a read that never ran looks like a failure.
struct Read {
    std::unique_ptr<QTextDocument> document = std::make_unique<QTextDocument>();
    RtfReader reader;
    int result = 0;
};

// The cursor starts at the beginning of a fresh, empty document and is discarded after the read;
// ReplaceDocument is the default, so only callers that pass a target insert.
std::unique_ptr<Read> readRtf(const QByteArray &rtf, RtfReader::Target target = RtfReader::ReplaceDocument)
{
    auto r = std::make_unique<Read>();
    QTextCursor cursor(r->document.get());
    r->result = r->reader.read(rtf, cursor, target);
    return r;
}

// The text with paragraphs as "\n", other characters as they are.
QString rawText(QTextDocument *document)
{
    return document->toRawText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

// Every character with the format it carries, for finding a run by its text.
QTextCharFormat formatAt(QTextDocument *document, const QString &text)
{
    // Only the first match counts and the search is case-sensitive, so the search text must be
    // unique in the document.
    const QTextCursor found = document->find(text, 0, QTextDocument::FindCaseSensitively);
    if (found.isNull())
        return {};
    QTextCursor c(document);
    // A cursor's charFormat is the format of the character before it, so moving one past the match
    // start gives the format of the match's first character; for "Kapitel" at 0 the cursor goes to
    // 1 and returns the format of 'K'.
    c.setPosition(found.selectionStart() + 1);
    return c.charFormat();
}

QTextBlock blockWith(QTextDocument *document, const QString &text)
{
    // Same first-match rule as formatAt: in insertAtCursor the capital "B" occurs only once in
    // "vorher A\nB\nnachher", so the right block is found.
    return document->find(text, 0, QTextDocument::FindCaseSensitively).block();
}

}

class TestRtfReader : public QObject
{
    Q_OBJECT

private slots:
    // Each row maps the RTF bytes to the text expected from rawText, with paragraphs shown as
    // "\n".
    void syntax_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("text");

        QTest::newRow("paragraphs") << QByteArray("{\\rtf1 Hello\\par World}") << QStringLiteral("Hello\nWorld");
        // A final \par before the closing brace ends the last paragraph without opening an empty
        // block after it.
        QTest::newRow("closing mark adds no block") << QByteArray("{\\rtf1 Hello\\par World\\par}")
                                                    << QStringLiteral("Hello\nWorld");
        QTest::newRow("line and tab") << QByteArray("{\\rtf1 a\\line b\\tab c}") << QStringLiteral("a\u2028b\tc");
        QTest::newRow("escaped") << QByteArray("{\\rtf1 \\{\\}\\\\}") << QStringLiteral("{}\\");
        // Raw CR and LF bytes in the RTF are not text; only control words create breaks.
        QTest::newRow("line ends are no text") << QByteArray("{\\rtf1 a\r\nb\nc}") << QStringLiteral("abc");
        QTest::newRow("special characters")
            << QByteArray("{\\rtf1 \\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote\\~\\-\\_}")
            << QStringLiteral("\u2014\u2013\u2022\u2018\u2019\u201C\u201D\u00A0\u00AD\u2011");
        QTest::newRow("unicode, one fallback") << QByteArray("{\\rtf1 a\\u8364?b}") << QStringLiteral("a\u20ACb");
        // A \'hh escape counts as one fallback character, not as the three bytes it is written
        // with.
        QTest::newRow("unicode, hex fallback") << QByteArray("{\\rtf1\\uc1 a\\u8364\\'80b}") << QStringLiteral("a\u20ACb");
        QTest::newRow("unicode, two fallbacks") << QByteArray("{\\rtf1\\uc2 a\\u8364\\'80\\'80b}")
                                                << QStringLiteral("a\u20ACb");
        QTest::newRow("unicode, no fallback") << QByteArray("{\\rtf1\\uc0 a\\u8364 b}") << QStringLiteral("a\u20ACb");
        // Negative values wrap around 65536: -3913 gives 61623 (0xF0B7), which comes out as a
        // bullet, while -4009 gives 61527 (0xF057), which is kept as it is.
        QTest::newRow("unicode, symbol bullet") << QByteArray("{\\rtf1 \\u-3913?\\u-4009?}") << QStringLiteral("\u2022\uF057");
        // -10179+65536 is 0xD83D and -8704+65536 is 0xDE00, a surrogate pair that joins into the
        // single character U+1F600.
        QTest::newRow("unicode, surrogate pair") << QByteArray("{\\rtf1 \\u-10179?\\u-8704?}")
                                                 << QStringLiteral("\U0001F600");
        QTest::newRow("\\uc is scoped to its group") << QByteArray("{\\rtf1 {\\uc2 \\u8364 xx}\\u8364?z}")
                                                     << QStringLiteral("\u20AC\u20ACz");
        QTest::newRow("fallback ends at a group") << QByteArray("{\\rtf1\\uc3 \\u8364{x}y}")
                                                  << QStringLiteral("\u20ACxy");
        QTest::newRow("fallback inside a text run") << QByteArray("{\\rtf1\\uc2 \\u246 oexyz}")
                                                    << QStringLiteral("\u00F6xyz");
        // Without \ansicpg the hex bytes are decoded as code page 1252.
        QTest::newRow("hex in default 1252") << QByteArray("{\\rtf1\\ansi \\'e4\\'f6\\'fc\\'df\\'80\\'84\\'93}")
                                             << QStringLiteral("äöüß€„“");
        QTest::newRow("hex in 1251") << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8}")
                                     << QStringLiteral("При");
        // The same byte \'e4 gives a different character under f1, because that font's
        // \fcharset238 overrides the document's code page.
        QTest::newRow("hex in a font's charset")
            << QByteArray("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset238 Arial CE;}}"
                          "\\f0\\'e4\\f1\\'e4\\'b9}")
            << QStringLiteral("ääą");
        // f0's \fcharset0 forces ANSI inside a 1251 document, while f2, which names no charset,
        // falls back to the document's code page.
        QTest::newRow("ANSI font in a Cyrillic document")
            << QByteArray("{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset204 Arial Cyr;}"
                          "{\\f2 Tahoma;}}\\f0\\'e4\\f1\\'e4\\f2\\'e4}")
            << QStringLiteral("äдд");
        // \mac switches hex decoding to the Mac character set.
        QTest::newRow("Mac code page") << QByteArray("{\\rtf1\\mac \\'8a\\'9a}") << QStringLiteral("äö");
        // A typical small-editor file: the CR/LF pairs, the \*\generator group and the bytes after
        // the final brace add no text.
        QTest::newRow("WordPad") << QByteArray("{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1031{\\fonttbl{\\f0\\fnil"
                                                "\\fcharset0 Calibri;}}\r\n{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
                                                "\\pard\\sa200\\sl276\\slmult1\\f0\\fs22\\lang7 Gr\\'fc\\'dfe\\par\r\nZeile 2\\par\r\n}\r\n\\0")
                                 << QStringLiteral("Grüße\nZeile 2");
        // A backslash directly followed by a newline works as a paragraph mark.
        QTest::newRow("old paragraph mark") << QByteArray("{\\rtf1 a\\\nb}") << QStringLiteral("a\nb");
        // Under a double-byte code page, two consecutive hex escapes combine into one character.
        QTest::newRow("double-byte code page") << QByteArray("{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0}")
                                               << QStringLiteral("あ");
        // In a font with \fcharset2, the byte \'b7 is turned into a bullet character.
        QTest::newRow("symbol font bullet")
            << QByteArray("{\\rtf1{\\fonttbl{\\f3\\fcharset2 Symbol;}}{\\f3 \\'b7}x}") << QStringLiteral("\u2022x");
        // 8-bit bytes written literally, without \'hh escapes, are decoded with the document's
        // code page.
        QTest::newRow("8-bit text bytes") << QByteArray("{\\rtf1\\ansi Gr\xfc\xdf}") << QStringLiteral("Grüß");
        // After the delimiter space, \bin3 consumes the three bytes "{}\" as data, so those braces
        // open no group and the "b" after them is plain text.
        QTest::newRow("\\bin skipped outside pictures") << QByteArray("{\\rtf1 a\\bin3 {}\\b}") << QStringLiteral("ab");
        // Inside the ignored group \bin3 consumes "}}}", so only the fourth brace closes the group
        // and "b" is read as text.
        QTest::newRow("\\bin inside an ignored group") << QByteArray("{\\rtf1 a{\\*\\foo \\bin3 }}}}b}")
                                                       << QStringLiteral("ab");
        // A \* group with an unknown destination is skipped together with any nested groups inside
        // it.
        QTest::newRow("ignorable destination") << QByteArray("{\\rtf1 a{\\*\\unknown text {nested}}b}")
                                               << QStringLiteral("ab");
        QTest::newRow("known destination skipped") << QByteArray("{\\rtf1 {\\info{\\title T}{\\author A}}x}")
                                                   << QStringLiteral("x");
        QTest::newRow("header skipped") << QByteArray("{\\rtf1 {\\header Kopf\\par}x}") << QStringLiteral("x");
        QTest::newRow("unknown word ignored") << QByteArray("{\\rtf1 a\\foo b\\bar12 c}") << QStringLiteral("abc");
        QTest::newRow("hidden text") << QByteArray("{\\rtf1 a{\\v hidden}b}") << QStringLiteral("ab");
        // Once the outermost group closes, the rest of the input is ignored, unbalanced braces
        // included.
        QTest::newRow("text after the end") << QByteArray("{\\rtf1 a}b}}{") << QStringLiteral("a");
        // 8233 is U+2029, 65532 is U+FFFC and 64976 is U+FDD0; the first two are QTextDocument's
        // own paragraph separator and object marker, so letting them into the text would fake
        // blocks or images.
        QTest::newRow("control characters dropped") << QByteArray("{\\rtf1 a\\u0?\\u8233?\\u65532?\\u64976?b}")
                                                    << QStringLiteral("ab");
        // Only the field's \fldrslt text reaches the document; the DATE instruction does not.
        QTest::newRow("field result kept") << QByteArray("{\\rtf1 {\\field{\\*\\fldinst DATE}{\\fldrslt 1.1.2020}}}")
                                           << QStringLiteral("1.1.2020");
        // Each \cell becomes a tab except the last in a row, and \row ends the paragraph; so the
        // empty first cell of the second row leaves a leading tab, and the empty third cells leave
        // nothing.
        QTest::newRow("table as tab-separated lines")
            << QByteArray("{\\rtf1 \\trowd\\cellx1000\\cellx2000\\cellx3000 \\pard\\intbl a\\cell b\\cell\\cell\\row"
                          "\\trowd\\cellx1000\\cellx2000\\cellx3000 \\pard\\intbl\\cell x\\cell y\\cell\\row\\pard after\\par}")
            << QStringLiteral("a\tb\n\tx\ty\nafter");
        // The old \pn group is dropped, but the label text in \listtext and \pntext is kept in
        // front of the item.
        QTest::newRow("list text kept")
            << QByteArray("{\\rtf1 {\\*\\pn\\pnlvlblt{\\pntxtb X}}{\\listtext\\pard\\plain \\bullet\\tab}Eins\\par"
                          "{\\pntext 2.\\tab}Zwei\\par}")
            << QStringLiteral("\u2022\tEins\n2.\tZwei");
    }

    void syntax()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, text);
        auto r = readRtf(rtf);
        // A failed read prints the reader's error text instead of a bare comparison failure.
        QVERIFY2(r->result == 1, qPrintable(r->reader.LastError()));
        QCOMPARE(rawText(r->document.get()), text);
    }

    // A hand-written file in Word's manner: the stylesheet carries the
    // formats, paragraphs name their style and repeat some of them.
    void stylesAndParagraphs()
    {
        // Paragraphs pick their formats only through \s numbers; the values below follow from the
        // stylesheet entries converted to points.
        const QByteArray rtf =
            "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}}"
            "{\\colortbl;\\red0\\green0\\blue0;\\red204\\green0\\blue0;}"
            "{\\stylesheet{\\ql\\sa120 \\f0\\fs24 \\snext0 Normal;}"
            "{\\s1\\qc\\sb480\\sa240\\keepn\\pagebb \\b\\f1\\fs36\\cf2 \\sbasedon0\\snext2 ChapterTitleSingleLine;}"
            "{\\s2\\qj\\li567\\ri283\\fi-284\\sl360\\slmult1 \\f0\\fs22 \\sbasedon0\\snext2 Paragraph,Absatz;}"
            "{\\*\\cs10 \\additive \\i\\ul Emphasis;}}"
            "\\paperw11906\\paperh16838\\margl1418\\margr1134\\margt1134\\margb1701"
            "\\pard\\plain\\s1 Kapitel\\par"
            "\\pard\\plain\\s2 Text {\\cs10 betont} und {\\b fett}\\par"
            "\\pard\\plain Normaler {\\i\\strike\\super hoch}{\\sub tief}{\\caps\\expndtw40 kap}{\\fs40 gro\\'df}\\par}";
        auto r = readRtf(rtf);
        QCOMPARE(r->result, 1);
        QTextDocument *d = r->document.get();
        QCOMPARE(rawText(d), QStringLiteral("Kapitel\nText betont und fett\nNormaler hochtiefkapgroß"));

        const StyleSheet &sheet = r->reader.styleSheet();
        QStringList names;
        for (const NamedStyle &style : sheet.styles)
            names << style.name;
        // Names keep their stylesheet order, and "Paragraph,Absatz" is stored under the part
        // before the comma only, which is also why "Absatz" cannot be found below.
        QCOMPARE(names, QStringList({QStringLiteral("Normal"), QStringLiteral("ChapterTitleSingleLine"), QStringLiteral("Paragraph"), QStringLiteral("Emphasis")}));
        const NamedStyle *chapter = sheet.find(QStringLiteral("ChapterTitleSingleLine"));
        QVERIFY(chapter);
        QCOMPARE(chapter->number, 1);
        // \sbasedon0 and \snext2 are numbers in the RTF, resolved here to the names of style 0 and
        // style 2.
        QCOMPARE(chapter->basedOn, QStringLiteral("Normal"));
        QCOMPARE(chapter->next, QStringLiteral("Paragraph"));
        QCOMPARE(chapter->blockFormat.pageBreakPolicy(), QTextFormat::PageBreak_AlwaysBefore);
        QCOMPARE(chapter->blockFormat.alignment(), Qt::AlignHCenter);
        // \sb480 is in twips; 480 / 20 gives 24 points.
        QCOMPARE(chapter->blockFormat.topMargin(), 24.0);
        QVERIFY(chapter->blockFormat.boolProperty(KeepWithNextProperty));
        QCOMPARE(chapter->charFormat.fontWeight(), int(QFont::Bold));
        // \fs counts half-points, so \fs36 gives 18 points.
        QCOMPARE(chapter->charFormat.fontPointSize(), 18.0);
        QCOMPARE(chapter->charFormat.fontFamilies().toStringList(), QStringList{QStringLiteral("Arial")});
        // \cf2 indexes the colour table, whose entry 0 is the empty automatic colour, so index 2
        // is red 204, green 0, blue 0.
        QCOMPARE(chapter->charFormat.foreground().color(), QColor(204, 0, 0));
        // The \*\cs10 entry with \additive becomes a character style rather than a paragraph
        // style.
        QCOMPARE(sheet.find(QStringLiteral("Emphasis"))->kind, NamedStyle::Character);
        QVERIFY(!sheet.find(QStringLiteral("Absatz")));

        // the style's formats reach its paragraphs
        const QTextBlock title = blockWith(d, QStringLiteral("Kapitel"));
        // The block carries its style's name as StyleNameProperty, alongside the formats it
        // received from the style.
        QCOMPARE(title.blockFormat().stringProperty(StyleNameProperty), QStringLiteral("ChapterTitleSingleLine"));
        QCOMPARE(title.blockFormat().pageBreakPolicy(), QTextFormat::PageBreak_AlwaysBefore);
        QCOMPARE(formatAt(d, QStringLiteral("Kapitel")).fontPointSize(), 18.0);

        const QTextBlockFormat text = blockWith(d, QStringLiteral("betont")).blockFormat();
        QCOMPARE(text.stringProperty(StyleNameProperty), QStringLiteral("Paragraph"));
        QCOMPARE(text.alignment(), Qt::AlignJustify);
        // \li567 / 20 gives 28.35, \ri283 / 20 gives 14.15 and \fi-284 / 20 gives -14.2 points.
        QCOMPARE(text.leftMargin(), 28.35);
        QCOMPARE(text.rightMargin(), 14.15);
        QCOMPARE(text.textIndent(), -14.2);
        QCOMPARE(text.lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
        // With \slmult1, \sl360 is a multiple of 240, so 360 / 240 = 1.5 becomes a proportional
        // line height of 150.
        QCOMPARE(text.lineHeight(), 150.0);
        // The \cs10 character style puts italic and underline on "betont".
        QVERIFY(formatAt(d, QStringLiteral("betont")).fontItalic());
        QVERIFY(formatAt(d, QStringLiteral("betont")).fontUnderline());
        QCOMPARE(formatAt(d, QStringLiteral("fett")).fontWeight(), int(QFont::Bold));
        // The local \b adds bold on top of the paragraph style's \fs22, so the run is 11 points.
        QCOMPARE(formatAt(d, QStringLiteral("fett")).fontPointSize(), 11.0);

        const QTextBlockFormat normal = blockWith(d, QStringLiteral("Normaler")).blockFormat();
        // A paragraph without \s gets style 0, Normal, and the automatic break policy.
        QCOMPARE(normal.stringProperty(StyleNameProperty), QStringLiteral("Normal"));
        QCOMPARE(normal.pageBreakPolicy(), QTextFormat::PageBreak_Auto);
        const QTextCharFormat x = formatAt(d, QStringLiteral("hoch"));
        QVERIFY(x.fontItalic() && x.fontStrikeOut());
        QCOMPARE(x.verticalAlignment(), QTextCharFormat::AlignSuperScript);
        QCOMPARE(formatAt(d, QStringLiteral("tief")).verticalAlignment(), QTextCharFormat::AlignSubScript);
        QVERIFY(formatAt(d, QStringLiteral("kap")).boolProperty(CapsProperty));
        // \caps sets both the reader's own CapsProperty and Qt's all-uppercase capitalisation.
        QCOMPARE(formatAt(d, QStringLiteral("kap")).fontCapitalization(), QFont::AllUppercase);
        // \expndtw40 is in twips; 40 / 20 gives 2 points of letter spacing.
        QCOMPARE(formatAt(d, QStringLiteral("kap")).fontLetterSpacing(), 2.0);
        QCOMPARE(formatAt(d, QStringLiteral("groß")).fontPointSize(), 20.0);
        // The run names no font, so \deff0 supplies Times New Roman.
        QCOMPARE(formatAt(d, QStringLiteral("Normaler")).fontFamilies().toStringList(),
                 QStringList{QStringLiteral("Times New Roman")});

        const PageSetup page = r->reader.pageSetup();
        QVERIFY(r->reader.hasPageSetup());
        // The brace order of PageSetup is width, height, then left, right, top and bottom margins,
        // matching \paperw11906 through \margb1701 above.
        QCOMPARE(page, (PageSetup{11906, 16838, 1418, 1134, 1134, 1701}));
    }

    // Each row puts paragraph or document words before "Text" and checks the widow-control and
    // keep-together result on that paragraph.
    void paginationWords_data()
    {
        QTest::addColumn<QByteArray>("words"); // between the header and the paragraph's text
        QTest::addColumn<int>("widowControl"); // -1: not said
        QTest::addColumn<bool>("keep");
        QTest::newRow("nothing said") << QByteArray("\\pard ") << -1 << false;
        QTest::newRow("widow control on") << QByteArray("\\pard\\widctlpar ") << 1 << false;
        QTest::newRow("widow control off") << QByteArray("\\pard\\nowidctlpar ") << 0 << false;
        // \widowctrl sets a document-wide default that paragraphs without a word of their own pick
        // up.
        QTest::newRow("document default") << QByteArray("\\widowctrl\\pard ") << 1 << false;
        QTest::newRow("paragraph overrides the default") << QByteArray("\\widowctrl\\pard\\nowidctlpar ") << 0 << false;
        // Style s1 carries \keep and \widctlpar, so a paragraph that only names the style gets
        // both.
        QTest::newRow("from the style") << QByteArray("\\pard\\s1 ") << 1 << true;
        // Words after \s1 override the style for this paragraph only; the style entry itself stays
        // unchanged, as the check below shows.
        QTest::newRow("style, paragraph off") << QByteArray("\\pard\\s1\\nowidctlpar\\keep0 ") << 0 << false;
        QTest::newRow("keep") << QByteArray("\\pard\\keep ") << -1 << true;
        // The second \pard discards \keep and \widctlpar given earlier in the same paragraph.
        QTest::newRow("\\pard resets") << QByteArray("\\pard\\keep\\widctlpar\\pard ") << -1 << false;
    }
    void paginationWords()
    {
        QFETCH(QByteArray, words);
        QFETCH(int, widowControl);
        QFETCH(bool, keep);
        auto r = readRtf("{\\rtf1\\ansi{\\stylesheet{\\s1\\keep\\widctlpar Body;}}" + words + "Text\\par}");
        QCOMPARE(r->result, 1);
        const QTextBlockFormat f = blockWith(r->document.get(), QStringLiteral("Text")).blockFormat();
        // Maps the property to -1 when absent, else to 0 or 1, so "not said" differs from "off".
        QCOMPARE(f.hasProperty(WidowControlProperty) ? int(f.boolProperty(WidowControlProperty)) : -1, widowControl);
        QCOMPARE(f.boolProperty(KeepTogetherProperty), keep);
        const NamedStyle *body = r->reader.styleSheet().find(QStringLiteral("Body"));
        QVERIFY(body && body->blockFormat.boolProperty(KeepTogetherProperty));
    }

    // Rows combine the document's \hyphauto1 with paragraph and style words: \hyphpar0 in a
    // paragraph or in a style beats the document's setting, and a style that says nothing inherits
    // it.
    void hyphenationWords_data()
    {
        QTest::addColumn<QByteArray>("words"); // between the header and the paragraph's text
        QTest::addColumn<bool>("hyphenate");
        QTest::newRow("nothing said: none") << QByteArray("\\pard ") << false;
        QTest::newRow("document's automatic hyphenation") << QByteArray("\\hyphauto1\\pard ") << true;
        QTest::newRow("paragraph says no") << QByteArray("\\hyphauto1\\pard\\hyphpar0 ") << false;
        QTest::newRow("style says no") << QByteArray("\\hyphauto1\\pard\\s2 ") << false;
        QTest::newRow("style says yes") << QByteArray("\\pard\\s1 ") << true;
        QTest::newRow("style says nothing: the document's") << QByteArray("\\hyphauto1\\pard\\s3 ") << true;
    }
    void hyphenationWords()
    {
        QFETCH(QByteArray, words);
        QFETCH(bool, hyphenate);
        auto r = readRtf("{\\rtf1\\ansi{\\stylesheet{\\s1\\hyphpar Body;}{\\s2\\hyphpar0 Title;}{\\s3 Plain;}}" + words
                         + "Text\\par}");
        QCOMPARE(r->result, 1);
        QCOMPARE(blockWith(r->document.get(), QStringLiteral("Text")).blockFormat().boolProperty(HyphenateProperty), hyphenate);
        // The styles as the renderer applies them: the document's setting
        // comes after the stylesheet and still counts for a silent style.
        const NamedStyle *plain = r->reader.styleSheet().find(QStringLiteral("Plain"));
        QVERIFY(plain);
        // Plain names no hyphenation word of its own, so its stored format follows the document:
        // hyphenated exactly when the row contains \hyphauto1.
        QCOMPARE(plain->blockFormat.boolProperty(HyphenateProperty), words.contains("hyphauto1"));
        QVERIFY(!r->reader.styleSheet().find(QStringLiteral("Title"))->blockFormat.boolProperty(HyphenateProperty));
    }

    // Files written by word processors (see tests/fixtures/rtf/README.md).
    void fixtures_data()
    {
        // Each row names a fixture folder with its expected page setup, required styles, picture
        // kinds in document order, whether chapters start a page, and footer text.
        QTest::addColumn<QString>("folder");
        QTest::addColumn<PageSetup>("page");
        QTest::addColumn<QStringList>("styles");
        QTest::addColumn<QStringList>("pictures"); // kind of each picture in order
        QTest::addColumn<bool>("chapterBreaks");
        QTest::addColumn<QString>("footer");

        const QStringList layout = {QStringLiteral("ChapterTitleSingleLine"), QStringLiteral("Question"),
                                    QStringLiteral("Paragraph"), QStringLiteral("Footer")};
        // Seven values are given, so the hyphenation zone keeps PageSetup's default; the pandoc
        // row expects no page setup, no styles, no chapter breaks and no footer.
        QTest::newRow("LibreOffice Writer") << QStringLiteral("libreoffice") << PageSetup{8391, 11906, 1134, 850, 850, 1417, 1134}
                                            << layout << QStringList{QStringLiteral("png"), QStringLiteral("png")}
                                            << true << QStringLiteral("Seite 3");
        QTest::newRow("Word-like, hand-written") << QStringLiteral("word-like") << PageSetup{8391, 11906, 1134, 1134, 1134, 1418, 567}
                                                 << layout + QStringList{QStringLiteral("HistoryContextLast"), QStringLiteral("Image")}
                                                 << QStringList{QStringLiteral("png"), QStringLiteral("jpeg")} << true
                                                 << QStringLiteral("Seite 1");
        QTest::newRow("pandoc") << QStringLiteral("pandoc") << PageSetup() << QStringList()
                                << QStringList{QStringLiteral("png"), QStringLiteral("jpeg")} << false << QString();
    }

    void fixtures()
    {
        QFETCH(QString, folder);
        QFETCH(PageSetup, page);
        QFETCH(QStringList, styles);
        QFETCH(QStringList, pictures);
        QFETCH(bool, chapterBreaks);
        QFETCH(QString, footer);

        QTextDocument d;
        QTextCursor c(&d);
        RtfReader reader;
        // readFile loads from a path; on failure its error text becomes the message.
        QVERIFY2(reader.readFile(TestSupport::fixturePath(QStringLiteral("rtf/%1/document.rtf").arg(folder)), c,
                                 RtfReader::ReplaceDocument),
                 qPrintable(reader.LastError()));

        const PageSetup got = reader.pageSetup();
        // Compared as int lists so a mismatch points at the differing field instead of only saying
        // the PageSetups differ.
        QCOMPARE(QList<int>({got.paperWidth, got.paperHeight, got.marginLeft, got.marginRight, got.marginTop, got.marginBottom,
                             got.footerDistance, got.hyphenationZone}),
                 QList<int>({page.paperWidth, page.paperHeight, page.marginLeft, page.marginRight, page.marginTop,
                             page.marginBottom, page.footerDistance, page.hyphenationZone}));
        for (const QString &name : styles)
            QVERIFY2(reader.styleSheet().find(name), qPrintable(name));

        // text beyond Latin-1 comes through whichever way the writer encoded it
        const QString text = rawText(&d);
        // Every fixture holds these sentences, whatever escape form its writer chose for the
        // non-Latin-1 letters.
        for (const char *words : {"Ich bin in Köln geboren.", "Grüße aus Łódź, Praha (Dvořák), Αθήνα und Москва",
                                  "für 20 € „sicher“", "Welche Fächer mochten Sie?"})
            QVERIFY2(text.contains(QString::fromUtf8(words)), words);

        // named paragraphs, and the chapter title starting a page
        for (const QString &chapter : {QStringLiteral("Kindheit"), QStringLiteral("Schulzeit")}) {
            const QTextBlockFormat f = blockWith(&d, chapter).blockFormat();
            // A page break before the chapter titles is expected only where the row says the
            // writer set one.
            QCOMPARE(f.pageBreakPolicy() == QTextFormat::PageBreak_AlwaysBefore, chapterBreaks);
            // An empty style list, as in the pandoc row, skips the checks that rely on style
            // names.
            if (!styles.isEmpty())
                QCOMPARE(f.stringProperty(StyleNameProperty), QStringLiteral("ChapterTitleSingleLine"));
            QCOMPARE(formatAt(&d, chapter).fontWeight(), int(QFont::Bold));
        }
        if (!styles.isEmpty()) {
            QCOMPARE(blockWith(&d, QStringLiteral("Wo sind Sie")).blockFormat().stringProperty(StyleNameProperty),
                     QStringLiteral("Question"));
            QVERIFY(blockWith(&d, QStringLiteral("Wo sind Sie")).blockFormat().boolProperty(KeepWithNextProperty));
        }
        QVERIFY(formatAt(&d, QStringLiteral("Kursiv betont")).fontItalic());

        // links keep their shown text and their address
        const QTextCharFormat mail = formatAt(&d, QStringLiteral("info@example.de"));
        // FieldDataProperty holds the full address with its scheme, while the document shows only
        // the text.
        QCOMPARE(mail.stringProperty(FieldDataProperty), QStringLiteral("mailto:info@example.de"));
        QCOMPARE(formatAt(&d, QStringLiteral("www.example.de")).stringProperty(FieldDataProperty),
                 QStringLiteral("http://www.example.de/buch"));

        // a table row reads as one line, list items keep their label
        QVERIFY(text.contains(QStringLiteral("Montag\tRechnen\nDienstag\tSinge")));
        // A table row reads as cells separated by tabs; list items keep their bullet-plus-tab
        // label.
        QVERIFY(text.contains(QStringLiteral("\u2022\tDeutsch\n")));

        QStringList kinds;
        for (QTextBlock b = d.begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextImageFormat image = it.fragment().charFormat().toImageFormat();
                if (!image.isValid())
                    continue;
                // The image's name is the resource URL; the stored bytes are the picture as
                // encoded, so its type shows in the leading magic bytes.
                const QByteArray bytes = d.resource(QTextDocument::ImageResource, QUrl(image.name())).toByteArray();
                kinds << (bytes.startsWith("\x89PNG") ? QStringLiteral("png")
                          : bytes.startsWith("\xFF\xD8") ? QStringLiteral("jpeg") : QStringLiteral("?"));
                // Both sizes are kept in twips, and each must be above 1000 for the fixture
                // pictures.
                QVERIFY(image.intProperty(PictureWidthTwipsProperty) > 1000);
                QVERIFY(image.intProperty(PictureHeightTwipsProperty) > 1000);
            }
        QCOMPARE(kinds, pictures);

        QCOMPARE(reader.footer() ? rawText(reader.footer()) : QString(), footer);
        if (reader.footer())
            QVERIFY(formatAt(reader.footer(), footer.right(1)).boolProperty(PageNumberFieldProperty));
    }

    void fontNames()
    {
        auto r = readRtf("{\\rtf1\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fcharset238 Arial CE;}"
                         "{\\f2\\fcharset2 Symbol;}{\\f3\\fcharset204 Times New Roman Cyr;}{\\f4 Arial CE;}}"
                         "{\\f1 a}{\\f2 \\'b7}{\\f3 c}{\\f4 d}}");
        QCOMPARE(r->result, 1);
        auto family = [&](const QString &text) {
            return formatAt(r->document.get(), text).fontFamilies().toStringList().value(0);
        };
        // "Arial CE" with a charset is reduced to "Arial", and the bullet from the Symbol font
        // gets the \deff0 font, not Symbol.
        QCOMPARE(family(QStringLiteral("a")), QStringLiteral("Arial"));
        QCOMPARE(family(QStringLiteral("\u2022")), QStringLiteral("Times New Roman"));
        // With \fcharset204, "Times New Roman Cyr" also loses its suffix.
        QCOMPARE(family(QStringLiteral("c")), QStringLiteral("Times New Roman"));
        // f4 has the same name as f1 but no charset, so its name is kept unchanged.
        QCOMPARE(family(QStringLiteral("d")), QStringLiteral("Arial CE"));

        // a paragraph style without a font of its own names the default font
        auto styled = readRtf("{\\rtf1\\deff1{\\fonttbl{\\f0 Arial;}{\\f1 Georgia;}}{\\stylesheet{\\s1\\fs30 Titel;}}x}");
        // The style has \fs30 but no \f, so it records the \deff1 font, Georgia.
        QCOMPARE(styled->reader.styleSheet().find(QStringLiteral("Titel"))->charFormat.fontFamilies().toStringList(),
                 QStringList{QStringLiteral("Georgia")});
    }

    // The documents the program ships: every layout file defines the styles
    // the renderer asks for, and the help keeps its links.
    void programDocuments()
    {
        // Styles that every template file must define.
        const QStringList layoutStyles = {
            QStringLiteral("ChapterTitleSingleLine"), QStringLiteral("ChapterTitleFirstLine"),
            QStringLiteral("ChapterTitleLastLine"), QStringLiteral("ChapterInfo"), QStringLiteral("Question"),
            QStringLiteral("HistoryYear"), QStringLiteral("HistoryContext"), QStringLiteral("HistoryContextLast"),
            QStringLiteral("Paragraph"), QStringLiteral("Image"), QStringLiteral("SpaceParagraph"), QStringLiteral("Footer")};
        QStringList files = {QStringLiteral("help.rtf"), QStringLiteral("welcome.rtf")};
        // Five folders with three files each, plus help and welcome, give seventeen files, all
        // read from beside the program.
        for (const char *type : {"Oma", "Opa", "Mama", "Papa", "Du"})
            for (const char *name : {"template.rtf", "titelei.rtf", "intro.rtf"})
                files << QStringLiteral("Template/%1/%2").arg(QLatin1String(type), QLatin1String(name));
        for (const QString &file : files) {
            QTextDocument d;
            QTextCursor c(&d);
            RtfReader reader;
            QVERIFY2(reader.readFile(TestSupport::binPath(file), c, RtfReader::ReplaceDocument), qPrintable(reader.LastError()));
            // Every shipped document must carry page-setup words, or hasPageSetup() is false.
            QVERIFY2(reader.hasPageSetup(), qPrintable(file));
            if (file.startsWith(QLatin1String("Template/")))
                for (const QString &style : layoutStyles)
                    QVERIFY2(reader.styleSheet().find(style), qPrintable(file + QLatin1Char(' ') + style));
            else
                QVERIFY2(!d.toPlainText().trimmed().isEmpty(), qPrintable(file));
            if (file == QLatin1String("help.rtf")) {
                QStringList links;
                // Collects the address of every anchor fragment; help.rtf needs at least one mail
                // link and one web link.
                for (QTextBlock b = d.begin(); b.isValid(); b = b.next())
                    for (auto it = b.begin(); !it.atEnd(); ++it)
                        if (it.fragment().charFormat().isAnchor())
                            links << it.fragment().charFormat().stringProperty(FieldDataProperty);
                QVERIFY(!links.filter(QStringLiteral("mailto:")).isEmpty());
                QVERIFY(!links.filter(QStringLiteral("http")).isEmpty());
            }
        }
    }

    // "named" is the expected hasPageSetup(); rows whose value is rejected expect the same
    // fallback values that a file naming nothing gets.
    void pageSetup_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<bool>("named");
        QTest::addColumn<PageSetup>("page");
        QTest::newRow("none") << QByteArray("{\\rtf1 x}") << false << PageSetup();
        // The first section's \pgwsxn, \pghsxn, \marglsxn and \margtsxn override \paperw and
        // \margl; the second section's values are ignored; right and bottom margins, never named,
        // stay 1800 and 1440.
        QTest::newRow("section form wins") << QByteArray("{\\rtf1\\paperw12240\\margl1800\\sectd\\pgwsxn11906"
                                                         "\\pghsxn16838\\marglsxn1000\\margtsxn500 x\\sect"
                                                         "\\sectd\\pgwsxn16838\\marglsxn2000 y}")
                                           << true << PageSetup{11906, 16838, 1000, 1800, 500, 1440};
        // Zero or negative sizes and a left margin of 99999 fall back to the defaults, while the
        // valid top and bottom margins of 1440 are kept.
        QTest::newRow("impossible values ignored")
            << QByteArray("{\\rtf1\\paperw0\\paperh-5\\margl99999\\margr-3\\margt1440\\margb1440 x}") << true
            << PageSetup{12240, 15840, 1800, 1800, 1440, 1440};
        // 2000 + 2000 would leave 1000 twips of text; the right margin is cut to 1560, so 5000 -
        // 2000 - 1560 leaves 1440.
        QTest::newRow("margins larger than the page")
            << QByteArray("{\\rtf1\\paperw5000\\margl2000\\margr2000 x}") << true
            << PageSetup{5000, 15840, 2000, 1560, 1440, 1440};
        // No margin fits on a 1440-twip page, so all four become 0 and the text takes the full
        // page.
        QTest::newRow("one-inch page") << QByteArray("{\\rtf1\\paperw1440\\paperh1440 x}") << true
                                       << PageSetup{1440, 1440, 0, 0, 0, 0};
        // Only the first section's \footery (1134, not 300) counts, \hyphhotz200 becomes the zone,
        // and these words alone do not count as a named page setup.
        QTest::newRow("footer distance of the first section, hyphenation zone")
            << QByteArray("{\\rtf1\\hyphhotz200\\sectd\\footery1134 x\\sect\\sectd\\footery300 y}") << false
            << PageSetup{12240, 15840, 1800, 1800, 1440, 1440, 1134, 200};
        // A footer distance beyond the paper height and a zone wider than the text area are
        // dropped, leaving the default PageSetup.
        QTest::newRow("footer below the paper, zone wider than the text ignored")
            << QByteArray("{\\rtf1\\hyphhotz99999\\sectd\\footery99999 x}") << false << PageSetup();
    }

    void pageSetup()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(bool, named);
        QFETCH(PageSetup, page);
        auto r = readRtf(rtf);
        QCOMPARE(r->result, 1);
        QCOMPARE(r->reader.hasPageSetup(), named);
        const PageSetup got = r->reader.pageSetup();
        QCOMPARE(QList<int>({got.paperWidth, got.paperHeight, got.marginLeft, got.marginRight, got.marginTop, got.marginBottom,
                             got.footerDistance, got.hyphenationZone}),
                 QList<int>({page.paperWidth, page.paperHeight, page.marginLeft, page.marginRight, page.marginTop,
                             page.marginBottom, page.footerDistance, page.hyphenationZone}));
    }

    void links()
    {
        // The instructions sit in nested groups with spaces around them, carry a \o tip and a \l
        // anchor, and the results have their own formats.
        const QByteArray rtf =
            "{\\rtf1{\\colortbl;\\red0\\green0\\blue255;}Mail: "
            "{\\field{\\*\\fldinst{HYPERLINK \"mailto:info@example.de\"}}{\\fldrslt{\\ul\\cf1 info@example.de}}}, "
            "Web: {\\field{\\*\\fldinst { HYPERLINK \"http://www.example.de/a b\" \\\\o \"Tipp\"}}"
            "{\\fldrslt{\\plain www.example.de}}} und "
            "{\\field{\\*\\fldinst HYPERLINK \\\\l \"kap2\"}{\\fldrslt intern}}.}";
        auto r = readRtf(rtf);
        QCOMPARE(r->result, 1);
        QTextDocument *d = r->document.get();
        QCOMPARE(rawText(d), QStringLiteral("Mail: info@example.de, Web: www.example.de und intern."));
        const QTextCharFormat mail = formatAt(d, QStringLiteral("info@"));
        QVERIFY(mail.isAnchor());
        QCOMPARE(mail.anchorHref(), QStringLiteral("mailto:info@example.de"));
        QCOMPARE(mail.stringProperty(FieldDataProperty), QStringLiteral("mailto:info@example.de"));
        QCOMPARE(mail.foreground().color(), QColor(0, 0, 255));
        // \plain inside the result keeps the link
        const QTextCharFormat web = formatAt(d, QStringLiteral("www."));
        // The address is stored exactly as quoted, including its space.
        QCOMPARE(web.stringProperty(FieldDataProperty), QStringLiteral("http://www.example.de/a b"));
        // A \l anchor without an address becomes "#" plus the anchor name.
        QCOMPARE(formatAt(d, QStringLiteral("intern")).anchorHref(), QStringLiteral("#kap2"));
        QVERIFY(!formatAt(d, QStringLiteral("und")).isAnchor());
    }

    void footer()
    {
        // \headerl and \footerf are skipped; of the two \footer groups only the first is kept and
        // "zweiter" is discarded.
        const QByteArray rtf =
            "{\\rtf1{\\stylesheet{Normal;}{\\s5\\qc\\fs18 Footer;}}"
            "{\\headerl links}{\\footerf erste Seite}"
            "{\\footer\\pard\\plain\\s5\\qc Seite {\\field{\\*\\fldinst { PAGE }}{\\fldrslt 7}}\\par}"
            "{\\footer zweiter}Text\\par}";
        auto r = readRtf(rtf);
        QCOMPARE(r->result, 1);
        QCOMPARE(rawText(r->document.get()), QStringLiteral("Text"));
        QTextDocument *footer = r->reader.footer();
        QVERIFY(footer);
        // The field's result text "7" stays in the footer but is flagged as the page-number field.
        QCOMPARE(rawText(footer), QStringLiteral("Seite 7"));
        QCOMPARE(footer->begin().blockFormat().stringProperty(StyleNameProperty), QStringLiteral("Footer"));
        QCOMPARE(footer->begin().blockFormat().alignment(), Qt::AlignHCenter);
        QVERIFY(formatAt(footer, QStringLiteral("7")).boolProperty(PageNumberFieldProperty));
        QVERIFY(!formatAt(footer, QStringLiteral("Seite")).boolProperty(PageNumberFieldProperty));

        // A bare \chpgn in a footer becomes "1" with the page-number flag.
        auto plain = readRtf("{\\rtf1 {\\footer \\chpgn}x}");
        QVERIFY(plain->reader.footer());
        QVERIFY(formatAt(plain->reader.footer(), QStringLiteral("1")).boolProperty(PageNumberFieldProperty));
        // With no footer group the reader returns a null footer.
        QVERIFY(!readRtf("{\\rtf1 x}")->reader.footer());
    }

    void hyperlinkAddresses_data()
    {
        QTest::addColumn<QString>("instruction");
        QTest::addColumn<QString>("address");
        // Each row parses a HYPERLINK instruction and expects the address a link would get.
        QTest::newRow("quoted") << QStringLiteral("HYPERLINK \"https://www.example.com\"") << QStringLiteral("https://www.example.com");
        QTest::newRow("bare") << QStringLiteral("HYPERLINK https://x.de ") << QStringLiteral("https://x.de");
        // A \l switch adds its argument after "#" to the address.
        QTest::newRow("with anchor") << QStringLiteral("HYPERLINK \"doc.html\" \\l \"teil2\"") << QStringLiteral("doc.html#teil2");
        QTest::newRow("anchor only") << QStringLiteral("HYPERLINK \\l \"oben\"") << QStringLiteral("#oben");
        // The \o tip's argument is skipped, so the following quoted string is the address.
        QTest::newRow("tip before address") << QStringLiteral("HYPERLINK \\o \"Tipp\" \"https://a.de\"") << QStringLiteral("https://a.de");
        QTest::newRow("switch without argument") << QStringLiteral("HYPERLINK \\n \"https://a.de\"") << QStringLiteral("https://a.de");
        QTest::newRow("escaped quote") << QStringLiteral("HYPERLINK \"a\\\"b\"") << QStringLiteral("a\"b");
        QTest::newRow("lower case, blanks around") << QStringLiteral("  hyperlink \"x\"  ") << QStringLiteral("x");
        // A quote that is never closed runs to the end of the instruction.
        QTest::newRow("unterminated quote") << QStringLiteral("HYPERLINK \"abc") << QStringLiteral("abc");
        // With no argument the address is an empty QString.
        QTest::newRow("nothing") << QStringLiteral("HYPERLINK") << QString();
    }
    void hyperlinkAddresses()
    {
        QFETCH(QString, instruction);
        QFETCH(QString, address);
        QCOMPARE(Rtf::HyperlinkAddress(instruction), address);
    }

    void breaks()
    {
        // \page puts PageBreak_AlwaysBefore on the paragraph that follows; \sect starts a new page
        // unless the new section says \sbknone, and that word is not carried into the section
        // after it, so "sechs" breaks again.
        auto r = readRtf("{\\rtf1 eins\\page zwei\\par drei\\par\\page vier\\sect\\sectd\\sbknone fuenf\\sect sechs}");
        QCOMPARE(r->result, 1);
        QTextDocument *d = r->document.get();
        QCOMPARE(rawText(d), QStringLiteral("eins\nzwei\ndrei\nvier\nfuenf\nsechs"));
        auto policy = [&](const char *text) { return blockWith(d, QString::fromLatin1(text)).blockFormat().pageBreakPolicy(); };
        QCOMPARE(policy("eins"), QTextFormat::PageBreak_Auto);
        QCOMPARE(policy("zwei"), QTextFormat::PageBreak_AlwaysBefore);
        QCOMPARE(policy("drei"), QTextFormat::PageBreak_Auto);
        QCOMPARE(policy("vier"), QTextFormat::PageBreak_AlwaysBefore);
        QCOMPARE(policy("fuenf"), QTextFormat::PageBreak_Auto);
        QCOMPARE(policy("sechs"), QTextFormat::PageBreak_AlwaysBefore);

        // A column break starts a new page where the section has one column
        // (some converters write it for a page break); with several columns
        // the text runs on, as pages here have one column.
        r = readRtf("{\\rtf1 a\\column b\\sect\\sectd\\cols2 c\\column d\\sect\\sectd\\sbknone e\\column f}");
        QCOMPARE(r->result, 1);
        d = r->document.get();
        QCOMPARE(rawText(d), QStringLiteral("a\nb\ncd\ne\nf"));
        QCOMPARE(policy("b"), QTextFormat::PageBreak_AlwaysBefore);
        QCOMPARE(policy("cd"), QTextFormat::PageBreak_AlwaysBefore);
        QCOMPARE(policy("e"), QTextFormat::PageBreak_Auto);
        QCOMPARE(policy("f"), QTextFormat::PageBreak_AlwaysBefore);

        // \chpgn in the body is the page-number field, as in a footer.
        r = readRtf("{\\rtf1 Seite \\chpgn\\par}");
        // The field shows as "1" in the document text.
        QVERIFY(formatAt(r->document.get(), QStringLiteral("1")).boolProperty(PageNumberFieldProperty));
    }

    // Inserted at a caret, the first paragraph joins the caret's paragraph and
    // the text after the caret follows the last one.
    void insertAtCursor()
    {
        QTextDocument d;
        QTextCursor c(&d);
        c.insertText(QStringLiteral("vorher nachher"));
        // Position 7 is right after "vorher ", so A joins that paragraph and "nachher" moves into
        // a block after B.
        c.setPosition(7);
        RtfReader reader;
        QCOMPARE(reader.read("{\\rtf1{\\stylesheet{\\s3\\qc Mitte;}}\\pard\\s3 A\\par B\\par}", c,
                             RtfReader::InsertAtCursor),
                 1);
        QCOMPARE(rawText(&d), QStringLiteral("vorher A\nB\nnachher"));
        QCOMPARE(blockWith(&d, QStringLiteral("B")).blockFormat().stringProperty(StyleNameProperty), QStringLiteral("Mitte"));
        // Afterwards the caret sits in the "nachher" block, ready for the next insertion.
        QCOMPARE(c.block().text(), QStringLiteral("nachher"));

        // a closing paragraph mark leaves the caret in a new, empty paragraph
        QTextDocument e;
        QTextCursor ec(&e);
        QCOMPARE(reader.read("{\\rtf1 Titel\\par}", ec, RtfReader::InsertAtCursor), 1);
        // The trailing \par leaves a second, empty block holding the caret.
        QCOMPARE(e.blockCount(), 2);
        QCOMPARE(ec.block().text(), QString());
        QCOMPARE(reader.read("{\\rtf1 Intro\\par}", ec, RtfReader::InsertAtCursor), 1);
        // The second insertion fills that empty block and again leaves an empty one after it.
        QCOMPARE(rawText(&e), QStringLiteral("Titel\nIntro\n"));
        // A single undo removes the whole second insertion, so each read is one undo step.
        e.undo();
        QCOMPARE(rawText(&e), QStringLiteral("Titel\n"));
    }

    void pictures()
    {
        // A real PNG made in memory, so the bytes stored as a resource can be compared with what
        // went in.
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        // The first picture is hex data in \*\shppict with \picprop, scaling and goal sizes; its
        // \nonshppict alternative is dropped. The second is the same PNG as \bin raw bytes. The
        // \emfblip and the two-byte \jpegblip data leave nothing between C and D.
        const QByteArray rtf = "{\\rtf1 A{\\*\\shppict{\\pict{\\*\\picprop{\\sp{\\sn x}{\\sv 1}}}\\picscalex50\\picscaley75"
                               "\\picw40\\pich20\\picwgoal1200\\pichgoal600\\pngblip\r\n"
                               + png.toHex() + "}}{\\nonshppict{\\pict\\wmetafile8 0102}}"
                               "B{\\pict\\pngblip\\bin" + QByteArray::number(png.size()) + " " + png + "}"
                               "C{\\pict\\emfblip 0102}{\\pict\\jpegblip 00ff}D}";
        auto r = readRtf(rtf);
        QCOMPARE(r->result, 1);
        QTextDocument *d = r->document.get();
        QCOMPARE(rawText(d), QStringLiteral("A\uFFFCB\uFFFCCD"));
        QTextCursor c(d);
        // Position 2 reads the format of index 1, the first U+FFFC; position 4 later reads the
        // second one, at index 3.
        c.setPosition(2);
        const QTextImageFormat first = c.charFormat().toImageFormat();
        QVERIFY(first.isValid());
        // The goal sizes \picwgoal1200 and \pichgoal600 are used as given, and the scale
        // percentages are stored apart from them.
        QCOMPARE(first.intProperty(PictureWidthTwipsProperty), 1200);
        QCOMPARE(first.intProperty(PictureHeightTwipsProperty), 600);
        QCOMPARE(first.intProperty(ImageScaleXProperty), 50);
        QCOMPARE(first.intProperty(ImageScaleYProperty), 75);
        const QVariant bytes = d->resource(QTextDocument::ImageResource, QUrl(first.name()));
        QCOMPARE(bytes.typeId(), QMetaType::QByteArray);
        // The resource is the original encoded PNG bytes, not a decoded image.
        QCOMPARE(bytes.toByteArray(), png);

        // without goal sizes a pixel is 15 twips; the same bytes share a resource
        c.setPosition(4);
        const QTextImageFormat second = c.charFormat().toImageFormat();
        // Identical bytes reuse the first picture's resource name rather than adding another
        // resource.
        QCOMPARE(second.name(), first.name());
        // 40 pixels × 15 = 600 and 20 × 15 = 300 twips, and the missing \picscalex defaults to
        // 100.
        QCOMPARE(second.intProperty(PictureWidthTwipsProperty), 600);
        QCOMPARE(second.intProperty(PictureHeightTwipsProperty), 300);
        QCOMPARE(second.intProperty(ImageScaleXProperty), 100);
    }

    // Broken and hostile input ends with an error text, never a crash or hang.
    void hostile_data()
    {
        // Each row's expected text only needs to appear somewhere in LastError().
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty") << QByteArray() << QStringLiteral("keine RTF-Datei");
        QTest::newRow("plain text") << QByteArray("Hallo") << QStringLiteral("keine RTF-Datei");
        QTest::newRow("truncated") << QByteArray("{\\rtf1 {\\b Hallo") << QStringLiteral("unvollständig");
        QTest::newRow("truncated picture") << QByteArray("{\\rtf1 {\\pict\\pngblip 89504e47") << QStringLiteral("unvollständig");
        // The \bin length claims far more bytes than the input holds.
        QTest::newRow("huge \\bin") << QByteArray("{\\rtf1 \\bin2147483647 abc}") << QStringLiteral("Binärdaten");
        // 200000 opening braces after the header are beyond the nesting the reader accepts.
        QTest::newRow("deep nesting") << QByteArray(200000, '{').prepend("{\\rtf1 ") << QStringLiteral("verschachtelt");
        QTest::newRow("backslash at end") << QByteArray("{\\rtf1 a\\") << QStringLiteral("unvollständig");
        QTest::newRow("hex at end") << QByteArray("{\\rtf1 a\\'4") << QStringLiteral("unvollständig");
    }

    void hostile()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, error);
        auto r = readRtf(rtf);
        QCOMPARE(r->result, 0);
        QVERIFY2(r->reader.LastError().contains(error), qPrintable(r->reader.LastError()));
    }

    // Odd but harmless values must not disturb the rest.
    void oddValues()
    {
        const QByteArray rtf = "{\\rtf1\\uc99999 \\u99999999999?\\fs-4\\fs99999999 a\\f-1\\cf999\\s999 b"
                               "\\sl-2147483647 c\\picscalex0 {\\pict\\pngblip\\picwgoal-5 zz}"
                               "\\li99999999999999 d\\tx-5\\tx99999999\\par}";
        auto r = readRtf(rtf);
        QCOMPARE(r->result, 1);
    }

    void missingFile()
    {
        QTextDocument d;
        QTextCursor c(&d);
        RtfReader reader;
        // readFile returns 0 for a path that cannot be opened, and the error text names the file.
        QCOMPARE(reader.readFile(QStringLiteral("/nonexistent/help.rtf"), c, RtfReader::ReplaceDocument), 0);
        QVERIFY(reader.LastError().contains(QStringLiteral("help.rtf")));
    }
};

QTEST_GUILESS_MAIN(TestRtfReader)
#include "tst_rtfreader.moc"
