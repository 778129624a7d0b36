// Pages: units as Qt's layout reads them, page breaks, keep-with-next, the
// caret as page/line/column, and what the page painter draws.

#include "RichTextSamples.h"

#include "core/richtext/LayoutUnits.h"
#include "core/richtext/PageLayout.h"
#include "core/richtext/PagePainter.h"
#include "core/richtext/PictureHandler.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

using namespace RichText;

// Samples::lines writes lines of 20 points, 400 twips, and 32 of them fill a page; most worked
// numbers below rest on that.
class TestRichTextLayout : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // A page drawn at 72 dpi on white.
    static QImage render(const RichTextDocument &doc, int pageIndex)
    {
        // Paper size in twips divided by 20 gives points, which are pixels at 72 dpi.
        const PageSetup &s = doc.pages().pageSetup();
        QImage img(s.paperWidth / 20, s.paperHeight / 20, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        // The page painter draws in layout units at Units::LayoutDpi; scaling by 72 / LayoutDpi
        // maps them onto the 72-dpi image.
        p.scale(72.0 / Units::LayoutDpi, 72.0 / Units::LayoutDpi);
        PagePainter::paintPage(&p, doc.pages(), pageIndex);
        return img;
    }
    // Counts the pixel rows in [fromY, toY), clipped to the image, that hold at least one pixel
    // darker than gray 200; inkRows(img, y, y + 1) thus tells whether row y has ink.
    static int inkRows(const QImage &img, int fromY, int toY)
    {
        int rows = 0;
        for (int y = qMax(0, fromY); y < qMin(img.height(), toY); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 200) {
                    ++rows;
                    break;
                }
        return rows;
    }

private slots:
    // Each length is 36 points, or 12 + 24 for the pair of spaces, and must come out as 360 device
    // pixels, ten per point.
    void lengthsComeOutAsWritten_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<double>("expectedDevice");
        // 36 points are 360 device pixels, whether Qt scales the length or not.
        QTest::newRow("top margin (scaled by Qt)") << QStringLiteral("top") << 360.0;
        QTest::newRow("bottom margin (scaled)") << QStringLiteral("bottom") << 360.0;
        QTest::newRow("space after and before add up") << QStringLiteral("both") << 360.0;
        QTest::newRow("fixed line height (scaled)") << QStringLiteral("fixed") << 360.0;
        QTest::newRow("tab stop (scaled)") << QStringLiteral("tab") << 360.0;
        QTest::newRow("left margin (not scaled)") << QStringLiteral("left") << 360.0;
        QTest::newRow("first-line indent (not scaled)") << QStringLiteral("indent") << 360.0;
        QTest::newRow("picture width, twips") << QStringLiteral("picture") << 360.0;
    }
    void lengthsComeOutAsWritten()
    {
        QFETCH(QString, what);
        QFETCH(double, expectedDevice);
        RichTextDocument doc;
        QTextCursor &c = doc.cursor();
        QTextBlockFormat f;
        if (what == QLatin1String("bottom"))
            f.setBottomMargin(36);
        if (what == QLatin1String("both"))
            f.setBottomMargin(12);
        if (what == QLatin1String("fixed"))
            f.setLineHeight(36, QTextBlockFormat::FixedHeight);
        if (what == QLatin1String("tab"))
            f.setTabPositions({QTextOption::Tab(36, QTextOption::LeftTab)});
        if (what == QLatin1String("left"))
            f.setLeftMargin(36);
        if (what == QLatin1String("indent"))
            f.setTextIndent(36);
        // Margins, line height, tabs and indent go on the first block; top margins go on the
        // second block below.
        c.setBlockFormat(f);
        if (what == QLatin1String("picture")) {
            QTextImageFormat img;
            img.setName(QStringLiteral("none"));
            // 720 twips are 36 points; no resource is added under "none", so only the twip
            // properties size the picture.
            img.setProperty(PictureWidthTwipsProperty, 720);
            img.setProperty(PictureHeightTwipsProperty, 100);
            c.insertImage(img);
        } else {
            c.insertText(QStringLiteral("\tx"), Samples::font(12));
        }
        QTextBlockFormat second;
        if (what == QLatin1String("top"))
            second.setTopMargin(36);
        if (what == QLatin1String("both"))
            second.setTopMargin(24);
        c.insertBlock(second);
        c.insertText(QStringLiteral("y"), Samples::font(12));

        // Measured in the layout document of the page layout, the one Qt lays out.
        const QTextDocument *laid = doc.pages().layoutDocument();
        QAbstractTextDocumentLayout *dl = laid->documentLayout();
        const QTextBlock first = laid->firstBlock();
        const QRectF r1 = dl->blockBoundingRect(first);
        const QRectF r2 = dl->blockBoundingRect(first.next());
        const QTextLine line = first.layout()->lineAt(0);
        double measured = 0;
        // Spacing cases: the gap between the foot of the first block's line and the top of the
        // second block, where space after and space before add up.
        if (what == QLatin1String("top") || what == QLatin1String("bottom") || what == QLatin1String("both"))
            measured = r2.top() - (r1.top() + line.height());
        else if (what == QLatin1String("fixed"))
            measured = r2.top() - r1.top();
        else if (what == QLatin1String("tab"))
            measured = line.cursorToX(1);
        else if (what == QLatin1String("left") || what == QLatin1String("indent"))
            measured = r1.left() + line.x();
        else
            measured = line.naturalTextWidth();
        // Within one device pixel.
        QVERIFY2(qAbs(measured - expectedDevice) < 1.0, qPrintable(QString::number(measured)));
    }

    // Recipe letters: C a chapter title, t a text paragraph, e an empty one, F 32 lines that fill
    // a page, and B, anything else, a page break. "C t" gives one page because a break before the
    // first paragraph makes no blank page; "t B" likewise at the end.
    void pageBreaks_data()
    {
        QTest::addColumn<QString>("recipe");
        QTest::addColumn<int>("pages");
        QTest::newRow("page break before the first paragraph") << QStringLiteral("C t") << 1;
        QTest::newRow("explicit break at the end") << QStringLiteral("t B") << 1;
        QTest::newRow("break then empty paragraphs") << QStringLiteral("t B e e") << 1;
        QTest::newRow("explicit break then a chapter") << QStringLiteral("t B C t") << 2;
        QTest::newRow("two chapters") << QStringLiteral("C t C t") << 2;
        QTest::newRow("break between texts") << QStringLiteral("t B t B t") << 3;
        // F fills a page to its foot: empty paragraphs past it before a
        // chapter or at the end make no blank page, text still goes on.
        QTest::newRow("full page, empty paragraph, chapter") << QStringLiteral("F e C t") << 2;
        QTest::newRow("full page, empty paragraphs at the end") << QStringLiteral("F e e") << 1;
        QTest::newRow("full page, empty paragraph, text") << QStringLiteral("F e t") << 2;
        QTest::newRow("full page, text, chapter") << QStringLiteral("F t C t") << 3;
    }
    void pageBreaks()
    {
        QFETCH(QString, recipe);
        QFETCH(int, pages);
        RichTextDocument doc;
        Samples::prepare(doc);
        for (const QString &step : recipe.split(QLatin1Char(' '))) {
            if (step == QLatin1String("C"))
                Samples::para(doc, QStringLiteral("ChapterTitleSingleLine"), QStringLiteral("Kapitel"));
            else if (step == QLatin1String("t"))
                Samples::para(doc, QStringLiteral("Paragraph"), QStringLiteral("Text"));
            else if (step == QLatin1String("e"))
                Samples::para(doc, QStringLiteral("Paragraph"), QString());
            else if (step == QLatin1String("F")) {
                doc.setParagraphStyle(QStringLiteral("Paragraph"));
                Samples::lines(doc, 32);
            }
            else
                doc.insertPageBreak();
        }
        QCOMPARE(doc.pageCount(), pages);
        // The document itself keeps its breaks; only the layout drops them.
        QCOMPARE(doc.plainText().count(QStringLiteral("Kapitel")), recipe.count(QLatin1Char('C')));
    }

    void splittingTheParagraphBeforeABreakKeepsTheBreakAfterIt()
    {
        RichTextDocument doc;
        Samples::prepare(doc);
        Samples::para(doc, QStringLiteral("Paragraph"), QStringLiteral("Titelei"));
        doc.insertPageBreak();
        Samples::para(doc, QStringLiteral("Question"), QStringLiteral("Einleitung"));
        // Position 3 lies inside "Titelei", after "Tit", so the new paragraph end splits it there.
        doc.setSelStart(3);
        doc.setSelectedText(QStringLiteral("\r\n"));
        QVERIFY(doc.setParagraphStyle(QStringLiteral("Question")));
        // The break stays after both halves: "elei" remains on page 1 and "Einleitung" opens page
        // 2.
        QCOMPARE(doc.pageCount(), 2);
        QCOMPARE(doc.pageOfPosition(doc.plainText().indexOf(QStringLiteral("elei"))), 1);
        QCOMPARE(doc.pageOfPosition(doc.plainText().indexOf(QStringLiteral("Einleitung"))), 2);
    }

    void keepWithNextMovesHeadingToTheNextPage_data()
    {
        QTest::addColumn<int>("linesBefore");
        QTest::addColumn<int>("headings");
        QTest::addColumn<QString>("headingStyle");
        QTest::addColumn<int>("headingPage");
        QTest::addColumn<int>("moves");
        // A page holds 32 lines of these styles.
        QTest::newRow("heading last on the page") << 31 << 1 << QStringLiteral("Question") << 2 << 1;
        QTest::newRow("two headings at the foot") << 30 << 2 << QStringLiteral("Question") << 2 << 1;
        QTest::newRow("heading with room for its text") << 30 << 1 << QStringLiteral("Question") << 1 << 0;
        QTest::newRow("ordinary paragraph stays") << 31 << 1 << QStringLiteral("Paragraph") << 1 << 0;
    }
    void keepWithNextMovesHeadingToTheNextPage()
    {
        QFETCH(int, linesBefore);
        QFETCH(int, headings);
        QFETCH(QString, headingStyle);
        QFETCH(int, headingPage);
        QFETCH(int, moves);
        RichTextDocument doc;
        Samples::prepare(doc);
        Samples::lines(doc, linesBefore);
        // The caret before the first heading is the heading's position, asked for below.
        const int headingAt = doc.selStart();
        for (int i = 0; i < headings; ++i)
            Samples::para(doc, headingStyle, QStringLiteral("Überschrift"));
        doc.setParagraphStyle(QStringLiteral("Paragraph"));
        Samples::lines(doc, 3, QStringLiteral("Antwort"));
        QCOMPARE(doc.pageOfPosition(headingAt), headingPage);
        QCOMPARE(doc.pages().movedBreaks(), moves);
        // The three answer lines always reach page 2.
        QCOMPARE(doc.pageCount(), 2);
    }

    void widowsOrphansAndKeepTogether_data()
    {
        QTest::addColumn<int>("linesBefore");
        QTest::addColumn<bool>("heading");
        QTest::addColumn<int>("paragraphLines");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<int>("onFirstPage"); // lines of the paragraph on page 1
        QTest::addColumn<int>("headingPage");
        // A page holds 32 lines; the paragraph's lines are line breaks.
        QTest::newRow("one line would stay at the foot: moves whole") << 31 << false << 5 << "widow" << 0 << 0;
        QTest::newRow("one line would go on: takes a second along") << 28 << false << 5 << "widow" << 3 << 0;
        QTest::newRow("two and two: breaks where the page ends") << 29 << false << 5 << "widow" << 3 << 0;
        QTest::newRow("three lines, two fit: move whole") << 30 << false << 3 << "widow" << 0 << 0;
        QTest::newRow("two lines, one fits: move whole") << 31 << false << 2 << "widow" << 0 << 0;
        QTest::newRow("no widow control: one line at the foot") << 31 << false << 5 << "off" << 1 << 0;
        QTest::newRow("no widow control: one line on the next page") << 28 << false << 5 << "off" << 4 << 0;
        QTest::newRow("kept together") << 28 << false << 5 << "keep" << 0 << 0;
        QTest::newRow("heading with two lines of its answer stays") << 29 << true << 5 << "widow" << 2 << 1;
        QTest::newRow("heading with one line of its answer moves") << 30 << true << 5 << "widow" << 0 << 2;
    }
    void widowsOrphansAndKeepTogether()
    {
        QFETCH(int, linesBefore);
        QFETCH(bool, heading);
        QFETCH(int, paragraphLines);
        QFETCH(QString, rule);
        QFETCH(int, onFirstPage);
        QFETCH(int, headingPage);
        RichTextDocument doc;
        Samples::prepare(doc);
        Samples::lines(doc, linesBefore);
        // headingAt is the caret before the heading, or the paragraph's start when there is none.
        const int headingAt = doc.selStart();
        if (heading)
            Samples::para(doc, QStringLiteral("Question"), QStringLiteral("Frage"));
        doc.setParagraphStyle(QStringLiteral("Paragraph"));
        QTextBlockFormat rules;
        // "keep" sets KeepTogether true, "widow" sets WidowControl true and "off" sets
        // WidowControl false.
        rules.setProperty(rule == QLatin1String("keep") ? KeepTogetherProperty : WidowControlProperty, rule != QLatin1String("off"));
        doc.cursor().mergeBlockFormat(rules);
        QList<int> starts;
        for (int i = 0; i < paragraphLines; ++i) {
            starts << doc.selStart();
            // Every line but the last ends with \v, a line break, so all lines belong to one
            // paragraph; starts records where each begins.
            doc.setSelectedText(QStringLiteral("Antwort %1%2").arg(i + 1).arg(i + 1 < paragraphLines ? QStringLiteral("\v") : QString()));
        }
        int first = 0;
        for (int start : starts)
            first += doc.pageOfPosition(start) == 1;
        QCOMPARE(first, onFirstPage);
        QCOMPARE(doc.pageOfPosition(starts.last()), 2);
        if (heading)
            QCOMPARE(doc.pageOfPosition(headingAt), headingPage);
        // A break moves exactly when page 1 ends short of 32 lines: 28 before and 3 lines give 31.
        // The bool heading counts as one line.
        QCOMPARE(doc.pages().movedBreaks() > 0, first + linesBefore + heading < 32);
    }

    void queriesOnAPageWhoseTopLineMoved()
    {
        // Lines 4 and 5 of the paragraph start page 2; page 1 ends a line early.
        RichTextDocument doc;
        Samples::prepare(doc);
        Samples::lines(doc, 28);
        QTextBlockFormat widow;
        widow.setProperty(WidowControlProperty, true);
        doc.cursor().mergeBlockFormat(widow);
        const int paragraph = doc.selStart();
        doc.setSelectedText(QStringLiteral("Antwort 1\vAntwort 2\vAntwort 3\vAntwort 4\vAntwort 5"));
        const int fourth = int(doc.plainText().indexOf(QStringLiteral("Antwort 4")));
        const PageLayout &pages = doc.pages();
        QCOMPARE(pages.pageOfPosition(fourth - 1), 1);
        QCOMPARE(pages.pageOfPosition(fourth), 2);
        // Column 3 of "Antwort 4", page 2's first line.
        const PageLayout::Place place = pages.placeOf(fourth + 3);
        QCOMPARE(place.page, 2);
        QCOMPARE(place.line, 1);
        QCOMPARE(place.column, 3);
        QCOMPARE(pages.placeOf(paragraph).line, 29);
        QCOMPARE(pages.positionOf(2, 1, 0), fourth);
        // "Antwort 4" is nine characters and its line break one more, so page 2's second line
        // starts ten positions later.
        QCOMPARE(pages.positionOf(2, 2, 0), fourth + 10);
        // Page 1 holds only 31 lines, so asking for a 32nd gives -1.
        QCOMPARE(pages.positionOf(1, 32, 0), -1);
        const PageSetup s = doc.pageSetup();
        // Page tops in the view's stack of pages; a line is 400 twips high, so the fourth line
        // must start within the first line box below the top margin.
        const double top = PageLayout::pageTopInStackTwips(s, 1) + s.marginTop;
        QVERIFY2(pages.lineTopInStackTwips(fourth) >= top && pages.lineTopInStackTwips(fourth) < top + 400,
                 qPrintable(QString::number(pages.lineTopInStackTwips(fourth))));
        // Drawn where the queries say: page 1's last line room stays empty
        // (the one-column layout holds line 4 there), page 2 starts at once.
        const int slot = (s.marginTop + 31 * 400) / 20;
        QCOMPARE(inkRows(render(doc, 0), slot, slot + 20), 0);
        QVERIFY(inkRows(render(doc, 1), s.marginTop / 20, s.marginTop / 20 + 20) > 3);
        QVERIFY(inkRows(render(doc, 0), slot - 20, slot) > 3);
    }

    // 24 points before, 480 twips: kept at the top of a page that a page break started, dropped at
    // a page reached because the one before filled up.
    void spaceBeforeAtAPageTop_data()
    {
        QTest::addColumn<bool>("forced");
        QTest::addColumn<int>("space"); // twips above the line on page 2
        QTest::newRow("after a page break: kept") << true << 480;
        QTest::newRow("after a natural break: gone") << false << 0;
    }
    void spaceBeforeAtAPageTop()
    {
        QFETCH(bool, forced);
        QFETCH(int, space);
        RichTextDocument doc;
        Samples::prepare(doc);
        // 3 lines and a forced break, or 32 lines filling page 1: either way "Oben" is first on
        // page 2.
        Samples::lines(doc, forced ? 3 : 32);
        if (forced)
            doc.insertPageBreak();
        QTextBlockFormat before;
        before.setTopMargin(24);
        doc.cursor().mergeBlockFormat(before);
        const int at = doc.selStart();
        doc.setSelectedText(QStringLiteral("Oben"));
        QCOMPARE(doc.pageOfPosition(at), 2);
        // Where a line without space before would be drawn, as on page 1.
        const PageSetup s = doc.pageSetup();
        // The first line's distance from its page top gives the offset of a line without space
        // before, so the difference is the space alone, within 2 twips.
        const double plain = doc.pages().lineTopInStackTwips(0) - PageLayout::pageTopInStackTwips(s, 0);
        const double measured = doc.pages().lineTopInStackTwips(at) - PageLayout::pageTopInStackTwips(s, 1);
        QVERIFY2(qAbs(measured - plain - space) < 2, qPrintable(QString::number(measured - plain)));
    }

    // Each block is taller than a page, so it must break anyway, and the three pages must hold
    // every line exactly once.
    void tallerThanAPageBreaksAndLosesNothing_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("pages");
        QTest::newRow("paragraph kept together") << QStringLiteral("keep") << 3;
        QTest::newRow("chain of keep-with-next paragraphs") << QStringLiteral("chain") << 3;
        QTest::newRow("picture") << QStringLiteral("picture") << 3;
        QTest::newRow("picture after a page break") << QStringLiteral("break picture") << 3;
    }
    void tallerThanAPageBreaksAndLosesNothing()
    {
        QFETCH(QString, what);
        QFETCH(int, pages);
        RichTextDocument doc;
        Samples::prepare(doc);
        Samples::lines(doc, 10);
        // Samples::lines leaves the caret in an empty paragraph after its lines, where "Ende"
        // later goes as one more line.
        int expectedLines = 10;
        if (what == QLatin1String("keep")) {
            QTextBlockFormat keep;
            // Kept together and under widow control, 40 lines still cannot fit on a page of 32.
            keep.setProperty(KeepTogetherProperty, true);
            keep.setProperty(WidowControlProperty, true);
            doc.cursor().mergeBlockFormat(keep);
            QStringList lines;
            for (int i = 1; i <= 40; ++i)
                lines << QStringLiteral("Lang %1").arg(i);
            doc.setSelectedText(lines.join(QStringLiteral("\v")) + QStringLiteral("\r\n"));
            expectedLines += 40;
        } else if (what == QLatin1String("chain")) {
            // Question paragraphs keep with the next one, so 40 of them make one chain longer than
            // a page.
            doc.setParagraphStyle(QStringLiteral("Question"));
            Samples::lines(doc, 40, QStringLiteral("Kette"));
            doc.setParagraphStyle(QStringLiteral("Paragraph"));
            expectedLines += 40;
        } else {
            // 18000 twips high, the text area 12960.
            if (what.startsWith(QLatin1String("break")))
                doc.insertPageBreak();
            doc.setParagraphStyle(QStringLiteral("Image"));
            // 1200 px at 15 twips each are 18000 twips.
            QVERIFY(doc.insertPicture(Samples::writePhoto(m_dir.filePath(QStringLiteral("hoch.jpg")), 300, 1200)));
            // The paragraph end after the picture; the picture counts as one line.
            doc.setSelectedText(QStringLiteral("\r\n"));
            expectedLines += 1;
        }
        doc.setParagraphStyle(QStringLiteral("Paragraph"));
        doc.setSelectedText(QStringLiteral("Ende"));
        expectedLines += 1;
        QCOMPARE(doc.pageCount(), pages);
        // Every line on exactly one page, in order.
        int listed = 0;
        int previous = -1;
        for (int page = 1; page <= doc.pageCount(); ++page) {
            int lines = 0;
            for (int pos; (pos = doc.pages().positionOf(page, lines + 1, 0)) >= 0; ++lines) {
                QVERIFY(pos > previous);
                previous = pos;
            }
            QVERIFY2(lines > 0, qPrintable(QString::number(page)));
            listed += lines;
        }
        QCOMPARE(listed, expectedLines);
        // "Ende" ends up on the last page.
        QCOMPARE(doc.pageOfPosition(int(doc.plainText().indexOf(QStringLiteral("Ende")))), pages);
    }

    // 40 lines: 32 on page 1, so page 2 starts with "Zeile 33" and holds eight lines and the empty
    // paragraph.
    void caretAsPageLineColumn()
    {
        RichTextDocument doc;
        Samples::prepare(doc);
        Samples::lines(doc, 40);
        QCOMPARE(doc.pageCount(), 2);
        QVERIFY(doc.setCaretPlace(2, 1, 0));
        QCOMPARE(doc.selectedText(), QString());
        doc.setSelLength(8);
        // Eight characters from the start of page 2's first line are "Zeile 33".
        QCOMPARE(doc.selectedText(), QStringLiteral("Zeile 33"));
        doc.setSelStart(doc.selStart() + 3);
        QCOMPARE(doc.caretPage(), 2);
        QCOMPARE(doc.caretLine(), 1);
        QCOMPARE(doc.caretColumn(), 3);
        const PageSetup s = doc.pageSetup();
        // Within the first line box of page 2 in the view's stack of pages.
        const double pageTop = PageLayout::pageTopInStackTwips(s, 1) + s.marginTop;
        QVERIFY2(doc.caretLineTop() >= pageTop && doc.caretLineTop() < pageTop + 400, qPrintable(QString::number(doc.caretLineTop())));
        QVERIFY(doc.setCaretPlace(2, 8, 99)); // column past the end: the line's end
        // "Zeile 40" is eight characters, so column 99 is clamped to its end.
        QCOMPARE(doc.selStart(), doc.plainText().indexOf(QStringLiteral("Zeile 40")) + 8);
        QVERIFY(doc.setCaretPlace(2, 9, 0)); // the empty paragraph after the last line
        QVERIFY(!doc.setCaretPlace(2, 10, 0));
        QVERIFY(!doc.setCaretPlace(3, 1, 0));
        QVERIFY(!doc.lastError().isEmpty());
        QCOMPARE(doc.pageOfPosition(0), 1);
        // A position past the end gives the last page.
        QCOMPARE(doc.pageOfPosition(1 << 20), 2);
    }

    void emptyAndFreshDocumentsAnswerSafely()
    {
        // Asking for lines before any layout ran must neither crash nor guess.
        RichTextDocument doc;
        QCOMPARE(doc.pageCount(), 1);
        QCOMPARE(doc.caretPage(), 1);
        QCOMPARE(doc.caretLine(), 1);
        QCOMPARE(doc.caretColumn(), 0);
        // A negative position gives page 1.
        QCOMPARE(doc.pageOfPosition(-5), 1);
        QVERIFY(doc.setCaretPlace(1, 1, 0));
        doc.setSelectedText(QStringLiteral("neu"));
        // The layout is redone after the edit, so the caret stands at column 3 after "neu".
        QCOMPARE(doc.caretColumn(), 3); // the layout follows the change
    }

    void textHeightAtAWidth()
    {
        RichTextDocument doc;
        Samples::prepare(doc);
        Samples::lines(doc, 3);
        // Three lines of 20 points and the empty paragraph after them.
        QCOMPARE(doc.textHeight(9000), 4 * 400);
        // 200 characters as 40 words of "xxxx " wrap into more lines at 3000 twips than at 9000,
        // so the text grows taller.
        doc.setSelectedText(QString(200, QLatin1Char('x')).replace(QLatin1String("xxxxx"), QLatin1String("xxxx ")));
        QVERIFY(doc.textHeight(3000) > doc.textHeight(9000));
    }

    // A picture that does not fit the two lines left on page 1 goes to page 2 and is decoded only
    // when page 2 is drawn.
    void pictureOnTheNextPageIsNotDrawnOnThisOne()
    {
        RichTextDocument doc;
        Samples::prepare(doc);
        Samples::lines(doc, 30);
        doc.setParagraphStyle(QStringLiteral("Image"));
        // 400 × 300 px at 15 twips a pixel are 6000 × 4500 twips, far more than the 800 twips of
        // the two lines left after 30.
        QVERIFY(doc.insertPicture(Samples::writePhoto(m_dir.filePath(QStringLiteral("f.jpg")), 400, 300)));
        QCOMPARE(doc.pageCount(), 2);
        // selStart - 1 is the picture character, just before the caret.
        QCOMPARE(doc.pageOfPosition(doc.selStart() - 1), 2);
        const int before = PictureHandler::decodeCount();
        const QImage first = render(doc, 0);
        // Drawing page 1 decodes no picture.
        QCOMPARE(PictureHandler::decodeCount(), before);
        // Nothing between the last line and the foot of the page.
        const PageSetup s = doc.pageSetup();
        const int lastLineFoot = (s.marginTop + 30 * 400) / 20;
        QCOMPARE(inkRows(first, lastLineFoot + 2, s.paperHeight / 20), 0);
        const QImage second = render(doc, 1);
        // Drawing page 2 decodes it once.
        QCOMPARE(PictureHandler::decodeCount(), before + 1);
        // The picture starts 200 twips below the margin, its space above, and is 300 × 15 = 4500
        // twips high; more than 100 pixel rows in that band must show ink.
        QVERIFY(inkRows(second, (s.marginTop + 200) / 20, (s.marginTop + 200 + 300 * 15) / 20) > 100);
    }

    void footerWithPageNumberOnEveryPage()
    {
        RichTextDocument doc;
        Samples::prepare(doc);
        // 70 lines fill 32 + 32 and leave six for page 3.
        Samples::lines(doc, 70);
        doc.addFooter();
        QVERIFY(doc.insertFooterPageNumber());
        QVERIFY(doc.setFooterParagraphStyle(QStringLiteral("Footer")));
        QCOMPARE(doc.pageCount(), 3);
        const PageSetup s = doc.pageSetup();
        // The first pixel row below the bottom margin, where the footer is drawn.
        const int footTop = (s.paperHeight - s.marginBottom) / 20 + 1;
        QImage footers[3];
        for (int i = 0; i < 3; ++i) {
            const QImage page = render(doc, i);
            QVERIFY2(inkRows(page, footTop, s.paperHeight / 20) > 3, qPrintable(QString::number(i)));
            footers[i] = page.copy(0, footTop, page.width(), page.height() - footTop);
        }
        // Each footer shows its own page number, so neighbouring footers differ.
        QVERIFY(footers[0] != footers[1]);
        QVERIFY(footers[1] != footers[2]);
        // Centred by its style: ink only around the middle of the page.
        const QImage &f = footers[0];
        for (int y = 0; y < f.height(); ++y) {
            // The column at a quarter of the paper's width stays white through the whole footer
            // strip.
            QCOMPARE(qGray(f.pixel(s.paperWidth / 20 / 4, y)), 255);
        }
    }

    void footerDistanceFromTheLayout()
    {
        // The footer's foot stands as far above the paper's edge as the
        // layout file says (\footery), not at a fixed distance.
        const auto lowestInk = [](int distance) {
            RichTextDocument doc;
            Samples::prepare(doc);
            Samples::lines(doc, 3);
            PageSetup s = doc.pageSetup();
            s.footerDistance = distance;
            doc.setPageSetup(s);
            doc.addFooter();
            doc.insertFooterPageNumber();
            doc.setFooterParagraphStyle(QStringLiteral("Footer"));
            const QImage page = render(doc, 0);
            // Scans upward from the page's foot for the lowest row with ink.
            for (int y = page.height() - 1; y >= 0; --y)
                if (inkRows(page, y, y + 1))
                    return y;
            return -1;
        };
        // The default paper height in pixels at 72 dpi.
        const int paperFoot = PageSetup().paperHeight / 20;
        const int at720 = lowestInk(720);
        const int at1440 = lowestInk(1440);
        // 720 twips are 36 points, 36 pixels: the lowest ink lies within 6 pixels above that line.
        // Doubling the distance to 1440 twips lifts it by another 36 pixels, within one.
        QVERIFY2(at720 < paperFoot - 36 && at720 > paperFoot - 36 - 6, qPrintable(QString::number(at720)));
        QVERIFY2(qAbs(at720 - at1440 - 36) <= 1, qPrintable(QStringLiteral("%1 %2").arg(at720).arg(at1440)));
    }

    void footerFromTheMarkedPage_data()
    {
        QTest::addColumn<int>("markedLine"); // 0: no paragraph is marked
        QTest::addColumn<int>("firstFooterPage");
        QTest::newRow("none marked: every page") << 0 << 1;
        QTest::newRow("marked on page 2") << 40 << 2;
        QTest::newRow("marked on page 3") << 65 << 3;
    }
    void footerFromTheMarkedPage()
    {
        QFETCH(int, markedLine);
        QFETCH(int, firstFooterPage);
        RichTextDocument doc;
        Samples::prepare(doc);
        Samples::lines(doc, 70);
        doc.addFooter();
        QVERIFY(doc.insertFooterPageNumber());
        QVERIFY(doc.setFooterParagraphStyle(QStringLiteral("Footer")));
        if (markedLine > 0) {
            // The search includes the line end, so it finds the whole "Zeile N" line and not a
            // longer number starting with the same digits.
            doc.setSelStart(int(doc.plainText().indexOf(QStringLiteral("Zeile %1\n").arg(markedLine))));
            QTextBlockFormat starts;
            starts.setProperty(FooterStartsProperty, true);
            // Marks the paragraph holding the caret.
            doc.cursor().mergeBlockFormat(starts);
        }
        QCOMPARE(doc.pageCount(), 3);
        // firstFooterPage is the page of the marked paragraph, or 1 when none is marked.
        QCOMPARE(doc.pages().firstFooterPage(), firstFooterPage);
        const PageSetup s = doc.pageSetup();
        const int footTop = (s.paperHeight - s.marginBottom) / 20 + 1;
        for (int i = 0; i < 3; ++i) {
            const bool shown = inkRows(render(doc, i), footTop, s.paperHeight / 20) > 3;
            // Footers show from that page on and not before it.
            QVERIFY2(shown == (i + 1 >= firstFooterPage), qPrintable(QString::number(i)));
        }
    }
};

QTEST_MAIN(TestRichTextLayout)
#include "tst_richtextlayout.moc"
