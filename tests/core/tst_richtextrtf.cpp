// The document with RTF files: loading replaces, inserting keeps the page
// set-up, failures leave the document alone, keep-with-next from a style, and
// the rtf-to-pdf tool against the word processor's own page counts.

#include "core/richtext/PageLayout.h"
#include "core/richtext/RichTextDocument.h"

#include "PdfCheck.h"
#include "TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace RichText;

// Tests RichTextDocument's RTF loading through its public calls and runs the conversion tool as a
// child process. m_dir is one temporary folder shared by every slot, so files written there need
// distinct names.
class TestRichTextRtf : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    static QString keepFixture(const QString &file)
    {
        // One document.rtf serves the load, insert and tool tests, so editing it changes the page
        // counts all of them expect.
        return TestSupport::fixturePath(QStringLiteral("richtext/keep-with-next/") + file);
    }
    // The program's own layout files, as the build copies them beside it.
    static QString layout(const QString &file) { return TestSupport::binPath(QStringLiteral("Template/Oma/") + file); }

    // The tool's output, its error output appended after a "|".
    static QString run(const QStringList &args, int *exitCode)
    {
        QProcess p;
        // The tool is started from the build output folder, with the subcommand as its first
        // argument.
        p.start(TestSupport::binPath(QStringLiteral("kvendo-tool")), args);
        p.waitForFinished(60000);
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        // Because the output is joined around "|", a test can require empty error output by
        // matching the "|" right after the expected lines.
        return QString::fromUtf8(p.readAllStandardOutput()) + QLatin1Char('|') + QString::fromUtf8(p.readAllStandardError());
    }

    static int pdfPages(const QString &pdf)
    {
        QProcess p;
        p.start(QStringLiteral("pdfinfo"), {pdf});
        p.waitForFinished();
        // Reads the "Pages:" line printed by pdfinfo; -1 when pdfinfo prints no such line, so a
        // comparison with a real count fails instead of passing.
        const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(p.readAllStandardOutput()));
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }

private slots:
    void keepWithNextFromTheFile()
    {
        RichTextDocument doc;
        QVERIFY2(doc.load(keepFixture(QStringLiteral("document.rtf")), RichTextDocument::Format::Rtf),
                 qPrintable(doc.lastError()));
        const QString text = doc.plainText();
        QCOMPARE(doc.pageCount(), 2);
        // The heading and "Zeile 30" must stay together on page 1, while "Woran" starts page 2.
        QCOMPARE(doc.pageOfPosition(text.indexOf(QStringLiteral("Kapitel eins"))), 1);
        QCOMPARE(doc.pageOfPosition(text.indexOf(QStringLiteral("Zeile 30"))), 1);
        QCOMPARE(doc.pageOfPosition(text.indexOf(QStringLiteral("Woran"))), 2);
        QCOMPARE(doc.pages().movedBreaks(), 1);
        // LibreOffice, given the same file, breaks the same way.
        QCOMPARE(doc.pageCount(), pdfPages(keepFixture(QStringLiteral("libreoffice.pdf"))));
    }

    void insertingKeepsThePageSetup()
    {
        // The renderer's start: the layout file, then the title pages and
        // the introduction inserted at the caret.
        RichTextDocument doc;
        QVERIFY2(doc.load(layout(QStringLiteral("template.rtf")), RichTextDocument::Format::Rtf), qPrintable(doc.lastError()));
        const PageSetup book = doc.pageSetup();
        QVERIFY(doc.styleSheet().find(QStringLiteral("Question")));
        // The third argument inserts at the caret instead of replacing, so the page setup captured
        // from the template must survive.
        QVERIFY(doc.load(keepFixture(QStringLiteral("document.rtf")), RichTextDocument::Format::Rtf, true));
        QCOMPARE(doc.pageSetup(), book);
        QVERIFY(doc.plainText().contains(QStringLiteral("Kapitel eins")));
        QVERIFY(doc.load(layout(QStringLiteral("titelei.rtf")), RichTextDocument::Format::Rtf, true));
        doc.insertPageBreak();
        doc.addFooter();
        // The footer gets a page-number field and the Footer style, which the template files must
        // define.
        QVERIFY(doc.insertFooterPageNumber());
        QVERIFY(doc.setFooterParagraphStyle(QStringLiteral("Footer")));
        QVERIFY(doc.load(layout(QStringLiteral("intro.rtf")), RichTextDocument::Format::Rtf, true));
        QCOMPARE(doc.pageSetup(), book);
        QVERIFY(doc.setParagraphStyle(QStringLiteral("Question")));
        // The text ends with CR/LF and is inserted with the Question style; it must land on the
        // last page.
        doc.setSelectedText(QStringLiteral("Eigens eingefügte Frage\r\n"));
        const int pages = doc.pageCount();
        QVERIFY(pages >= 3);
        QCOMPARE(doc.pageOfPosition(int(doc.plainText().indexOf(QStringLiteral("Eigens")))), pages);
        // Loading again replaces everything, page set-up included.
        QVERIFY(doc.load(keepFixture(QStringLiteral("document.rtf")), RichTextDocument::Format::Rtf));
        // A replacing load takes the fixture's paper width again and drops the inserted text and
        // the footer.
        QCOMPARE(doc.pageSetup().paperWidth, 12240);
        QVERIFY(!doc.plainText().contains(QStringLiteral("Eigens")));
        QVERIFY(!doc.hasFooter());
    }

    void brokenFileLeavesTheDocumentAlone()
    {
        // The file holds plain text, so both loading modes must reject it.
        QFile bad(m_dir.filePath(QStringLiteral("kaputt.rtf")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("Das ist kein RTF.");
        bad.close();
        RichTextDocument doc;
        doc.setSelectedText(QStringLiteral("Inhalt"));
        PageSetup s;
        s.paperWidth = 9000;
        doc.setPageSetup(s);
        QSignalSpy errors(&doc, &RichTextDocument::error);
        QVERIFY(!doc.load(bad.fileName(), RichTextDocument::Format::Rtf));
        QVERIFY(!doc.load(bad.fileName(), RichTextDocument::Format::Rtf, true));
        QVERIFY(!doc.load(m_dir.filePath(QStringLiteral("fehlt.rtf")), RichTextDocument::Format::Rtf));
        // One error signal per failed load: two for the bad file and one for the missing file.
        QCOMPARE(errors.count(), 3);
        QVERIFY(!doc.lastError().isEmpty());
        QCOMPARE(doc.plainText(), QStringLiteral("Inhalt"));
        // Neither the text nor the page setup changed by any of the three failed loads.
        QCOMPARE(doc.pageSetup(), s);
    }

    void rtfToPdfTool()
    {
        const QString pdf = m_dir.filePath(QStringLiteral("keep.pdf"));
        int rc = -1;
        const QString out = run({QStringLiteral("rtf-to-pdf"), keepFixture(QStringLiteral("document.rtf")), pdf}, &rc);
        QCOMPARE(rc, 0);
        // Standard output must be exactly "pages: 2" plus a newline, with nothing on error output.
        QVERIFY2(out.startsWith(QStringLiteral("pages: 2\n|")), qPrintable(out));
        QCOMPARE(pdfPages(pdf), 2);
        QString report;
        // The report text is printed if the check fails.
        QVERIFY2(PdfCheck::passes(pdf, &report), qPrintable(report));
    }

    void rtfToPdfToolFails_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing input") << QStringList{QStringLiteral("fehlt.rtf"), QStringLiteral("aus.pdf")} << QStringLiteral("fehlt.rtf");
        QTest::newRow("no output given") << QStringList{QStringLiteral("fehlt.rtf")} << QStringLiteral("usage");
        // "KEEP" is replaced by the real fixture in the test body; "gibtsnicht" is a folder that
        // does not exist in m_dir.
        QTest::newRow("output folder missing") << QStringList{QStringLiteral("KEEP"), QStringLiteral("gibtsnicht/aus.pdf")}
                                               << QStringLiteral("Die PDF-Datei");
    }
    void rtfToPdfToolFails()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        for (QString &a : args)
            a = a == QLatin1String("KEEP") ? keepFixture(QStringLiteral("document.rtf")) : m_dir.filePath(a);
        int rc = -1;
        const QString out = run(QStringList{QStringLiteral("rtf-to-pdf")} + args, &rc);
        // Each of the three failures must exit with code 1 and leave no aus.pdf directly in m_dir.
        QCOMPARE(rc, 1);
        QVERIFY2(out.contains(message), qPrintable(out));
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("aus.pdf"))));
    }
};

QTEST_MAIN(TestRichTextRtf)
#include "tst_richtextrtf.moc"
