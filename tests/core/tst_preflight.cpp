// The check before ordering: photos measured as the renderer places them,
// chapters that would be missing, the cover, the page limits, and the
// kvendo-tool command that prints the findings.

#include "TestSupport.h"

#include "core/base/Globals.h"
#include "core/book/TextCoder.h"
#include "core/book/cBook.h"
#include "core/render/Preflight.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One entry of the book's content as makeBook writes it: an empty chapter writes no chaptertitle
// element, so the question joins the chapter before it, and an empty image writes an empty image
// element.
struct Question {
    QString chapter;
    QString title;
    QString answer;
    QString image;
};

// Turns findings into their tool lines, so one QCOMPARE checks every finding's kind, text and
// order at once.
QStringList lines(const QList<Preflight::Finding> &findings)
{
    QStringList out;
    for (const Preflight::Finding &f : findings)
        out << f.toolLine();
    return out;
}

}

class TestPreflight : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    // Replaced by each makeBook call, so every test builds its book in a fresh directory; file()
    // needs makeBook to have run first.
    std::unique_ptr<QTemporaryDir> m_dir;

    QString file(const QString &name) const { return m_dir->filePath(name); }

    // A book with the small layout of the renderer's tests: text 7200 twips
    // wide, half the text height 6480 twips.
    bool makeBook(const QList<Question> &questions, cBook &book, const QString &coverImage = {},
                  const QString &coverName = {})
    {
        m_dir = std::make_unique<QTemporaryDir>();
        const QDir layout(TestSupport::fixturePath(QStringLiteral("render/layout")));
        // The renderer's small layout files; if any copy fails, makeBook reports false and the
        // caller's QVERIFY fails.
        for (const QString &name : {QStringLiteral("template.rtf"), QStringLiteral("titelei.rtf"), QStringLiteral("intro.rtf")})
            if (!QFile::copy(layout.filePath(name), file(name)))
                return false;
        // Cover photo and cover name go in as given, so an empty string leaves the element empty,
        // which the preflight reports as missing.
        QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<book><style>1</style><name>Else</name>"
                                     "<coverimage>%1</coverimage><covername>%2</covername><content>\n")
                          .arg(TextCoder::Encode(coverImage), TextCoder::Encode(coverName));
        for (const Question &q : questions) {
            xml += QStringLiteral("<question>");
            if (!q.chapter.isEmpty())
                xml += QStringLiteral("<chaptertitle>%1</chaptertitle>").arg(TextCoder::Encode(q.chapter));
            // All three values are filled in by one arg() call, which substitutes in a single
            // pass, so a "%2" inside a title stays as written instead of being replaced by the
            // answer.
            xml += QStringLiteral("<style>1</style><title>%1</title><answer>%2</answer><image>%3</image></question>\n")
                       .arg(TextCoder::Encode(q.title), TextCoder::Encode(q.answer), TextCoder::Encode(q.image));
        }
        xml += QStringLiteral("</content></book>\n");
        QFile f(file(QStringLiteral("content.xml")));
        if (!f.open(QIODevice::WriteOnly) || f.write(xml.toUtf8()) < 0)
            return false;
        f.close();
        // The book opens from Global::BookPath with a trailing slash; makeBook succeeds only when
        // BookOpen returns 1.
        Global::BookPath = m_dir->path() + QLatin1Char('/');
        return book.BookOpen(Global::BookPath) == 1;
    }

    // A plain-coloured JPEG whose stated resolution comes from dotsPerMeter: 2835 is 72 dpi, 3780
    // is 96 dpi and 11811 is 300 dpi, since dpi = dots per meter × 0.0254.
    void writePhoto(const QString &name, int width, int height, int dotsPerMeter)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(QColor(150, 110, 80));
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        QVERIFY(image.save(file(name), "JPG"));
    }

