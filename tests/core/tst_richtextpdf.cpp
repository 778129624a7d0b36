// The PDF writer, checked with poppler's tools the way a print service
// would: page count and size, embedded fonts, pictures at their resolution,
// JPEG photos as their own bytes, extractable text, trim box and document
// information, a file qpdf finds sound; and failures that leave nothing
// behind.

#include "PdfCheck.h"
#include "RichTextSamples.h"
#include "core/richtext/JpegPassThrough.h"
#include "core/richtext/LayoutUnits.h"
#include "core/richtext/PagePainter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// No code here uses qpdf's old PointerHolder; said so, its headers stay quiet.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>

#include <unistd.h>

using namespace RichText;

class TestRichTextPdf : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_pdf;
    int m_pages = 0;

    static QString run(const QString &tool, const QStringList &args)
    {
        QProcess p;
        p.start(tool, args);
        // Poppler reports a damaged file (a wrong offset, a repaired table)
        // on its error output and goes on; that counts as a failure here.
        const bool finished = p.waitForFinished(60000);
        const QByteArray errors = p.readAllStandardError();
        if (!finished || p.exitCode() != 0 || !errors.isEmpty())
            return QStringLiteral("FAILED: ") + QString::fromLocal8Bit(errors);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // pdfimages -list: one row of columns for each picture drawn.
    static QList<QStringList> imageRows(const QString &pdf)
    {
        QList<QStringList> rows;
        for (const QString &row : run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(QLatin1Char('\n')).mid(2)) {
            const QStringList cols = row.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (cols.size() > 10)
                rows << cols;
        }
        return rows;
    }

    static QString photo(const QString &name) { return QStringLiteral(KVENDO_FIXTURES_DIR "/photos/") + name; }

    static QByteArray bytesOf(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The bounding box of everything not white.
    static QRect ink(const QImage &img)
    {
        QRect box;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qMin(qRed(img.pixel(x, y)), qMin(qGreen(img.pixel(x, y)), qBlue(img.pixel(x, y)))) < 235)
                    box |= QRect(x, y, 1, 1);
        return box;
    }

    // Mean difference per colour channel (0 to 255) of two images in box.
    static double difference(const QImage &a, const QImage &b, const QRect &box)
    {
        double sum = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                sum += qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) + qAbs(qBlue(p) - qBlue(q));
            }
        return sum / (3.0 * qMax(1LL, qint64(box.width()) * box.height()));
    }

    // A page with nothing but the picture, written as PDF (once per use).
    QString pdfWithPicture(RichTextDocument &doc, const QString &picture, int uses = 1)
    {
        Samples::prepare(doc);
        doc.setPageSetup(a5());
        doc.setParagraphStyle(QStringLiteral("Image"));
        for (int i = 0; i < uses; ++i) {
            if (i > 0)
                doc.setSelectedText(QStringLiteral("\r\n"));
            if (!doc.insertPicture(picture))
                return QString();
        }
        const QString pdf = m_dir.filePath(QFileInfo(picture).completeBaseName() + QStringLiteral("-%1.pdf").arg(uses));
        QString report;
        if (!doc.save(pdf, RichTextDocument::Format::Pdf))
            return QString();
        if (!PdfCheck::passes(pdf, &report)) {
            qWarning("%s", qPrintable(report));
            return QString();
        }
        return pdf;
    }

    // An A5 book page: its size in points is not a whole number.
    static PageSetup a5()
    {
        PageSetup s;
        s.paperWidth = 8391;
        s.paperHeight = 11906;
        s.marginLeft = s.marginRight = 1134;
        s.marginTop = s.marginBottom = 1134;
        return s;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            QSKIP("poppler-utils is not installed");
        RichTextDocument doc;
        Samples::prepare(doc);
        doc.setPageSetup(a5());
        Samples::para(doc, QStringLiteral("Question"), QStringLiteral("Erste Seite: Grüße aus Köln"));
        Samples::para(doc, QStringLiteral("Paragraph"), QStringLiteral("Straße, Ärger über Öl – „Zitat“ ß"));
        doc.setParagraphStyle(QStringLiteral("Image"));
        QVERIFY(doc.insertPicture(Samples::writePhoto(m_dir.filePath(QStringLiteral("foto.jpg")), 1600, 1200)));
        QVERIFY(doc.setPictureScale(25, 25));
        doc.setSelectedText(QStringLiteral("\r\n"));
        QVERIFY(doc.insertPicture(Samples::writePhoto(m_dir.filePath(QStringLiteral("bild.png")), 40, 30, "PNG")));
        doc.setSelectedText(QStringLiteral("\r\n"));
        doc.insertPageBreak();
        Samples::para(doc, QStringLiteral("Paragraph"), QStringLiteral("Zweite Seite"));
        doc.addFooter();
        QVERIFY(doc.insertFooterPageNumber());
        QVERIFY(doc.setFooterParagraphStyle(QStringLiteral("Footer")));
        m_pages = doc.pageCount();
        QCOMPARE(m_pages, 2);
        doc.setPdfInfo({QStringLiteral("Oma Jürgen, kvendo"), QStringLiteral("Jürgen Öhler")});
        m_pdf = m_dir.filePath(QStringLiteral("buch.pdf"));
        QVERIFY2(doc.save(m_pdf, RichTextDocument::Format::Pdf), qPrintable(doc.lastError()));
        QString report;
        QVERIFY2(PdfCheck::passes(m_pdf, &report), qPrintable(report));
        if (qEnvironmentVariableIsSet("KVENDO_KEEP_PDF"))
            QFile::copy(m_pdf, qEnvironmentVariable("KVENDO_KEEP_PDF"));
    }

    void pagesAndPaperSize()
    {
        const QString info = run(QStringLiteral("pdfinfo"), {m_pdf});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(m_pages))), qPrintable(info));
        // 419.55 x 595.3 points exactly, although Qt rounds page sizes to
        // whole points.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+419.55 x 595.3 pts"))), qPrintable(info));
        // No printer margins (QPdfWriter adds 10 mm unless told): the first
        // word starts at the document's own margins.
        const QString boxes = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), m_pdf, QStringLiteral("-")});
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>Erste<"))
                                              .match(boxes);
        QVERIFY2(m.hasMatch(), qPrintable(boxes.left(2000)));
        const double margin = a5().marginLeft / 20.0;
        QVERIFY2(qAbs(m.captured(1).toDouble() - margin) < 1.0, qPrintable(m.captured(1)));
        QVERIFY2(m.captured(2).toDouble() >= margin && m.captured(2).toDouble() < margin + 20, qPrintable(m.captured(2)));
    }

    // What a print service's intake reads: the trim box (the size the
    // book is cut to) on every page, equal to the page, and who made it.
    void trimBoxAndDocumentInformation()
    {
        const QString info = run(QStringLiteral("pdfinfo"), {QStringLiteral("-box"), QStringLiteral("-l"),
                                                             QString::number(m_pages), m_pdf});
        for (int page = 1; page <= m_pages; ++page)
            for (const char *box : {"MediaBox", "TrimBox"})
                QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page\\s+%1 %2:\\s+0.00\\s+0.00\\s+419.55\\s+595.30\\n")
                                                              .arg(page)
                                                              .arg(QLatin1String(box)))),
                         qPrintable(info));
        // Poppler shows a missing trim box as the page: the file itself must say it.
        QPDF file;
        file.processFile(QFile::encodeName(m_pdf).constData());
        for (QPDFObjectHandle page : file.getAllPages())
            QCOMPARE(QString::fromStdString(page.getKey("/TrimBox").unparse()), QStringLiteral("[ 0 0 419.55 595.3 ]"));
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Oma Jürgen, kvendo\n"))), qPrintable(info));
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Author:\\s+Jürgen Öhler\n"))), qPrintable(info));
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Creator:\\s+Kvendo 1\\.0\\.3\n"))), qPrintable(info));
        // The small objects are packed into compressed object streams.
        QVERIFY(bytesOf(m_pdf).contains("/Type /ObjStm"));

        // Without an author the entry is left out rather than left empty.
        RichTextDocument doc;
        doc.setSelectedText(QStringLiteral("x"));
        doc.setPdfInfo({QStringLiteral("Du, kvendo"), QString()});
        const QString pdf = m_dir.filePath(QStringLiteral("ohne-name.pdf"));
        QVERIFY(doc.save(pdf, RichTextDocument::Format::Pdf));
        const QString plain = run(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY2(plain.contains(QRegularExpression(QStringLiteral("Title:\\s+Du, kvendo\n"))) && !plain.contains(QStringLiteral("Author:")),
                 qPrintable(plain));
    }

    void sizeNearAStandardPaperIsNotSnappedToIt()
    {
        RichTextDocument doc;
        PageSetup s;
        s.paperWidth = 594 * 20; // one point short of A4 each way
        s.paperHeight = 841 * 20;
        doc.setPageSetup(s);
        doc.setSelectedText(QStringLiteral("x"));
        const QString pdf = m_dir.filePath(QStringLiteral("fast-a4.pdf"));
        QVERIFY(doc.save(pdf, RichTextDocument::Format::Pdf));
        QString report;
        QVERIFY2(PdfCheck::passes(pdf, &report), qPrintable(report));
        const QString info = run(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+594 x 841 pts"))), qPrintable(info));
    }

    void everyFontEmbedded()
    {
        const QStringList rows = run(QStringLiteral("pdffonts"), {m_pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
        QVERIFY(!rows.isEmpty());
        for (const QString &row : rows) {
            const QStringList cols = row.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            // name type [encoding...] emb sub uni object ID: emb is fifth from the end
            QVERIFY2(cols.size() >= 7 && cols.at(cols.size() - 5) == QLatin1String("yes"), qPrintable(row));
        }
    }

    void picturesKeepTheirResolution()
    {
        QStringList sizes;
        for (const QStringList &cols : imageRows(m_pdf))
            if (cols.at(2) == QLatin1String("image"))
                sizes << cols.at(3) + QLatin1Char('x') + cols.at(4) + QLatin1Char(' ') + cols.at(8);
        sizes.sort();
        // JPEG photos go in as JPEG (DCT); PNG pictures go in lossless.
        QCOMPARE(sizes, (QStringList{QStringLiteral("1600x1200 jpeg"), QStringLiteral("40x30 image")}));
    }

    // A JPEG that a PDF reader shows as our own decoding does goes into the
    // file as its own bytes; any other picture is drawn by Qt's engine as
    // before. Either way the page looks as the program draws it.
    void photosGoInAsTheyAre_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<bool>("asItIs");
        QTest::addColumn<QString>("colour");
        QImage landscape(photo(QStringLiteral("landscape.jpg")));
        QVERIFY(!landscape.isNull());
        const QString progressive = m_dir.filePath(QStringLiteral("progressive.jpg"));
        QImageWriter writer(progressive, "jpeg");
        writer.setProgressiveScanWrite(true);
        QVERIFY(writer.write(landscape));
        QVERIFY(bytesOf(progressive).contains("\xFF\xC2")); // a progressive frame
        const QString grey = m_dir.filePath(QStringLiteral("grey.jpg"));
        QVERIFY(landscape.convertToFormat(QImage::Format_Grayscale8).save(grey, "JPG", 90));
        // Cut inside the picture's data, not at one of its markers.
        const QString cut = m_dir.filePath(QStringLiteral("cut.jpg"));
        QFile cutFile(cut);
        QVERIFY(cutFile.open(QIODevice::WriteOnly) && cutFile.write(bytesOf(photo(QStringLiteral("landscape.jpg"))).left(1000)) == 1000);
        cutFile.close();

        QTest::newRow("colour JPEG") << photo(QStringLiteral("landscape.jpg")) << true << QStringLiteral("rgb");
        QTest::newRow("progressive JPEG") << progressive << true << QStringLiteral("rgb");
        QTest::newRow("grey JPEG") << grey << true << QStringLiteral("gray");
        QTest::newRow("CMYK JPEG") << photo(QStringLiteral("cmyk.jpg")) << false << QStringLiteral("rgb");
        QTest::newRow("JPEG turned by EXIF") << photo(QStringLiteral("exif-rotated.jpg")) << false << QStringLiteral("rgb");
        QTest::newRow("cut-off JPEG") << photo(QStringLiteral("truncated.jpg")) << false << QStringLiteral("rgb");
        QTest::newRow("JPEG cut off in its data") << cut << false << QStringLiteral("rgb");
        QTest::newRow("PNG") << photo(QStringLiteral("portrait.png")) << false << QStringLiteral("rgb");
    }
    void photosGoInAsTheyAre()
    {
        QFETCH(QString, picture);
        QFETCH(bool, asItIs);
        QFETCH(QString, colour);
        RichTextDocument doc;
        const QString pdf = pdfWithPicture(doc, picture);
        QVERIFY2(!pdf.isEmpty(), qPrintable(doc.lastError()));

        const QList<QStringList> rows = imageRows(pdf);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].at(5), colour);
        QTemporaryDir out;
        const QString extracted = run(QStringLiteral("pdfimages"), {QStringLiteral("-all"), pdf, out.filePath(QStringLiteral("bild"))});
        QVERIFY2(!extracted.startsWith(QStringLiteral("FAILED")), qPrintable(extracted));
        const QStringList files = QDir(out.path()).entryList(QDir::Files);
        QCOMPARE(files.size(), 1);
        QCOMPARE(bytesOf(out.filePath(files[0])) == bytesOf(picture), asItIs);
        if (asItIs)
            QVERIFY2(files[0].endsWith(QLatin1String(".jpg")), qPrintable(files[0]));

        // Poppler's page against the program's own drawing of it: the
        // picture at the same place and size, and the same picture.
        const QString base = out.filePath(QStringLiteral("seite"));
        const QString shown = run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("144"), QStringLiteral("-png"),
                                                             QStringLiteral("-singlefile"), pdf, base});
        QVERIFY2(!shown.startsWith(QStringLiteral("FAILED")), qPrintable(shown));
        const QImage page = QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!page.isNull());
        QImage drawn(page.size(), QImage::Format_RGB32);
        drawn.fill(Qt::white);
        QPainter p(&drawn);
        p.scale(144.0 / Units::LayoutDpi, 144.0 / Units::LayoutDpi);
        PagePainter::paintPage(&p, doc.pages(), 0);
        p.end();
        const QRect onPage = ink(page), onScreen = ink(drawn);
        QVERIFY2(onPage.width() > 20 && onPage.height() > 20, qPrintable(QStringLiteral("%1 x %2").arg(onPage.width()).arg(onPage.height())));
        const QString boxes = QStringLiteral("%1 against %2").arg(QDebug::toString(onPage), QDebug::toString(onScreen));
        QVERIFY2(qAbs(onPage.left() - onScreen.left()) <= 1 && qAbs(onPage.top() - onScreen.top()) <= 1
                     && qAbs(onPage.right() - onScreen.right()) <= 1 && qAbs(onPage.bottom() - onScreen.bottom()) <= 1,
                 qPrintable(boxes));
        const double diff = difference(page, drawn, onPage & onScreen);
        QVERIFY2(diff < 6, qPrintable(QString::number(diff)));
    }

    void samePhotoTwiceIsStoredOnce()
    {
        RichTextDocument doc;
        const QString picture = photo(QStringLiteral("landscape.jpg"));
        const QString pdf = pdfWithPicture(doc, picture, 2);
        QVERIFY2(!pdf.isEmpty(), qPrintable(doc.lastError()));
        const QList<QStringList> rows = imageRows(pdf);
        QCOMPARE(rows.size(), 2);
        // One image object, drawn twice, with the photo's bytes.
        QCOMPARE(rows[0].at(10), rows[1].at(10));
        QCOMPARE(rows[0].at(8), QStringLiteral("jpeg"));
        const QByteArray file = bytesOf(pdf);
        const QByteArray jpeg = bytesOf(picture);
        QCOMPARE(file.count(jpeg), 1);
    }

    // A placeholder that was drawn but is not in the file (Qt wrote it in a
    // way we do not know) is reported, so that the writer draws the photos
    // through Qt's engine instead of sending a file with a placeholder in it.
    void missingPlaceholderIsReported()
    {
        JpegPassThrough jpegs;
        QVERIFY(jpegs.replacePlaceholders(*std::make_unique<QPDF>())); // nothing drawn, nothing to find
        QVERIFY(!jpegs.placeholder(QStringLiteral("foto"), bytesOf(photo(QStringLiteral("landscape.jpg")))).isNull());
        QPDF pdf;
        pdf.processFile(QFile::encodeName(m_pdf).constData());
        QVERIFY(!jpegs.replacePlaceholders(pdf));
    }

    void textExtractsInReadingOrder()
    {
        const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), m_pdf,
                                                                QStringLiteral("-")});
        const int first = text.indexOf(QStringLiteral("Erste Seite: Grüße aus Köln"));
        const int umlauts = text.indexOf(QStringLiteral("Straße, Ärger über Öl – „Zitat“ ß"));
        const int second = text.indexOf(QStringLiteral("Zweite Seite"));
        QVERIFY2(first >= 0 && umlauts > first && second > umlauts, qPrintable(text));
        // The footers' page numbers, one per page.
        const QStringList pages = text.split(QLatin1Char('\f'));
        QVERIFY(pages.size() >= 2);
        QVERIFY2(pages[0].trimmed().endsWith(QLatin1Char('1')), qPrintable(pages[0]));
        QVERIFY2(pages[1].trimmed().endsWith(QLatin1Char('2')), qPrintable(pages[1]));
    }

    void footerFromTheMarkedPageAndEveryLineOnce_data()
    {
        QTest::addColumn<int>("lineHeightType");
        QTest::addColumn<double>("lineHeight");
        QTest::newRow("single") << int(QTextBlockFormat::SingleHeight) << 0.0;
        QTest::newRow("proportional") << int(QTextBlockFormat::ProportionalHeight) << 130.0;
    }
    void footerFromTheMarkedPageAndEveryLineOnce()
    {
        // Title pages without a number: the footer starts on page 2, which
        // shows its real number. Paragraphs of five lines run over the page
        // ends: each line is written on its own page only, not also (hidden
        // by the clip) on the page before or after.
        QFETCH(int, lineHeightType);
        QFETCH(double, lineHeight);
        RichTextDocument doc;
        Samples::prepare(doc);
        QTextBlockFormat height;
        height.setLineHeight(lineHeight, lineHeightType);
        for (int i = 0; i < 20; ++i) {
            doc.setParagraphStyle(QStringLiteral("Paragraph"));
            doc.cursor().mergeBlockFormat(height);
            const QString word = i == 12 ? QStringLiteral("Hier") : QStringLiteral("Text");
            doc.setSelectedText(QStringList(5, word).join(QLatin1Char('\v')) + QStringLiteral("\r\n"));
        }
        doc.setSelStart(int(doc.plainText().indexOf(QStringLiteral("Hier"))));
        QTextBlockFormat starts;
        starts.setProperty(FooterStartsProperty, true);
        doc.cursor().mergeBlockFormat(starts);
        doc.addFooter();
        QVERIFY(doc.insertFooterPageNumber());
        QVERIFY(doc.pageCount() >= 3);
        QCOMPARE(doc.pageOfPosition(doc.selStart()), 2);
        const QString pdf = m_dir.filePath(QStringLiteral("fusszeile.pdf"));
        QVERIFY2(doc.save(pdf, RichTextDocument::Format::Pdf), qPrintable(doc.lastError()));
        QString report;
        QVERIFY2(PdfCheck::passes(pdf, &report), qPrintable(report));
        const QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QCOMPARE(text.count(QStringLiteral("Text")), 95);
        QCOMPARE(text.count(QStringLiteral("Hier")), 5);
        const QStringList pages = text.split(QLatin1Char('\f'));
        QVERIFY2(pages.size() >= 3, qPrintable(text));
        QVERIFY2(pages[0].simplified().endsWith(QLatin1String("Text")), qPrintable(pages[0].right(40)));
        for (int i = 1; i < doc.pageCount(); ++i)
            QVERIFY2(pages[i].simplified().endsWith(QStringLiteral("Text %1").arg(i + 1)), qPrintable(pages[i].right(40)));
    }

    void failureLeavesNothingBehind_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("readOnlyFile");
        QTest::newRow("target is a folder") << QStringLiteral("ordner") << false;
        QTest::newRow("folder missing") << QStringLiteral("fehlt/buch.pdf") << false;
        QTest::newRow("read-only file") << QStringLiteral("schreibgeschuetzt.pdf") << true;
    }
    void failureLeavesNothingBehind()
    {
        QFETCH(QString, target);
        QFETCH(bool, readOnlyFile);
        QTemporaryDir dir;
        const QString path = dir.filePath(target);
        if (target == QLatin1String("ordner"))
            QVERIFY(QDir().mkpath(path));
        if (readOnlyFile) {
            if (geteuid() == 0)
                QSKIP("root may write read-only files");
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("alt");
            f.close();
            QVERIFY(f.setPermissions(QFileDevice::ReadOwner));
        }
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        RichTextDocument doc;
        doc.setSelectedText(QStringLiteral("Text"));
        QSignalSpy errors(&doc, &RichTextDocument::error);
        QVERIFY(!doc.save(path, RichTextDocument::Format::Pdf));
        QCOMPARE(errors.count(), 1);
        QVERIFY2(doc.lastError().startsWith(QStringLiteral("Die PDF-Datei")), qPrintable(doc.lastError()));
        QVERIFY(doc.lastError().contains(path));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        if (readOnlyFile) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("alt"));
        }
    }

    void overwritesAnExistingPdf()
    {
        const QString path = m_dir.filePath(QStringLiteral("alt.pdf"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(100000, 'x'));
        f.close();
        RichTextDocument doc;
        doc.setSelectedText(QStringLiteral("neu"));
        QVERIFY(doc.save(path, RichTextDocument::Format::Pdf));
        QVERIFY(run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}).contains(QStringLiteral("neu")));
        QString report;
        QVERIFY2(PdfCheck::passes(path, &report), qPrintable(report));
    }
};

QTEST_MAIN(TestRichTextPdf)
#include "tst_richtextpdf.moc"
