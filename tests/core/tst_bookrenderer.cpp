// The book renderer: which paragraphs a book becomes and in which named
// style, the photo rules, the bookmark page, the progress line, the
// temporary file, and the PDF a print service receives.

#include "PdfCheck.h"
#include "TestSupport.h"

#include "core/base/FontSubstitutes.h"
#include "core/base/Globals.h"
#include "core/book/TextCoder.h"
#include "core/book/cBook.h"
#include "core/language/Hyphenator.h"
#include "core/render/BookFonts.h"
#include "core/render/BookRenderer.h"
#include "core/render/MeasuredWord.h"
#include "core/render/RenderedBook.h"
#include "core/richtext/LayoutUnits.h"
#include "core/richtext/PageLayout.h"
#include "core/richtext/RichTextDocument.h"
#include "core/rtf/RtfReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using RichText::RichTextDocument;

namespace {

// One question as the slots write it into content.xml. The constructor takes its fields in the
// order the braced rows list them, and style defaults to 1.
struct Entry {
    Entry(QString chapterTitle = {}, QString chapterInfo = {}, int style = 1, QString title = {}, QString answer = {},
          QString image = {})
        : chapterTitle(std::move(chapterTitle)), chapterInfo(std::move(chapterInfo)), style(style), title(std::move(title)),
          answer(std::move(answer)), image(std::move(image))
    {
    }
    QString chapterTitle;
    QString chapterInfo;
    int style;
    QString title;
    QString answer;
    QString image;
};

}
// The macro has to stand at global scope, so the anonymous namespace is closed around it; with it,
// QList<Entry> can serve as a QTest data column.
Q_DECLARE_METATYPE(Entry)

namespace {

// A paragraph of the rendered body as "Style|text".
using Paragraphs = QStringList;

// Builds a whole content.xml with book style 1, the name Else and empty cover fields. Each entry
// always gets a style, title, answer and image element, while chapter title and chapter info
// appear only when non-empty. Text goes through TextCoder::Encode, the encoder the program itself
// uses for these elements.
QByteArray contentXml(const QList<Entry> &entries)
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<book>\n  <style>1</style>\n"
                                 "  <name>Else</name>\n  <coverimage></coverimage>\n  <covername></covername>\n  <content>\n");
    // Empty title, answer and image elements are still written; empty chapter fields are left out
    // altogether.
    auto tag = [&](const char *name, const QString &text) {
        if (!text.isEmpty() || qstrcmp(name, "title") == 0 || qstrcmp(name, "answer") == 0 || qstrcmp(name, "image") == 0)
            xml += QStringLiteral("      <%1>%2</%1>\n").arg(QLatin1String(name), TextCoder::Encode(text));
    };
    for (const Entry &e : entries) {
        xml += QStringLiteral("    <question>\n");
        tag("chaptertitle", e.chapterTitle);
        tag("chapterinfo", e.chapterInfo);
        xml += QStringLiteral("      <style>%1</style>\n").arg(e.style);
        tag("title", e.title);
        tag("answer", e.answer);
        tag("image", e.image);
        xml += QStringLiteral("    </question>\n");
    }
    xml += QStringLiteral("  </content>\n</book>\n");
    return xml.toUtf8();
}

// Saves a brown picture with coloured dots on every seventh row and fifth column, so it is not one
// flat colour. QVERIFY here returns only from this helper.
void writePicture(const QString &path, int width, int height, const char *format)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(120, 90, 60));
    for (int y = 0; y < height; y += 7)
        for (int x = 0; x < width; x += 5)
            image.setPixel(x, y, qRgb((x * 13) & 255, (y * 7) & 255, (x + y) & 255));
    QVERIFY(image.save(path, format));
}

// Each paragraph reads "word n: " followed by the same phrase twelve times, and the paragraphs are
// joined with LF. For example, longAnswer(25) ends with a line that starts "Erinnerung 25:".
QString longAnswer(int paragraphs, const QString &word = QStringLiteral("Erinnerung"))
{
    QStringList lines;
    for (int i = 0; i < paragraphs; ++i)
        lines << QStringLiteral("%1 %2: ").arg(word).arg(i + 1) + QString(QStringLiteral("und dann war da noch ")).repeated(12);
    return lines.join(QLatin1Char('\n'));
}

}

class TestBookRenderer : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    // Owned by the test object: each makeBook deletes the previous folder, and cleanupTestCase
    // deletes the last one.
    QTemporaryDir *m_book = nullptr;

    // A new book folder with the small layout files and the given entries,
    // opened as the main window opens it.
    bool makeBook(const QList<Entry> &entries, cBook &book, const QString &layout = QStringLiteral("render/layout"))
    {
        // Deleting the QTemporaryDir removes the previous book's folder before a new one is made.
        delete m_book;
        m_book = new QTemporaryDir;
        const QString dir = m_book->path() + QLatin1Char('/');
        // An absolute layout path is used as given; any other path is taken relative to the
        // fixtures.
        const QDir source(layout.startsWith(QLatin1Char('/')) ? layout : TestSupport::fixturePath(layout));
        for (const QString &name : {QStringLiteral("template.rtf"), QStringLiteral("titelei.rtf"), QStringLiteral("intro.rtf")})
            if (!QFile::copy(source.filePath(name), dir + name))
                return false;
        QFile f(dir + QStringLiteral("content.xml"));
        // Only a write error is caught here; a short write is not checked.
        if (!f.open(QIODevice::WriteOnly) || f.write(contentXml(entries)) < 0)
            return false;
        f.close();
        // The global is set before BookOpen, just as the main window sets it for a book it opens.
        Global::BookPath = dir;
        return book.BookOpen(Global::BookPath) == 1;
    }

    // Resolves a name inside the current book folder; makeBook must have run first.
    QString bookFile(const QString &name) const { return m_book->path() + QLatin1Char('/') + name; }

    // The small layout in dir, with changes to its files: pairs of what to
    // replace and by what, per file name.
    static bool layoutWith(const QTemporaryDir &dir, const QHash<QString, QList<QPair<QByteArray, QByteArray>>> &changes)
    {
        // All three layout files are written out, unchanged unless changes names them.
        for (const QString &name : {QStringLiteral("template.rtf"), QStringLiteral("titelei.rtf"), QStringLiteral("intro.rtf")}) {
            QFile in(TestSupport::fixturePath(QStringLiteral("render/layout/") + name));
            if (!in.open(QIODevice::ReadOnly))
                return false;
            QByteArray rtf = in.readAll();
            for (const auto &[from, to] : changes.value(name)) {
                // An empty "from" replaces the whole file, and a "from" that is not found fails
                // the helper, so no change is ever silently skipped.
                if (from.isEmpty())
                    rtf = to; // the whole file
                else if (rtf.contains(from))
                    rtf.replace(from, to);
                else
                    return false;
            }
            QFile out(dir.filePath(name));
            if (!out.open(QIODevice::WriteOnly) || out.write(rtf) != rtf.size())
                return false;
        }
        return true;
    }
    // The small layout as the program's layouts set running text: automatic
    // hyphenation in the document, none in the questions.
    static bool hyphenatingLayout(const QTemporaryDir &dir)
    {
        // Inserts \hyphauto1 before \paperw and \hyphpar0 into style s5.
        return layoutWith(dir, {{QStringLiteral("template.rtf"),
                                 {{"\\paperw", "\\hyphauto1\\paperw"}, {"{\\s5\\ql\\keepn", "{\\s5\\ql\\hyphpar0\\keepn"}}}});
    }

    // The paragraphs after the introduction, without the empty one that
    // holds the caret at the very end.
    static Paragraphs body(const RichTextDocument &doc)
    {
        // Skips every block up to and including the one that starts with "Einleitung", leaving out
        // the title pages and the introduction. Each remaining block becomes "style name|text",
        // and the object character of a placed picture is shown as "[Bild]".
        Paragraphs out;
        bool inBody = false;
        for (QTextBlock b = doc.document()->begin(); b.isValid(); b = b.next()) {
            if (!inBody) {
                inBody = b.text().startsWith(QStringLiteral("Einleitung"));
                continue;
            }
            // Only an empty last block is dropped; a last block with text is kept.
            if (b == doc.document()->lastBlock() && b.text().isEmpty())
                break;
            const QString style = b.blockFormat().property(RichText::StyleNameProperty).toString();
            QString text = b.text();
            text.replace(QChar::ObjectReplacementCharacter, QStringLiteral("[Bild]"));
            out << style + QLatin1Char('|') + text;
        }
        return out;
    }

    static int pageOfText(const RichTextDocument &doc, const QString &text)
    {
        // Uses the first occurrence in the raw text and returns -1 when the text is absent; pages
        // count from 1.
        const int pos = doc.document()->toRawText().indexOf(text);
        return pos < 0 ? -1 : doc.pageOfPosition(pos);
    }

    static QString run(const QString &tool, const QStringList &args)
    {
        QProcess p;
        p.start(tool, args);
        // On a timeout or a non-zero exit, the result is "FAILED: " plus stderr, so the checks
        // that search the output fail and print it.
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return QStringLiteral("FAILED: ") + QString::fromLocal8Bit(p.readAllStandardError());
        return QString::fromUtf8(p.readAllStandardOutput());
    }