private slots:
    void initTestCase() { TestSupport::isolateHome(m_home); }

    // Seven questions in three chapters; "Schule und Lehre" is the only chapter whose questions
    // have neither answer nor photo, so it is the empty chapter, and its newline comes out as a
    // space in the finding. No cover photo or name is given.
    void findingsInBookOrder()
    {
        cBook book;
        QVERIFY(makeBook({{QStringLiteral("Kindheit"), QStringLiteral("Wo bist du geboren?"), QStringLiteral("In Köln."),
                           QStringLiteral("gross.jpg")},
                          {{}, QStringLiteral("Wie hieß deine erste Lehrerin, und was hat sie dir beigebracht?"), {},
                           QStringLiteral("knapp.jpg")},
                          {{}, QStringLiteral("Das 100%2 erste Auto"), QStringLiteral("Ein Käfer."), QStringLiteral("klein.jpg")},
                          {QStringLiteral("Schule\nund Lehre"), QStringLiteral("Erster Schultag?"), {}, {}},
                          {{}, QStringLiteral("Lieblingsfach?"), {}, {}},
                          {QStringLiteral("Beruf"), QStringLiteral("Erste Stelle?"), {}, QStringLiteral("grenze.jpg")},
                          {{}, QStringLiteral("Gescannt"), QStringLiteral("Ja."), QStringLiteral("scan.jpg")}},
                         book));
        // 1600 px at 72 dpi fitted into the text width: 327 ppi.
        writePhoto(QStringLiteral("gross.jpg"), 1600, 1200, 2835);
        // 600 px at 96 dpi, scaled to 80 % to fit: exactly 120 ppi, a warning.
        writePhoto(QStringLiteral("knapp.jpg"), 600, 450, 3780);
        // 400 px at 96 dpi fit unscaled: 96 ppi, to be replaced.
        writePhoto(QStringLiteral("klein.jpg"), 400, 300, 3780);
        // 1000 px at 96 dpi, scaled to 48 %: exactly 200 ppi, fine.
        writePhoto(QStringLiteral("grenze.jpg"), 1000, 750, 3780);
        // A 300-dpi scan of three inches prints at its true size: 300 ppi.
        writePhoto(QStringLiteral("scan.jpg"), 900, 600, 11811);

        // Forty pages stay under every page limit, so no pages finding appears. Worked: knapp.jpg
        // is 6.25 inches wide at 96 dpi and the text 5 inches (7200 twips), so it is scaled to 80
        // % and its 600 px spread over 5 inches: 120 ppi. Findings come photos first by question,
        // then the empty chapter, then the cover.
        const QList<Preflight::Finding> findings = Preflight::check(book, 40);
        QCOMPARE(lines(findings), (QStringList{QStringLiteral("photo: 2: 120 ppi"), QStringLiteral("photo: 3: 96 ppi"),
                                               QStringLiteral("empty chapter: Schule und Lehre"),
                                               QStringLiteral("cover: no photo"), QStringLiteral("cover: no name")}));
        // 120 ppi is a warning, 96 ppi severe. grenze.jpg, 10.4 inches wide at 96 dpi, is scaled
        // to 48 % and prints 1000 px over 5 inches: 200 ppi, no finding.
        QVERIFY(!findings[0].severe);
        QVERIFY(findings[1].severe);
        // Question numbers count from 1 in book order: "Erster Schultag?" is the fourth question
        // and opens the empty chapter.
        QCOMPARE(findings[2].question, 4); // the chapter's first question
        // Cover findings belong to no question, so they carry 0.
        QCOMPARE(findings[3].question, 0);
        // The start of the question's text, cut at a word; a "%2" in it stays.
        QCOMPARE(findings[0].text, QStringLiteral("Wie hieß deine erste Lehrerin, und was…"));
        // message() builds the German text from the question number, the quoted title and the ppi;
        // a severe photo finding asks for a replacement.
        QCOMPARE(findings[1].message(),
                 QStringLiteral("Frage 3 „Das 100%2 erste Auto“: Das Foto wird mit nur 96 Bildpunkten pro Zoll gedruckt "
                                "und sieht im Buch unscharf aus. Ersetzen Sie es am besten durch eine größere Aufnahme."));
    }

    // Page counts straddle the limits: 251 gives nothing, 252 up to 300 are reported against 252,
    // and 301 against 300; the cover rows use 10 pages so only the cover finding shows.
    void coverAndPages_data()
    {
        QTest::addColumn<QString>("coverImage");
        QTest::addColumn<QString>("coverName");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("complete, 251 pages") << QStringLiteral("cover.jpg") << QStringLiteral("Else") << 251 << QStringList();
        QTest::newRow("252 pages") << QStringLiteral("cover.jpg") << QStringLiteral("Else") << 252
                                   << QStringList{QStringLiteral("pages: 252 over 252")};
        QTest::newRow("300 pages") << QStringLiteral("cover.jpg") << QStringLiteral("Else") << 300
                                   << QStringList{QStringLiteral("pages: 300 over 252")};
        QTest::newRow("301 pages") << QStringLiteral("cover.jpg") << QStringLiteral("Else") << 301
                                   << QStringList{QStringLiteral("pages: 301 over 300")};
        QTest::newRow("cover photo file gone") << QStringLiteral("weg.jpg") << QStringLiteral("Else") << 10
                                               << QStringList{QStringLiteral("cover: no photo")};
        // A name made only of blanks counts as no name.
        QTest::newRow("name of blanks") << QStringLiteral("cover.jpg") << QStringLiteral("  ") << 10
                                        << QStringList{QStringLiteral("cover: no name")};
    }
    void coverAndPages()
    {
        QFETCH(QString, coverImage);
        QFETCH(QString, coverName);
        QFETCH(int, pages);
        QFETCH(QStringList, expected);
        cBook book;
        QVERIFY(makeBook({{QStringLiteral("K"), QStringLiteral("F"), QStringLiteral("A"), {}}}, book, coverImage, coverName));
        // Written after makeBook, which creates the directory; the row naming weg.jpg still gets
        // cover.jpg on disk, but its book points at a file that does not exist.
        writePhoto(QStringLiteral("cover.jpg"), 300, 300, 3780);
        const QList<Preflight::Finding> findings = Preflight::check(book, pages);
        QCOMPARE(lines(findings), expected);
        // Only the pages finding is checked for severity: severe past 300 pages, a warning from
        // 252 to 300.
        for (const Preflight::Finding &f : findings)
            if (f.kind == Preflight::Finding::Kind::Pages)
                QCOMPARE(f.severe, pages > 300);
    }

    // Runs the command-line tool on the directory makeBook wrote; the in-memory book only confirms
    // that makeBook succeeded.
    void toolPrintsTheFindings()
    {
        cBook book;
        QVERIFY(makeBook({{QStringLiteral("Kindheit"), QStringLiteral("Wo?"), QStringLiteral("In Köln."), QStringLiteral("klein.jpg")},
                          {QStringLiteral("Beruf"), QStringLiteral("Was?"), {}, {}}},
                         book, {}, QStringLiteral("Else")));
        // 286 px at 96 dpi are about 3 inches, which fit the 5-inch text unscaled, so the photo
        // prints at 96 ppi.
        writePhoto(QStringLiteral("klein.jpg"), 286, 200, 3780); // 96 ppi
        QProcess tool;
        tool.start(TestSupport::binPath(QStringLiteral("kvendo-tool")), {QStringLiteral("preflight"), m_dir->path()});
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), 0);
        // One line per finding and a closing count; a cover name is given, so only the cover photo
        // is reported missing.
        QCOMPARE(QString::fromUtf8(tool.readAllStandardOutput()),
                 QStringLiteral("photo: 1: 96 ppi\nempty chapter: Beruf\ncover: no photo\nfindings: 3\n"));

        // A directory that does not exist makes the tool exit with 1 and print nothing on standard
        // output.
        tool.start(TestSupport::binPath(QStringLiteral("kvendo-tool")), {QStringLiteral("preflight"), file(QStringLiteral("fehlt"))});
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), 1);
        QVERIFY(tool.readAllStandardOutput().isEmpty());
    }
};

QTEST_MAIN(TestPreflight)
#include "tst_preflight.moc"