private slots:
    void initTestCase()
    {
        // Runs once: the home is isolated and the font substitutes are installed for every slot.
        TestSupport::isolateHome(m_home);
        FontSubstitutes::install();
    }
    void cleanupTestCase() { delete m_book; }

    // No entry has an answer, so the body is empty, but the layout's title pages and introduction
    // are still set.
    void bookWithoutAnswers()
    {
        cBook book;
        QVERIFY(makeBook({{QStringLiteral("Kindheit"), QStringLiteral("Über die ersten Jahre."), 1, QStringLiteral("Wo bist du geboren?")},
                          {{}, {}, 2, QStringLiteral("1950\nDas Jahr")}},
                         book));
        RichTextDocument doc;
        BookRenderer renderer(&doc);
        int pages = -1;
        QCOMPARE(renderer.Render(book, pages, true), 1);
        QCOMPARE(body(doc), Paragraphs());
        QVERIFY(doc.plainText().contains(QStringLiteral("Für meine Enkel")));
        QVERIFY(doc.plainText().contains(QStringLiteral("Größe, Übung")));
        // Two title pages, the introduction on a page of its own.
        QCOMPARE(pages, 3);
        // The page count handed back through the out-parameter equals the document's own.
        QCOMPARE(pages, doc.pageCount());
        QCOMPARE(pageOfText(doc, QStringLiteral("Einleitung")), 3);
        QVERIFY(doc.hasFooter());
        QCOMPARE(doc.footer()->begin().blockFormat().property(RichText::StyleNameProperty).toString(), QStringLiteral("Footer"));
        // The title pages carry no page number; the introduction's page does,
        // after the round trip through the own format.
        QCOMPARE(doc.pages().firstFooterPage(), 3);
        // Without a bookmarked entry, BookmarkPage is 0 and no scroll position is set.
        QCOMPARE(renderer.BookmarkPage(), 0);
        QCOMPARE(renderer.scrollPosition(), -1);
    }

    // Each row lists entries and the exact body paragraphs as "style|text".
    void paragraphsAndStyles_data()
    {
        QTest::addColumn<QList<Entry>>("entries");
        QTest::addColumn<Paragraphs>("expected");

        const QString info = QStringLiteral("Was vor uns war.");
        // Only the first two lines of a chapter title appear, as FirstLine and LastLine, so "und
        // mehr" is dropped. The info and a SpaceParagraph follow, and every answer line, the empty
        // one included, becomes its own Paragraph.
        QTest::newRow("chapter title of three lines, answer with line breaks")
            << QList<Entry>{{QStringLiteral("Kapitel 1\nMeine Wurzeln\nund mehr"), info, 1, QStringLiteral("Wo bist du geboren?"),
                             QStringLiteral("In Köln.\nIm Winter.\n\nDas war kalt.")}}
            << Paragraphs{QStringLiteral("ChapterTitleFirstLine|Kapitel 1"), QStringLiteral("ChapterTitleLastLine|Meine Wurzeln"),
                          QStringLiteral("ChapterInfo|") + info, QStringLiteral("SpaceParagraph|"),
                          QStringLiteral("Question|Wo bist du geboren?"), QStringLiteral("Paragraph|In Köln."),
                          QStringLiteral("Paragraph|Im Winter."), QStringLiteral("Paragraph|"), QStringLiteral("Paragraph|Das war kalt.")};
        // The chapter "Leer" holds only an unanswered question and is left out together with its
        // info. A one-line title uses ChapterTitleSingleLine, and with no info no SpaceParagraph
        // follows it.
        QTest::newRow("chapter without content left out, no info no spacing")
            << QList<Entry>{{QStringLiteral("Leer"), info, 1, QStringLiteral("F1")},
                            {{}, {}, 1, QStringLiteral("F2")},
                            {QStringLiteral("Schule"), {}, 1, QStringLiteral("F3"), QStringLiteral("A3")}}
            << Paragraphs{QStringLiteral("ChapterTitleSingleLine|Schule"), QStringLiteral("Question|F3"), QStringLiteral("Paragraph|A3")};
        // Under style 2, the first title line is HistoryYear, middle lines are HistoryContext and
        // the last is HistoryContextLast. Style 7 prints no title, so only "D" appears. A
        // SpaceParagraph follows every written entry except the book's last.
        QTest::newRow("history entries of one, two and three lines")
            << QList<Entry>{{QStringLiteral("Zeitgeschichte"), {}, 2, QStringLiteral("1969"), QStringLiteral("A")},
                            {{}, {}, 2, QStringLiteral("1974\nWeltmeister"), QStringLiteral("B")},
                            {{}, {}, 2, QStringLiteral("1989\nDie Mauer fällt\nNovember"), QStringLiteral("C")},
                            {{}, {}, 7, QStringLiteral("ohne Titel"), QStringLiteral("D")}}
            << Paragraphs{QStringLiteral("ChapterTitleSingleLine|Zeitgeschichte"),
                          QStringLiteral("HistoryYear|1969"), QStringLiteral("Paragraph|A"), QStringLiteral("SpaceParagraph|"),
                          QStringLiteral("HistoryYear|1974"), QStringLiteral("HistoryContextLast|Weltmeister"),
                          QStringLiteral("Paragraph|B"), QStringLiteral("SpaceParagraph|"),
                          QStringLiteral("HistoryYear|1989"), QStringLiteral("HistoryContext|Die Mauer fällt"),
                          QStringLiteral("HistoryContextLast|November"), QStringLiteral("Paragraph|C"),
                          QStringLiteral("SpaceParagraph|"), QStringLiteral("Paragraph|D")};
        // The unanswered F2 adds nothing, but since F1 is not the book's last entry, its
        // SpaceParagraph stays.
        QTest::newRow("last entry unanswered: the spacing after the last written one stays")
            << QList<Entry>{{QStringLiteral("K"), {}, 1, QStringLiteral("F1"), QStringLiteral("A1")},
                            {{}, {}, 1, QStringLiteral("F2")}}
            << Paragraphs{QStringLiteral("ChapterTitleSingleLine|K"), QStringLiteral("Question|F1"), QStringLiteral("Paragraph|A1"),
                          QStringLiteral("SpaceParagraph|")};
        // The named photo file does not exist, so no Image paragraph appears. The entry still
        // counts as written, so its chapter and question are printed; it is the last entry, so no
        // spacing follows.
        QTest::newRow("missing photo skipped, chapter still has content")
            << QList<Entry>{{QStringLiteral("K"), {}, 1, QStringLiteral("F1"), {}, QStringLiteral("image-009.jpg")}}
            << Paragraphs{QStringLiteral("ChapterTitleSingleLine|K"), QStringLiteral("Question|F1")};
    }

    void paragraphsAndStyles()
    {
        QFETCH(QList<Entry>, entries);
        QFETCH(Paragraphs, expected);
        cBook book;
        QVERIFY(makeBook(entries, book));
        RichTextDocument doc;
        BookRenderer renderer(&doc);
        int pages = 0;
        QCOMPARE(renderer.Render(book, pages, false), 1);
        QCOMPARE(body(doc), expected);
        // The temporary file tmp.tx is gone once Render returns.
        QVERIFY(!QFile::exists(bookFile(QStringLiteral("tmp.tx"))));
    }

    void unknownStyleSkipped()
    {
        // A layout without "Question" still prints the question, in the style before it.
        cBook book;
        QTemporaryDir layout;
        for (const QString &name : {QStringLiteral("titelei.rtf"), QStringLiteral("intro.rtf")})
            QVERIFY(QFile::copy(TestSupport::fixturePath(QStringLiteral("render/layout/") + name), layout.filePath(name)));
        QFile in(TestSupport::fixturePath(QStringLiteral("render/layout/template.rtf")));
        QVERIFY(in.open(QIODevice::ReadOnly));
        QByteArray rtf = in.readAll();
        // Renaming the style in the stylesheet leaves the layout without a "Question" style.
        rtf.replace(" Question;", " Frage;");
        QFile out(layout.filePath(QStringLiteral("template.rtf")));
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(rtf) > 0);
        out.close();
        QVERIFY(makeBook({{QStringLiteral("K"), {}, 1, QStringLiteral("F1"), QStringLiteral("A1")}}, book, layout.path()));
        RichTextDocument doc;
        BookRenderer renderer(&doc);
        int pages = 0;
        QCOMPARE(renderer.Render(book, pages, false), 1);
        // The question takes over ChapterTitleSingleLine, the style of the paragraph before it.
        QCOMPARE(body(doc), (Paragraphs{QStringLiteral("ChapterTitleSingleLine|K"), QStringLiteral("ChapterTitleSingleLine|F1"),
                                        QStringLiteral("Paragraph|A1")}));
    }

    // Rows give text width and height and picture width and height in twips, plus the expected
    // scale in percent and the left offset. The first row: 7200 / 21600 gives 33 %; the result is
    // 7128 wide, only 72 narrower than the text, so it is not centred.
    void pictureFit_data()
    {
        QTest::addColumn<int>("textWidth");
        QTest::addColumn<int>("textHeight");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("scale");
        QTest::addColumn<int>("offset");
        QTest::newRow("three times the text width") << 7200 << 12961 << 21600 << 1500 << 33 << 0;
        QTest::newRow("exactly 300 narrower: not centred") << 7200 << 12961 << 6900 << 1500 << 100 << 0;
        // (7200 - 6899) / 2 = 150.5, and the expected offset is 150.
        QTest::newRow("301 narrower: centred") << 7200 << 12961 << 6899 << 1500 << 100 << 150;
        QTest::newRow("small: centred") << 7200 << 12961 << 1500 << 1500 << 100 << 2850;
        // Half of 12961 is 6480, and 6480 / 30000 gives 21 %. The picture becomes 630 wide, so the
        // offset is (7200 - 630) / 2 = 3285.
        QTest::newRow("tall: half the text height, half to even below") << 7200 << 12961 << 3000 << 30000 << 21 << 3285;
        // Half of 12963 rounds to 6482, which the picture matches exactly, so it stays at 100 %,
        // offset (7200 - 1000) / 2.
        QTest::newRow("half to even above") << 7200 << 12963 << 1000 << 6482 << 100 << 3100;
        // 6480 / 6481 gives 99 %, so the width is 990 and the offset (7200 - 990) / 2 = 3105.
        QTest::newRow("just over half") << 7200 << 12961 << 1000 << 6481 << 99 << 3105;
        // The width rule gives 50 % and the height rule 6480 / 14400 = 45 %. The smaller one wins,
        // so the width is 6480 and the offset 360.
        QTest::newRow("wide and tall: both rules") << 7200 << 12961 << 14400 << 14400 << 45 << 360;
        // A picture of unknown size stays at 100 %, and its offset is half the text width.
        QTest::newRow("size unreadable") << 7200 << 12961 << 0 << 0 << 100 << 3600;
    }

    void pictureFit()
    {
        QFETCH(int, textWidth);
        QFETCH(int, textHeight);
        QFETCH(int, width);
        QFETCH(int, height);
        const BookRenderer::PictureFit fit = BookRenderer::fitPicture(textWidth, textHeight, width, height);
        QTEST(fit.scale, "scale");
        QTEST(fit.offset, "offset");
    }

    // Half of an odd height rounds to even: 6480.5 gives 6480, 6481.5 gives 6482, 0.5 gives 0 and
    // 1.5 gives 2.
    void halfHeightRoundsHalfToEven()
    {
        QCOMPARE(BookRenderer::halfHeight(12960), 6480);
        QCOMPARE(BookRenderer::halfHeight(12961), 6480);
        QCOMPARE(BookRenderer::halfHeight(12963), 6482);
        QCOMPARE(BookRenderer::halfHeight(1), 0);
        QCOMPARE(BookRenderer::halfHeight(3), 2);
    }

    void photosPlacedInTheDocument()
    {
        // 1440 px = 21600 twips (3 x the text width); 460 px = 6900 twips,
        // exactly 300 narrower; 459 px centred; a very tall one; a broken one.
        cBook book;
        QVERIFY(makeBook({{QStringLiteral("K"), {}, 1, QStringLiteral("F1"), QStringLiteral("A1"), QStringLiteral("image-001.png")},
                          {{}, {}, 1, QStringLiteral("F2"), {}, QStringLiteral("image-002.jpg")},
                          {{}, {}, 1, QStringLiteral("F3"), QStringLiteral("A3"), QStringLiteral("image-003.png")},
                          {{}, {}, 1, QStringLiteral("F4"), QStringLiteral("A4"), QStringLiteral("image-004.png")},
                          {{}, {}, 1, QStringLiteral("F5"), QStringLiteral("A5"), QStringLiteral("image-005.jpg")}},
                         book));
        // At 15 twips per pixel, 459 px is 6885 twips, so image-003 is centred at (7200 - 6885) /
        // 2 = 157. 200 x 2000 px matches the tall pictureFit row.
        writePicture(bookFile(QStringLiteral("image-001.png")), 1440, 100, "PNG");
        writePicture(bookFile(QStringLiteral("image-002.jpg")), 460, 100, "JPEG");
        writePicture(bookFile(QStringLiteral("image-003.png")), 459, 100, "PNG");
        writePicture(bookFile(QStringLiteral("image-004.png")), 200, 2000, "PNG");
        // A file that is not a picture leaves an empty Image paragraph with no image format, so
        // only four placements are counted.
        QFile broken(bookFile(QStringLiteral("image-005.jpg")));
        QVERIFY(broken.open(QIODevice::WriteOnly) && broken.write("no picture") > 0);
        broken.close();

        RichTextDocument doc;
        BookRenderer renderer(&doc);
        int pages = 0;
        QCOMPARE(renderer.Render(book, pages, false), 1);
        // F2 has only a photo and still gets its SpaceParagraph; F5 is the last entry, so nothing
        // follows its empty Image paragraph.
        QCOMPARE(body(doc),
                 (Paragraphs{QStringLiteral("ChapterTitleSingleLine|K"), QStringLiteral("Question|F1"), QStringLiteral("Paragraph|A1"),
                             QStringLiteral("Image|[Bild]"), QStringLiteral("SpaceParagraph|"), QStringLiteral("Question|F2"),
                             QStringLiteral("Image|[Bild]"), QStringLiteral("SpaceParagraph|"), QStringLiteral("Question|F3"),
                             QStringLiteral("Paragraph|A3"), QStringLiteral("Image|[Bild]"), QStringLiteral("SpaceParagraph|"),
                             QStringLiteral("Question|F4"), QStringLiteral("Paragraph|A4"), QStringLiteral("Image|[Bild]"),
                             QStringLiteral("SpaceParagraph|"), QStringLiteral("Question|F5"), QStringLiteral("Paragraph|A5"),
                             QStringLiteral("Image|")}));

        struct Expected {
            QString file;
            int scale;
            int offset;
        };
        const QList<Expected> expected{{QStringLiteral("image-001.png"), 33, 0},
                                       {QStringLiteral("image-002.jpg"), 100, 0},
                                       {QStringLiteral("image-003.png"), 100, 157},
                                       {QStringLiteral("image-004.png"), 21, 3285}};
        int n = 0;
        for (QTextBlock b = doc.document()->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat f = it.fragment().charFormat();
                if (!f.isImageFormat())
                    continue;
                QVERIFY(n < expected.size());
                const QTextImageFormat image = f.toImageFormat();
                QCOMPARE(image.intProperty(RichText::ImageScaleXProperty), expected[n].scale);
                QCOMPARE(image.intProperty(RichText::ImageScaleYProperty), expected[n].scale);
                QCOMPARE(image.intProperty(RichText::ImageOffsetXProperty), expected[n].offset);
                // The photo stays as it was stored: its file's bytes, never decoded.
                QFile stored(bookFile(expected[n].file));
                QVERIFY(stored.open(QIODevice::ReadOnly));
                QCOMPARE(doc.document()->resource(QTextDocument::ImageResource, QUrl(image.name())).toByteArray(), stored.readAll());
                ++n;
            }
        QCOMPARE(n, expected.size());
    }

    // A 300-dpi scan narrower than the text prints at its true size, centred;
    // a larger one is scaled to the text width as any photo.
    void scanPrintsAtItsTrueSize()
    {
        cBook book;
        QVERIFY(makeBook({{QStringLiteral("K"), {}, 1, QStringLiteral("F1"), QStringLiteral("A1"), QStringLiteral("scan.jpg")},
                          {{}, {}, 1, QStringLiteral("F2"), QStringLiteral("A2"), QStringLiteral("gross.jpg")}},
                         book));
        // 11811 dots per metre is 300 dpi. 600 px is two inches, or 2880 twips, centred at (7200 -
        // 2880) / 2 = 2160; 3000 px is 14400 twips, twice the text width, so it prints at 50 %.
        for (const auto &[name, width] : {std::pair{QStringLiteral("scan.jpg"), 600}, std::pair{QStringLiteral("gross.jpg"), 3000}}) {
            QImage image(width, width * 3 / 4, QImage::Format_RGB32);
            image.fill(QColor(120, 90, 60));
            image.setDotsPerMeterX(11811);
            image.setDotsPerMeterY(11811);
            QVERIFY(image.save(bookFile(name), "JPEG"));
        }
        RichTextDocument doc;
        BookRenderer renderer(&doc);
        int pages = 0;
        QCOMPARE(renderer.Render(book, pages, false), 1);
        QList<QList<int>> placed; // width twips, scale, offset
        for (QTextBlock b = doc.document()->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isImageFormat()) {
                    const QTextImageFormat f = it.fragment().charFormat().toImageFormat();
                    placed << QList<int>{f.intProperty(RichText::PictureWidthTwipsProperty),
                                         f.intProperty(RichText::ImageScaleXProperty), f.intProperty(RichText::ImageOffsetXProperty)};
                }
        // Text width 7200 twips: two inches centred; ten inches at 50 %.
        QCOMPARE(placed, (QList<QList<int>>{{2880, 100, 2160}, {14400, 50, 0}}));
    }

    // A photo name that leads out of the book folder counts as no photo: a
    // crafted book must not put another picture of the user's into the PDF.
    void photosOutsideTheBookAreNotPlaced()
    {
        QTemporaryDir outside;
        const QString elsewhere = outside.path() + QStringLiteral("/outside.png");
        writePicture(elsewhere, 200, 100, "PNG");
        cBook book;
        QVERIFY(makeBook({{QStringLiteral("K"), {}, 1, QStringLiteral("F1"), QStringLiteral("A1"), QStringLiteral("../outside.png")},
                          {{}, {}, 1, QStringLiteral("F2"), {}, elsewhere},
                          {{}, {}, 1, QStringLiteral("F3"), QStringLiteral("A3"), QStringLiteral("..\\outside.png")}},
                         book));
        // The pictures really exist under these names: one next to the book folder, and one whose
        // name holds a backslash.
        writePicture(bookFile(QStringLiteral("../outside.png")), 200, 100, "PNG");
        writePicture(bookFile(QStringLiteral("..\\outside.png")), 200, 100, "PNG");
        RichTextDocument doc;
        BookRenderer renderer(&doc);
        int pages = 0;
        QCOMPARE(renderer.Render(book, pages, false), 1);
        // F2 has only a refused photo and no answer, so it vanishes entirely, and so does the
        // spacing after F3.
        QCOMPARE(body(doc), (Paragraphs{QStringLiteral("ChapterTitleSingleLine|K"), QStringLiteral("Question|F1"),
                                        QStringLiteral("Paragraph|A1"), QStringLiteral("SpaceParagraph|"),
                                        QStringLiteral("Question|F3"), QStringLiteral("Paragraph|A3")}));
        // This file lies outside the book's QTemporaryDir, so deleting that folder would not
        // remove it.
        QFile::remove(bookFile(QStringLiteral("../outside.png")));
    }

    void headingsStayWithTheirText()
    {
        // Questions of three lines after answers of every length: some of
        // them meet the foot of a page.
        QList<Entry> entries;
        // Forty entries: every tenth opens a chapter, every fourth is a three-line history entry,
        // and the answers run from 9 to 48 repetitions.
        for (int i = 0; i < 40; ++i) {
            const QString title = QStringLiteral("Frage %1: ").arg(i) + QStringLiteral("Was war damals wichtig für dich? ").repeated(5);
            entries.append({i % 10 == 0 ? QStringLiteral("Kapitel %1").arg(i / 10) : QString(), {}, i % 4 == 3 ? 2 : 1,
                            i % 4 == 3 ? QStringLiteral("19%1\nEin Ereignis\nund noch eins").arg(50 + i) : title,
                            QStringLiteral("Antwort. ").repeated(9 + i * 7 % 40)});
        }
        cBook book;
        QVERIFY(makeBook(entries, book));
        RichTextDocument doc;
        BookRenderer renderer(&doc);
        int pages = 0;
        QCOMPARE(renderer.Render(book, pages, false), 1);
        QVERIFY(pages > 10);
        int headings = 0;
        // The last block is skipped, so b.next() always exists. Each heading must lie on one page,
        // and the block after it must start on that same page.
        for (QTextBlock b = doc.document()->begin(); b.isValid() && b.next().isValid(); b = b.next()) {
            const QString style = b.blockFormat().property(RichText::StyleNameProperty).toString();
            if (style != QStringLiteral("Question") && !style.startsWith(QStringLiteral("History"))
                && !style.startsWith(QStringLiteral("ChapterTitle")))
                continue;
            ++headings;
            const int first = doc.pageOfPosition(b.position());
            QCOMPARE(doc.pageOfPosition(b.position() + b.length() - 1), first);
            QVERIFY2(doc.pageOfPosition(b.next().position()) == first, qPrintable(b.text().left(30)));
        }
        // Enough headings must have been checked for some of them to fall near a page foot.
        QVERIFY(headings > 60);
    }

    void bookmarkPage()
    {
        // F1's long answer ends on the chapter's second page; F2 is
        // unanswered and bookmarked; the next chapter starts on a new page.
        cBook book;
        QVERIFY(makeBook({{QStringLiteral("Eins"), {}, 1, QStringLiteral("F1"), longAnswer(25)},
                          {{}, {}, 1, QStringLiteral("F2")},
                          {QStringLiteral("Zwei"), {}, 1, QStringLiteral("F3"), QStringLiteral("A3")},
                          {{}, {}, 1, QStringLiteral("F4"), longAnswer(3, QStringLiteral("Wort"))}},
                         book));
        RichTextDocument doc;
        BookRenderer renderer(&doc);
        int pages = 0;

        // F2 has no answer and is not printed, so the bookmark page is the page where F1's text
        // ends.
        book.SetSingleBookmark(2);
        QCOMPARE(renderer.Render(book, pages, true), 1);
        const int endOfF1 = pageOfText(doc, QStringLiteral("Erinnerung 25:"));
        QVERIFY(endOfF1 > pageOfText(doc, QStringLiteral("F1")));
        // A new chapter starts on a new page, right after the end of F1.
        QCOMPARE(pageOfText(doc, QStringLiteral("Zwei")), endOfF1 + 1);
        QCOMPARE(renderer.BookmarkPage(), endOfF1);

        // The scroll shows that page's first line 600 twips below the top.
        const RichText::PageSetup setup = doc.pageSetup();
        // The page index is zero-based here, hence the page number minus one.
        const double pageTop = RichText::PageLayout::pageTopInStackTwips(setup, endOfF1 - 1);
        // Adding the margin back must land inside the bookmarked page.
        QVERIFY(renderer.scrollPosition() + BookRenderer::ScrollMarginTwips >= pageTop);
        QVERIFY(renderer.scrollPosition() + BookRenderer::ScrollMarginTwips < pageTop + setup.paperHeight);

        book.SetSingleBookmark(4);
        // With the last argument false, BookmarkPage is still computed, but no scroll position is
        // set.
        QCOMPARE(renderer.Render(book, pages, false), 1);
        QCOMPARE(renderer.BookmarkPage(), pageOfText(doc, QStringLiteral("F4")));
        QCOMPARE(renderer.scrollPosition(), -1);

        book.SetSingleBookmark(3);
        QCOMPARE(renderer.Render(book, pages, true), 1);
        // F3 opens chapter Zwei, so its page is the one after the end of F1.
        QCOMPARE(renderer.BookmarkPage(), endOfF1 + 1);
    }

    void hyphenationInTheRenderedTextOnly()
    {
        QTemporaryDir layout;
        QVERIFY(hyphenatingLayout(layout));
        // The user's word list keeps a name whole.
        const QString userPath = Global::UserPath;
        QTemporaryDir user;
        // The user folder points at a temporary folder holding a Wörterbuch.txt that lists
        // "Hildegard", and it is restored once Render has run.
        Global::UserPath = user.path() + QLatin1Char('/');
        QFile words(Global::UserPath + QStringLiteral("Wörterbuch.txt"));
        QVERIFY(words.open(QIODevice::WriteOnly) && words.write("Hildegard\n") > 0);
        words.close();

        const QString answer = QStringLiteral("Meine Großmutter Hildegard erzählte von Überschwemmungen, Eisenbahnfahrten "
                                              "und Urgroßeltern. ").repeated(30);
        cBook book;
        QVERIFY(makeBook({{QStringLiteral("K"), {}, 1, QStringLiteral("Erzählungen der Großmutter"), QStringLiteral("Kurz.")},
                          {{}, {}, 1, QStringLiteral("Fragen über Fragen"), answer}},
                         book, layout.path()));
        book.SetSingleBookmark(2);
        RichTextDocument doc;
        BookRenderer renderer(&doc);
        int pages = 0;
        QCOMPARE(renderer.Render(book, pages, false), 1);
        Global::UserPath = userPath;

        const QChar soft(0x00AD);
        const Paragraphs rendered = body(doc);
        const QString paragraph = rendered.filter(QStringLiteral("Paragraph|Meine")).value(0);
        // Soft hyphens appear only in the set paragraph.
        QVERIFY(paragraph.contains(soft));
        // Beside soft hyphens, no-break spaces that steer the line breaks.
        QCOMPARE(QString(paragraph).remove(soft).replace(QChar::Nbsp, QLatin1Char(' ')), QStringLiteral("Paragraph|") + answer);
        // The word from the user's list stays whole.
        QVERIFY(!paragraph.contains(QStringLiteral("Hil\u00ADde")) && paragraph.contains(QStringLiteral("Hildegard")));
        // Questions use style s5, which hyphpar0 excludes from hyphenation.
        for (const QString &p : rendered)
            if (p.startsWith(QStringLiteral("Question|")))
                QVERIFY2(!p.contains(soft), qPrintable(p));
        // The stored answers stay as written.
        cContent *entry = nullptr;
        QVERIFY(book.GetContent(2, entry) && entry);
        QCOMPARE(entry->Answer, answer);
        // The soft hyphens went in after the bookmark was taken: it still
        // names the page of the question, not of its answer's end.
        QVERIFY(pageOfText(doc, QStringLiteral("Eisenbahn")) < pages);
        QCOMPARE(renderer.BookmarkPage(), pageOfText(doc, QStringLiteral("Fragen über Fragen")));

        // Without patterns, no hyphenation and no complaint.
        const Hyphenator missing(QStringLiteral("/nonexistent/hyph_de_DE.dic"));
        renderer.setHyphenator(&missing);
        QCOMPARE(renderer.Render(book, pages, false), 1);
        QVERIFY(!doc.plainText().contains(soft));
        QVERIFY(renderer.LastError().isEmpty());
    }

    void wordsMeasuredAsQtSetsThem_data()
    {
        // measureWord gives, for each position k, the width of the word up to and including k, and
        // marks the soft hyphens where Qt can break.
        QTest::addColumn<QString>("word");
        QTest::addColumn<QList<bool>>("splittable"); // at each soft hyphen, in order
        const QChar soft(0x00AD);
        QTest::newRow("plain split") << QStringLiteral("Eisen%1bahn").arg(soft) << QList<bool>{true};
        QTest::newRow("several splits") << QStringLiteral("Ur%1groß%1el%1tern").arg(soft) << QList<bool>{true, true, true};
        // Charis sets these letter pairs as one glyph: Qt cannot break there.
        QTest::newRow("fl ligature") << QStringLiteral("Auf%1lage").arg(soft) << QList<bool>{false};
        QTest::newRow("ff ligature, then a split") << QStringLiteral("ergrif%1fen%1des").arg(soft) << QList<bool>{false, true};
    }
    void wordsMeasuredAsQtSetsThem()
    {
        QFETCH(QString, word);
        QFETCH(QList<bool>, splittable);
        // Registers the book fonts so that Charis SIL is found.
        BookFonts::Register();
        QFont font(QStringLiteral("Charis SIL"));
        font.setPointSizeF(11.5);
        const MeasuredWord measured = measureWord(word, font);
        QCOMPARE(measured.upTo.size(), word.size());
        QList<bool> found;
        for (qsizetype k = 0; k < word.size(); ++k) {
            if (word.at(k) == QChar(0x00AD)) {
                found << measured.splittable.at(k);
                // A soft hyphen between glyphs takes no room inside a line.
                if (measured.splittable.at(k))
                    QCOMPARE(measured.upTo.at(k), measured.upTo.at(k - 1));
            } else {
                QVERIFY(!measured.splittable.at(k));
                QVERIFY(k == 0 || measured.upTo.at(k) > measured.upTo.at(k - 1));
            }
        }
        QCOMPARE(found, splittable);
        // The last width must match Qt's advance of the word without soft hyphens, at the layout
        // resolution, within half a unit.
        const QFontMetricsF metrics(QFont(font, RichText::Units::layoutDevice()), RichText::Units::layoutDevice());
        QVERIFY(qAbs(measured.upTo.last() - metrics.horizontalAdvance(QString(word).remove(QChar(0x00AD)))) < 0.5);
    }

    void unkeptBreaksSetLineByLine()
    {
        // A paragraph whose chosen breaks the page layout does not find
        // where they were chosen is set line by line: no line may then end
        // inside a word that has no soft hyphen there.
        QTemporaryDir layout;
        QVERIFY(hyphenatingLayout(layout));
        const QString answer = QStringLiteral("Meine Großmutter erzählte von Überschwemmungen, Eisenbahnfahrten "
                                              "und Urgroßeltern. ").repeated(12);
        cBook book;
        QVERIFY(makeBook({{QStringLiteral("K"), {}, 1, QStringLiteral("Frage"), answer}}, book, layout.path()));
        RichTextDocument doc;
        BookRenderer renderer(&doc);
        int pages = 0;
        QCOMPARE(renderer.Render(book, pages, false), 1);
        QTextBlock block;
        for (QTextBlock b = doc.document()->begin(); b.isValid(); b = b.next())
            if (b.text().startsWith(QStringLiteral("Meine")))
                block = b;
        QVERIFY(block.isValid());
        const QString set = block.text();
        // Collects the start of every line after the first in the page layout's copy of the block;
        // the first line always starts at 0.
        const auto laidStarts = [&doc](int number) {
            QList<int> starts;
            const QTextBlock b = doc.pages().layoutDocument()->findBlockByNumber(number);
            for (int l = 1; l < b.layout()->lineCount(); ++l)
                starts.append(b.layout()->lineAt(l).textStart());
            return starts;
        };
        // The breaks Qt actually made serve as the chosen breaks, so the kept case mends nothing.
        const QList<int> kept = laidStarts(block.blockNumber());
        // At least four line starts are needed, because the first three are used below.
        QVERIFY(kept.size() > 3);
        QString hyphenated = set;
        hyphenated.replace(QChar::Nbsp, QLatin1Char(' '));

        struct Case {
            const char *name;
            BookRenderer::ChosenBreaks chosen;
            int mended;
        };
        // When the breaks were kept, or the text does not match the block, mendUnkeptBreaks
        // changes nothing and returns 0.
        const QList<Case> kept_{
            {"kept where chosen", {set, kept, hyphenated}, 0},
            {"another paragraph's text", {set + QLatin1Char('x'), {1, 2, 3}, hyphenated}, 0},
        };
        for (const Case &c : kept_)
            QVERIFY2(BookRenderer::mendUnkeptBreaks(&doc, {{block.blockNumber(), c.chosen}}) == c.mended, c.name);
        // After both cases the block's text is still as it was set.
        QCOMPARE(doc.document()->findBlockByNumber(block.blockNumber()).text(), set);

        // Measured wrongly, every place of the first lines closed: Qt would
        // have to cut words anywhere.
        QString closed;
        // Up to the third line start, blanks become no-break spaces and soft hyphens are removed,
        // leaving no place to break there.
        for (int i = 0; i < set.size(); ++i) {
            if (i >= kept.at(2))
                closed += set.at(i);
            else if (set.at(i) == QLatin1Char(' '))
                closed += QChar::Nbsp;
            else if (set.at(i) != QChar(0x00AD))
                closed += set.at(i);
        }
        QTextCursor c(doc.document());
        c.setPosition(block.position());
        c.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
        // Replaces the block's text while keeping its first character format.
        c.insertText(closed, block.begin().fragment().charFormat());
        // Exactly one paragraph is mended.
        QCOMPARE(BookRenderer::mendUnkeptBreaks(&doc, {{block.blockNumber(), {closed, kept, hyphenated}}}), 1);
        const QString mended = doc.document()->findBlockByNumber(block.blockNumber()).text();
        // The mended paragraph has no no-break spaces left, and without its soft hyphens it is the
        // plain answer.
        QVERIFY(!mended.contains(QChar::Nbsp));
        QCOMPARE(QString(mended).remove(QChar(0x00AD)), answer);
        // Every line of the mended paragraph starts after a blank or a soft hyphen.
        for (int start : laidStarts(block.blockNumber()))
            QVERIFY2(mended.at(start - 1) == QLatin1Char(' ') || mended.at(start - 1) == QChar(0x00AD),
                     qPrintable(mended.mid(start - 10, 20)));
    }

    void printedBookLayouts_data()
    {
        QTest::addColumn<QString>("type");
        // One row per book type, each reading the real template installed next to the binaries.
        for (const char *type : {"Oma", "Opa", "Mama", "Papa", "Du"})
            QTest::newRow(type) << QString::fromLatin1(type);
    }
    void printedBookLayouts()
    {
        // Running text as books are set: justified, hyphenated, at an exact
        // leading of 1.3 to 1.45 times its size; headings, questions and
        // history lines are never split.
        QFETCH(QString, type);
        RtfReader reader;
        QTextDocument doc;
        QTextCursor c(&doc);
        QCOMPARE(reader.readFile(TestSupport::binPath(QStringLiteral("Template/%1/template.rtf").arg(type)), c, RtfReader::ReplaceDocument), 1);
        const RichText::NamedStyle *body = reader.styleSheet().find(QStringLiteral("Paragraph"));
        QVERIFY(body);
        QCOMPARE(body->blockFormat.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
        QVERIFY(body->blockFormat.boolProperty(RichText::HyphenateProperty));
        QCOMPARE(body->blockFormat.lineHeightType(), int(QTextBlockFormat::FixedHeight));
        // Leading is the fixed line height divided by the font size in points.
        const double leading = body->blockFormat.lineHeight() / body->charFormat.fontPointSize();
        QVERIFY2(leading >= 1.3 && leading <= 1.45, qPrintable(QString::number(leading)));
        for (const char *name : {"ChapterTitleSingleLine", "ChapterTitleFirstLine", "ChapterTitleLastLine", "ChapterInfo", "Question",
                                 "HistoryYear", "HistoryContext", "HistoryContextLast", "Footer"}) {
            const RichText::NamedStyle *style = reader.styleSheet().find(QLatin1String(name));
            QVERIFY2(style && !style->blockFormat.boolProperty(RichText::HyphenateProperty), name);
        }
        // The page number stands where the layout puts it, in the margin below the text.
        const RichText::PageSetup page = reader.pageSetup();
        // The footer's distance must be positive and smaller than the bottom margin.
        QVERIFY(page.footerDistance > 0 && page.footerDistance < page.marginBottom);
    }

    void titlePagesWithoutNumbers_data()
    {
        // Four introductions: the fixture's own, an empty RTF, one paragraph without \par, and one
        // that ends in \page.
        QTest::addColumn<QByteArray>("intro");
        QTest::newRow("introduction of paragraphs") << QByteArray();
        QTest::newRow("empty introduction") << QByteArray("{\\rtf1\\ansi }");
        QTest::newRow("one paragraph without a paragraph mark")
            << QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard Einleitung in einem Absatz}");
        QTest::newRow("introduction ending in a page break")
            << QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard Einleitung\\par\\page}");
    }
    void titlePagesWithoutNumbers()
    {
        QFETCH(QByteArray, intro);
        QTemporaryDir layout;
        QHash<QString, QList<QPair<QByteArray, QByteArray>>> changes;
        // An empty intro keeps the fixture's introduction.
        if (!intro.isEmpty())
            changes.insert(QStringLiteral("intro.rtf"), {{QByteArray(), intro}});
        // Questions without a break of their own: only the layout's breaks count.
        changes.insert(QStringLiteral("template.rtf"), {{"\\s1\\qc\\pagebb", "\\s1\\qc"}});
        QVERIFY(layoutWith(layout, changes));
        cBook book;
        QVERIFY(makeBook({{QStringLiteral("Kindheit"), {}, 1, QStringLiteral("F1"), QStringLiteral("A1")}}, book, layout.path()));
        RichTextDocument doc;
        BookRenderer renderer(&doc);
        int pages = 0;
        QCOMPARE(renderer.Render(book, pages, false), 1);
        // Two title pages without numbers; the numbers begin on page 3.
        QCOMPARE(doc.pages().firstFooterPage(), 3);
        // A \page at the end of the introduction pushes the first chapter to page 4.
        QCOMPARE(pageOfText(doc, QStringLiteral("Kindheit")), intro.contains("\\page") ? 4 : 3);
    }

    void progressLine_data()
    {
        // Besides the answered entries, the book gets an unanswered first and last entry.
        QTest::addColumn<int>("answered");
        QTest::addColumn<QStringList>("lines");
        // Ten answered entries produce no status line at all.
        QTest::newRow("10 answered: none") << 10 << QStringList();
        QStringList eleven;
        // For eleven answered entries, step k shows k * 100 / 11 cut toward zero: 1 gives 9, 10
        // gives 90 and 11 gives 100. Another 100 and an empty line, which clears the status,
        // follow.
        for (int p : {9, 18, 27, 36, 45, 54, 63, 72, 81, 90, 100, 100})
            eleven << QStringLiteral("Zusammenstellung %1%").arg(p);
        eleven << QString();
        QTest::newRow("11 answered: 9 to 100") << 11 << eleven;
    }

    void progressLine()
    {
        QFETCH(int, answered);
        QList<Entry> entries{{QStringLiteral("K"), {}, 1, QStringLiteral("ohne Antwort")}};
        for (int i = 0; i < answered; ++i)
            entries.append({{}, {}, 1, QStringLiteral("F%1").arg(i), QStringLiteral("A%1").arg(i)});
        entries.append({{}, {}, 1, QStringLiteral("auch ohne")});
        cBook book;
        QVERIFY(makeBook(entries, book));
        RichTextDocument doc;
        BookRenderer renderer(&doc);
        QStringList lines;
        // The callback gathers every status text in order.
        renderer.setStatusLine([&](const QString &text) { lines << text; });
        int pages = 0;
        QCOMPARE(renderer.Render(book, pages, false), 1);
        QTEST(lines, "lines");
        // The quotient as a double lies just below 29, and cutting toward zero gives 28.
        QCOMPARE(BookRenderer::progressPercent(29, 100), 28); // floating point, cut toward zero
    }

    void failures_data()
    {
        // breakIt names a layout file to delete, or, with a trailing slash, a folder to put in the
        // place of tmp.tx.
        QTest::addColumn<QString>("breakIt");
        QTest::addColumn<QString>("error");
        QTest::newRow("no template") << QStringLiteral("template.rtf") << QStringLiteral("template.rtf");
        QTest::newRow("no title pages") << QStringLiteral("titelei.rtf") << QStringLiteral("titelei.rtf");
        QTest::newRow("no introduction") << QStringLiteral("intro.rtf") << QStringLiteral("intro.rtf");
        QTest::newRow("temporary copy cannot be written") << QStringLiteral("tmp.tx/") << QStringLiteral("Fehler beim Zwischenspeichern der Datei.\r\n");
    }

    void failures()
    {
        QFETCH(QString, breakIt);
        QFETCH(QString, error);
        cBook book;
        QVERIFY(makeBook({{QStringLiteral("K"), {}, 1, QStringLiteral("F1"), QStringLiteral("A1")}}, book));
        if (breakIt.endsWith(QLatin1Char('/'))) {
            // A non-empty folder named tmp.tx cannot be written or removed as a file.
            QVERIFY(QDir().mkpath(bookFile(breakIt + QStringLiteral("inside"))));
        } else {
            QVERIFY(QFile::remove(bookFile(breakIt)));
            // A copy left behind by an earlier crash goes as well.
            QFile stale(bookFile(QStringLiteral("tmp.tx")));
            QVERIFY(stale.open(QIODevice::WriteOnly) && stale.write("alt") == 3);
        }
        RichTextDocument doc;
        BookRenderer renderer(&doc);
        int pages = -7;
        // Render fails with 0 and leaves pages as it was, at -7.
        QCOMPARE(renderer.Render(book, pages, true), 0);
        QVERIFY2(renderer.LastError().contains(error), qPrintable(renderer.LastError()));
        // The message holds more than the file name alone.
        QVERIFY(renderer.LastError().size() > error.size());
        // No regular tmp.tx may remain, including the stale copy.
        QVERIFY(!QFileInfo(bookFile(QStringLiteral("tmp.tx"))).isFile());
        QCOMPARE(pages, -7);
        // Document updates must not be left suspended after the failure.
        QVERIFY(!doc.updatesSuspended());
    }

    void printReadyPdf()
    {
        // The real layout of a book type, a photo as the import stores it.
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            QSKIP("poppler-utils is not installed");
        cBook book;
        // The real Oma layout from the program data, not the small fixture layout.
        const QString layout = TestSupport::fixturePath(QStringLiteral("../../data/program/Template/Oma"));
        QVERIFY(makeBook({{QStringLiteral("Kapitel 1\nMeine Wurzeln"), QStringLiteral("Woher wir kommen."), 1,
                           QStringLiteral("Wo bist du geboren?"), QStringLiteral("In Köln, Straße „Am Ölberg“.\nÄrger gab es nie."),
                           QStringLiteral("image-001.jpg")},
                          {{}, {}, 2, QStringLiteral("1954\nWunder von Bern\nWeltmeister"), longAnswer(20)}},
                         book, layout));
        writePicture(bookFile(QStringLiteral("image-001.jpg")), 1600, 1200, "JPEG");
        // The cover name becomes the PDF's author.
        book.SetCoverName(QStringLiteral("Else Brandt"));
        RenderedBook rendered;
        QCOMPARE(rendered.Render(book), 1);
        const QString pdf = bookFile(QStringLiteral("book.pdf"));
        QString error;
        QVERIFY2(rendered.exportPdf(pdf, {}, error), qPrintable(error));

        QString report;
        // PdfCheck::passes must accept the file; on failure its report is printed.
        QVERIFY2(PdfCheck::passes(pdf, &report), qPrintable(report));
        const QString info = run(QStringLiteral("pdfinfo"), {QStringLiteral("-box"), pdf});
        // The PDF has as many pages as the rendered book.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(rendered.pageCount()))), qPrintable(info));
        // The book's caption and the name on its cover; the trim box is the page.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Oma Else, kvendo\\n"))), qPrintable(info));
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Author:\\s+Else Brandt\\n"))), qPrintable(info));
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("TrimBox:\\s+0.00\\s+0.00\\s+481.90\\s+680.30\\n"))), qPrintable(info));
        // template.rtf: 9638 x 13606 twips.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+481.9 x 680.3 pts\\n"))), qPrintable(info));
        // The first two lines of pdffonts are headers; in each font row, the column after the type
        // and encoding must say yes for embedded.
        const QStringList fonts = run(QStringLiteral("pdffonts"), {pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
        QVERIFY(!fonts.isEmpty());
        for (const QString &font : fonts)
            QVERIFY2(font.contains(QRegularExpression(QStringLiteral("\\syes\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+$"))), qPrintable(font));
        const QString images = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
        // The photo is listed at its full 1600 x 1200 pixels.
        QVERIFY2(images.contains(QRegularExpression(QStringLiteral("image\\s+1600\\s+1200\\s"))), qPrintable(images));
        const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
        // Extracted text must keep umlauts, ß and typographic quotes.
        QVERIFY2(text.contains(QStringLiteral("In Köln, Straße „Am Ölberg“.")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Ärger gab es nie.")));
        // No tmp.tx remains after rendering and export.
        QVERIFY(!QFile::exists(bookFile(QStringLiteral("tmp.tx"))));
    }

    void toolRender()
    {
        cBook book;
        QVERIFY(makeBook({{QStringLiteral("K"), {}, 1, QStringLiteral("F1"), QStringLiteral("Eine Antwort")}}, book));
        const QString pdf = bookFile(QStringLiteral("out.pdf"));
        QProcess p;
        p.start(TestSupport::binPath(QStringLiteral("kvendo-tool")), {QStringLiteral("render"), m_book->path(), pdf});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        // One chapter with one answer makes four pages.
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), QStringLiteral("pages: 4\n"));
        QString report;
        QVERIFY2(PdfCheck::passes(pdf, &report), qPrintable(report));

        QVERIFY(QFile::remove(bookFile(QStringLiteral("intro.rtf"))));
        // The same QProcess is started again once the first run has finished.
        p.start(TestSupport::binPath(QStringLiteral("kvendo-tool")), {QStringLiteral("render"), m_book->path(), pdf});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 1);
        const QString err = QString::fromUtf8(p.readAllStandardError());
        // Without intro.rtf the tool exits with 1 and prints an error on stderr that names the
        // missing file.
        QVERIFY2(err.startsWith(QStringLiteral("Fehler beim Rendern der Datei.")) && err.contains(QStringLiteral("intro.rtf")), qPrintable(err));
    }
};

// QTEST_MAIN builds a GUI-capable application, which fonts, font metrics and images need.
QTEST_MAIN(TestBookRenderer)
#include "tst_bookrenderer.moc"
