/*
 * Tests the upload path from an opened book to a local HTTP server. A fixture book is copied into
 * a fresh folder and opened. UploadPackage.prepare then writes the book PDF, an optional cover
 * copy and an info XML there under a new base name. UploadTransfer posts those files as named
 * parts to an UploadTestServer and reports an outcome, an error text and an order page. The server
 * records the method, path, parts, request and connection counts and its own parse error, so each
 * test checks both ends. Further tests cover the command-line tool, address helpers and publisher
 * settings.
 */
#include "core/upload/PublisherConfig.h"
#include "core/upload/UploadPackage.h"
#include "core/upload/UploadTransfer.h"

#include "FakeBookPdf.h"
#include "TestSupport.h"
#include "UploadTestServer.h"
#include "core/base/Dos.h"
#include "core/base/Globals.h"
#include "core/base/IniFile.h"
#include "core/book/cBook.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QTest>

// Each test opens its own copy of the fixture book, so files one package writes or removes never
// meet another test's files.
class TestUpload : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // One book object for all tests; openFixtureBook reopens it on each new folder.
    cBook m_book;
    // Folder counter: the first call makes book-1, the next book-2, so every call starts in an
    // empty folder.
    int m_books = 0;

    // The fixture book copied to a fresh folder, opened as the current book.
    void openFixtureBook()
    {
        // The trailing slash matters, because later code joins Global::BookPath and a bare file
        // name with no separator.
        const QString folder = m_dir.path() + QStringLiteral("/book-%1/").arg(++m_books);
        QVERIFY(QDir().mkpath(folder));
        // Only these two files are copied, and several tests compare the folder listing against
        // exactly this pair after cleanup.
        for (const char *name : {"content.xml", "image-001.jpg"})
            QVERIFY(Dos::FileCopyTo(TestSupport::fixturePath(QStringLiteral("upload/book/")) + QLatin1String(name),
                                    folder + QLatin1String(name)));
        // Set before BookOpen; the same path is later handed to prepare as the folder the package
        // writes into.
        Global::BookPath = folder;
        QVERIFY(m_book.BookOpen(Global::BookPath));
    }

    // Lists files only, sorted by name, so results compare directly with sorted lists; subfolders
    // are not listed, which is why packageFailures checks them separately.
    static QStringList filesIn(const QString &folder)
    {
        return QDir(folder).entryList(QDir::Files, QDir::Name);
    }

    // Builds the parts in the order the server checks them: book, cover when the package has one,
    // then info; an empty coverFile drops the cover part, so only two parts are sent.
    static QList<UploadTransfer::FilePart> partsOf(const UploadPackage &p)
    {
        QList<UploadTransfer::FilePart> parts{{QStringLiteral("book"), p.bookFile()}};
        if (!p.coverFile().isEmpty())
            parts << UploadTransfer::FilePart{QStringLiteral("coverimage"), p.coverFile()};
        parts << UploadTransfer::FilePart{QStringLiteral("info"), p.InfoFile()};
        return parts;
    }

private slots:
    void initTestCase()
    {
        // The temporary folder is needed by every later test, so an invalid one stops the run
        // here.
        QVERIFY(m_dir.isValid());
        // Runs once, before any test opens a book.
        TestSupport::isolateHome(m_dir);
    }

    // The whole way from the book to the server, and what the server got.
    void sendsThePackage()
    {
        openFixtureBook();
        UploadTestServer server;
        QVERIFY(server.listen());
        // A 200 answer with status ok and a url element gives Done, and that url becomes the order
        // page.
        server.body = "<answer><status>ok</status><url>https://www.example.com/bestellen/4711</url></answer>";

        FakeBookPdf pdf;
        UploadPackage package;
        // prepare returns nonzero on success; packageFailures expects 0 when it fails.
        QVERIFY(package.prepare(m_book, pdf, Global::BookPath, QStringLiteral("heinz.meyer@example.com"),
                                QStringLiteral("softcover")));
        const QString base = package.baseName();
        // The base name is a lowercase GUID in 8-4-4-4-12 hex groups, the same form NewGuidString
        // is tested for.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"))
                    .match(base).hasMatch());

        // The reference is made apart from the package and becomes the last segment of the request
        // path checked below.
        const QString reference = UploadTransfer::newReferenceNumber();
        UploadTransfer transfer;
        // The spy is attached before start so that no progress emission is missed.
        QSignalSpy progress(&transfer, &UploadTransfer::progress);
        transfer.start(UploadTransfer::uploadAddress(server.baseAddress(), reference), partsOf(package));
        QCOMPARE(transfer.waitForFinished(), UploadTransfer::Done);
        QCOMPARE(transfer.orderPage(), QStringLiteral("https://www.example.com/bestellen/4711"));
        QVERIFY(!progress.isEmpty());
        // Progress runs from 0 at the first emission to 100 at the last.
        QCOMPARE(progress.first().first().toInt(), 0);
        QCOMPARE(progress.last().first().toInt(), 100);

        QCOMPARE(server.error, QString());
        QCOMPARE(server.requests, 1);
        QCOMPARE(server.method, QByteArray("POST"));
        // The path is a fixed prefix followed by the reference number.
        QCOMPARE(server.path, "/api/upload/kvendo/" + reference.toLatin1());
        QCOMPARE(server.parts.size(), 3);
        QCOMPARE(server.parts.at(0).name, QByteArray("book"));
        // Each part's file name is the base name plus a suffix: -book.pdf, -cover with the cover
        // picture's extension, and -info.xml.
        QCOMPARE(server.parts.at(0).fileName, (base + QStringLiteral("-book.pdf")).toLatin1());
        QCOMPARE(server.parts.at(0).data, pdf.bytes);
        QCOMPARE(server.parts.at(1).name, QByteArray("coverimage"));
        QCOMPARE(server.parts.at(1).fileName, (base + QStringLiteral("-cover.jpg")).toLatin1());
        QByteArray cover;
        // The cover part must carry the original picture's bytes unchanged.
        QVERIFY(Dos::FileReadText(Global::BookPath + QStringLiteral("image-001.jpg"), cover));
        QCOMPARE(server.parts.at(1).data, cover);
        QCOMPARE(server.parts.at(2).name, QByteArray("info"));
        QCOMPARE(server.parts.at(2).fileName, (base + QStringLiteral("-info.xml")).toLatin1());

        // The info file byte for byte, with the base name and time of this upload.
        QByteArray expected;
        // The fixture holds the expected info file with BASE and DATE placeholders, which are
        // filled from this upload before the byte comparison.
        QVERIFY(Dos::FileReadText(TestSupport::fixturePath(QStringLiteral("upload/book/expected-info.xml")), expected));
        expected.replace("BASE", base.toLatin1());
        const QByteArray info = server.parts.at(2).data;
        // Adding 6 skips the length of "<date>". The 19 characters are dd.mm.yyyy (10), a space
        // (1) and hh:mm:ss (8). The received date is copied into the expected text and its format
        // is checked on its own just below.
        const qsizetype date = info.indexOf("<date>") + 6;
        expected.replace("DATE", info.mid(date, 19));
        QCOMPARE(info, expected);
        QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d$"))
                    .match(QString::fromLatin1(info.mid(date, 19))).hasMatch());

        package.removeFiles();
        // After removeFiles only the two fixture files remain, so the PDF, the cover copy and the
        // info file are gone.
        QCOMPARE(filesIn(Global::BookPath), QStringList({QStringLiteral("content.xml"), QStringLiteral("image-001.jpg")}));
    }

    // Clearing the cover name leaves the package with no cover file, so the info part follows the
    // book part directly.
    void bookWithoutCoverSendsTwoParts()
    {
        openFixtureBook();
        m_book.SetCoverImage(QString());
        UploadTestServer server;
        QVERIFY(server.listen());
        FakeBookPdf pdf;
        UploadPackage package;
        QVERIFY(package.prepare(m_book, pdf, Global::BookPath, QStringLiteral("a@example.com"), QStringLiteral("hardcover")));
        QCOMPARE(package.coverFile(), QString());
        UploadTransfer transfer;
        transfer.start(UploadTransfer::uploadAddress(server.baseAddress(), QStringLiteral("0042")), partsOf(package));
        QCOMPARE(transfer.waitForFinished(), UploadTransfer::Done);
        QCOMPARE(server.error, QString());
        QCOMPARE(server.parts.size(), 2);
        QCOMPARE(server.parts.at(0).name, QByteArray("book"));
        QCOMPARE(server.parts.at(1).name, QByteArray("info"));
        // The info file still holds an empty coverimage element, written with CRLF line ends and a
        // two-space indent.
        QVERIFY(server.parts.at(1).data.contains("\r\n  <coverimage></coverimage>\r\n"));
        QCOMPARE(server.path, QByteArray("/api/upload/kvendo/0042"));
        package.removeFiles();
        // Cleanup leaves just the two fixture files.
        QCOMPARE(filesIn(Global::BookPath).size(), 2);
    }

    // Every way the server can answer, and what the transfer makes of it.
    void serverAnswers_data()
    {
        // Mode and outcome are stored as int and cast back in serverAnswers.
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("orderPage");
        const int answer = UploadTestServer::Answer;
        // Element names match whatever their case, and the address is trimmed of surrounding white
        // space and lowercased as a whole, query included.
        QTest::newRow("ok with address in capitals")
            << answer << 200 << QByteArray("<Answer><STATUS>OK</STATUS><URL>  HTTPS://Shop.Example.com/Order?ID=AbC \r\n</URL></Answer>")
            << int(UploadTransfer::Done) << QString() << QStringLiteral("https://shop.example.com/order?id=abc");
        // A status of ok with no url element is still Done, with an empty order page; no root
        // element is needed.
        QTest::newRow("ok without address") << answer << 200 << QByteArray("<status>ok</status>")
                                            << int(UploadTransfer::Done) << QString() << QString();
        QTest::newRow("empty url element") << answer << 200 << QByteArray("<status>ok</status><url></url>")
                                           << int(UploadTransfer::Done) << QString() << QString();
        // An unclosed url element is ignored rather than failing the upload.
        QTest::newRow("url never closed") << answer << 200 << QByteArray("<status>ok</status><url>https://x.example.com")
                                          << int(UploadTransfer::Done) << QString() << QString();
        // Any status other than ok fails with the generic error text, even when an address is
        // present.
        QTest::newRow("status not ok") << answer << 200 << QByteArray("<status>error</status><url>https://x.example.com</url>")
                                       << int(UploadTransfer::Failed) << QStringLiteral("Server-Error") << QString();
        QTest::newRow("malformed answer") << answer << 200 << QByteArray("<html><body>Wartungsarbeiten</body></html>")
                                          << int(UploadTransfer::Failed) << QStringLiteral("Server-Error") << QString();
        // An empty body on 200 is a failure.
        QTest::newRow("empty answer") << answer << 200 << QByteArray()
                                      << int(UploadTransfer::Failed) << QStringLiteral("Server-Error") << QString();
        // A 302 with an ok body fails with the generic text, not the numbered form that 500 gets.
        QTest::newRow("redirect is no success") << answer << 302 << QByteArray("<status>ok</status>")
                                                << int(UploadTransfer::Failed) << QStringLiteral("Server-Error") << QString();
        // On 500 the body is ignored; the error text starts with the HTTP status code.
        QTest::newRow("http error, even with ok in it")
            << answer << 500 << QByteArray("<status>ok</status>") << int(UploadTransfer::Failed)
            << QStringLiteral("500 - Der Server hat die Übertragung abgelehnt") << QString();
        // Drop ignores the status column; a lost connection gives numbered error 2.
        QTest::newRow("dropped connection")
            << int(UploadTestServer::Drop) << 0 << QByteArray() << int(UploadTransfer::Failed)
            << QStringLiteral("2 - Die Verbindung wurde vom Server getrennt") << QString();
    }
    // Runs each row on a fresh book and server with reference 0001; an empty server.error shows
    // the request itself arrived well-formed.
    void serverAnswers()
    {
        QFETCH(int, mode);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, outcome);
        QFETCH(QString, error);
        QFETCH(QString, orderPage);
        openFixtureBook();
        UploadTestServer server;
        QVERIFY(server.listen());
        server.mode = UploadTestServer::Mode(mode);
        server.status = status;
        server.body = body;
        FakeBookPdf pdf;
        UploadPackage package;
        QVERIFY(package.prepare(m_book, pdf, Global::BookPath, QStringLiteral("a@example.com"), QStringLiteral("hardcover")));
        UploadTransfer transfer;
        transfer.start(UploadTransfer::uploadAddress(server.baseAddress(), QStringLiteral("0001")), partsOf(package));
        QCOMPARE(int(transfer.waitForFinished()), outcome);
        QCOMPARE(transfer.errorText(), error);
        QCOMPARE(transfer.orderPage(), orderPage);
        QCOMPARE(server.error, QString());
        package.removeFiles();
        // Even after failure, cleanup leaves only the two fixture files.
        QCOMPARE(filesIn(Global::BookPath).size(), 2);
    }

    // A server that reads the whole book and closes the connection without
    // a word has perhaps taken the order: the book is not sent a second time.
    void closedAfterTheRequestIsNotSentAgain_data()
    {
        QTest::addColumn<int>("mode");
        // Close and Drop end the connection in two different ways, and both must give the same
        // result.
        QTest::newRow("closed") << int(UploadTestServer::Close);
        QTest::newRow("reset") << int(UploadTestServer::Drop);
    }
    void closedAfterTheRequestIsNotSentAgain()
    {
        QFETCH(int, mode);
        openFixtureBook();
        UploadTestServer server;
        QVERIFY(server.listen());
        server.mode = UploadTestServer::Mode(mode);
        FakeBookPdf pdf;
        UploadPackage package;
        QVERIFY(package.prepare(m_book, pdf, Global::BookPath, QStringLiteral("a@example.com"), QStringLiteral("hardcover")));
        UploadTransfer transfer;
        transfer.start(UploadTransfer::uploadAddress(server.baseAddress(), QStringLiteral("0005")), partsOf(package));
        QCOMPARE(transfer.waitForFinished(), UploadTransfer::Failed);
        // Time for a request sent again to arrive.
        QTest::qWait(300);
        // A retry would open a second connection and make a second request, so both counts must
        // stay at 1.
        QCOMPARE(server.connections, 1);
        QCOMPARE(server.requests, 1);
        QCOMPARE(server.error, QString());
        // Both ways of closing are reported as numbered error 2.
        QCOMPARE(transfer.errorText(), QStringLiteral("2 - Die Verbindung wurde vom Server getrennt"));
        package.removeFiles();
    }

    void connectionRefused()
    {
        // The server lives only in the inner scope: its port is known, but once it is destroyed
        // nothing listens there, so the connection is refused.
        quint16 port = 0;
        {
            UploadTestServer server;
            QVERIFY(server.listen());
            port = server.port();
        }
        FakeBookPdf pdf;
        const QString file = m_dir.path() + QStringLiteral("/refused.pdf");
        QString error;
        // The PDF is exported directly and sent as the only part, since no book or package is
        // needed here.
        QVERIFY(pdf.exportPdf(file, {}, error));
        UploadTransfer transfer;
        transfer.start(UploadTransfer::uploadAddress(QStringLiteral("http://127.0.0.1:%1").arg(port), QStringLiteral("0002")),
                       {{QStringLiteral("book"), file}});
        QCOMPARE(transfer.waitForFinished(), UploadTransfer::Failed);
        // A refused connection is numbered error 1.
        QCOMPARE(transfer.errorText(), QStringLiteral("1 - Der Server ist nicht erreichbar"));
    }

    // A server that takes the book and then says nothing ends the transfer.
    void silentServerTimesOut()
    {
        openFixtureBook();
        UploadTestServer server;
        QVERIFY(server.listen());
        server.mode = UploadTestServer::Silent;
        FakeBookPdf pdf;
        UploadPackage package;
        QVERIFY(package.prepare(m_book, pdf, Global::BookPath, QStringLiteral("a@example.com"), QStringLiteral("hardcover")));
        UploadTransfer transfer;
        // Set before start; 300 ms without data from the server ends the transfer.
        transfer.setInactivityTimeout(300);
        transfer.start(UploadTransfer::uploadAddress(server.baseAddress(), QStringLiteral("0003")), partsOf(package));
        QCOMPARE(transfer.waitForFinished(), UploadTransfer::Failed);
        // A timeout is numbered error 4.
        QCOMPARE(transfer.errorText(), QStringLiteral("4 - Der Server antwortet nicht"));
        // One request counted shows the book was sent before the timeout hit.
        QCOMPARE(server.requests, 1);
        package.removeFiles();
    }

    void cancel_data()
    {
        QTest::addColumn<bool>("atOnce");
        QTest::newRow("while waiting for the answer") << false;
        QTest::newRow("right after the start") << true;
    }
    // The Silent server never answers and the timeout is one minute, so only cancel can end the
    // transfer within the test.
    void cancel()
    {
        QFETCH(bool, atOnce);
        openFixtureBook();
        UploadTestServer server;
        QVERIFY(server.listen());
        server.mode = UploadTestServer::Silent;
        FakeBookPdf pdf;
        UploadPackage package;
        QVERIFY(package.prepare(m_book, pdf, Global::BookPath, QStringLiteral("a@example.com"), QStringLiteral("hardcover")));
        UploadTransfer transfer;
        transfer.setInactivityTimeout(60000);
        // Counts finished emissions, which must stay at one although cancel is called twice.
        QSignalSpy finished(&transfer, &UploadTransfer::finished);
        transfer.start(UploadTransfer::uploadAddress(server.baseAddress(), QStringLiteral("0004")), partsOf(package));
        if (atOnce)
            transfer.cancel();
        else
            QTimer::singleShot(0, &transfer, [&] {
                QTRY_COMPARE(server.requests, 1);
                transfer.cancel();
            });
        QCOMPARE(transfer.waitForFinished(), UploadTransfer::Cancelled);
        // A cancelled transfer has no error text.
        QCOMPARE(transfer.errorText(), QString());
        QCOMPARE(finished.size(), 1);
        transfer.cancel(); // after the end: nothing happens
        // The late cancel leaves the outcome unchanged.
        QCOMPARE(transfer.outcome(), UploadTransfer::Cancelled);
        package.removeFiles();
        // Cancelling still lets the package remove its files.
        QCOMPARE(filesIn(Global::BookPath).size(), 2);
    }

    // 123, 124 and 126 are the catalogue numbers whose texts, checked in the utilities test, speak
    // of the PDF, the cover picture and the info file.
    void packageFailures_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("message");
        QTest::newRow("pdf refused") << "pdf" << 123;
        // An error text reported by the PDF export fails the package even though the export
        // signals success.
        QTest::newRow("pdf error reported with success") << "pdf-error" << 123;
        // The book names a cover picture that is not in the folder.
        QTest::newRow("cover picture missing") << "cover" << 124;
        // afterWrite runs once the PDF is written and makes a folder at the info file's path,
        // derived by swapping the -book.pdf suffix for -info.xml, so the info file cannot be
        // written.
        QTest::newRow("info file cannot be written") << "info" << 126;
    }
    void packageFailures()
    {
        QFETCH(QString, what);
        QFETCH(int, message);
        openFixtureBook();
        FakeBookPdf pdf;
        if (what == QLatin1String("pdf"))
            pdf.fail = true;
        if (what == QLatin1String("pdf-error"))
            pdf.reportError = QStringLiteral("Schrift fehlt");
        if (what == QLatin1String("cover"))
            m_book.SetCoverImage(QStringLiteral("image-009.png"));
        if (what == QLatin1String("info"))
            pdf.afterWrite = [](const QString &path) {
                QDir().mkpath(QString(path).replace(QStringLiteral("-book.pdf"), QStringLiteral("-info.xml")));
            };
        UploadPackage package;
        // A failed prepare returns 0 and keeps the message number and a nonempty LastError.
        QCOMPARE(package.prepare(m_book, pdf, Global::BookPath, QStringLiteral("a@example.com"),
                                 QStringLiteral("hardcover")),
                 0);
        QCOMPARE(package.failedMessage(), message);
        QVERIFY(!package.LastError().isEmpty());
        package.removeFiles();
        // The blocking folder is the test's own, so the test removes it; the checks below then
        // show that removeFiles also deleted the PDF written before the failure.
        if (what == QLatin1String("info"))
            QDir(package.InfoFile()).removeRecursively();
        QCOMPARE(filesIn(Global::BookPath), QStringList({QStringLiteral("content.xml"), QStringLiteral("image-001.jpg")}));
        QCOMPARE(QDir(Global::BookPath).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
    }

    // A cover name from the book file that is not a bare file name in the
    // book folder is no cover: nothing outside the book is read or sent.
    // Bare names with characters that XML or a part header treat specially
    // arrive whole and well-formed.
    void coverNamesFromOutside_data()
    {
        // Each row is a cover name as the book file might hold it, whether a cover part is sent,
        // and the extension of the sent copy.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QByteArray>("extension"); // of the sent copy, as the info file and the part header carry it
        QTest::newRow("parent folder") << QStringLiteral("../secret.jpg") << false << QByteArray();
        // SECRET is swapped at run time for the absolute path of a copy outside the book folder.
        QTest::newRow("absolute") << QStringLiteral("SECRET") << false << QByteArray();
        QTest::newRow("dot dot") << QStringLiteral("..") << false << QByteArray();
        // A line feed in the name is refused, so no extra header line can reach the part header.
        QTest::newRow("line feed") << QStringLiteral("a.jpg\nContent-Type: text/html") << false << QByteArray();
        QTest::newRow("drive") << QStringLiteral("C:\\secret.jpg") << false << QByteArray();
        QTest::newRow("backslashes") << QStringLiteral("..\\secret.jpg") << false << QByteArray();
        // The quote arrives percent-encoded as %22 in the copy's extension.
        QTest::newRow("quote") << QStringLiteral("bild.j\"pg") << true << QByteArray("j%22pg");
        // Markup characters are kept in the file name and must still leave the info XML
        // well-formed.
        QTest::newRow("markup") << QStringLiteral("bild.<&>") << true << QByteArray("<&>");
    }
    void coverNamesFromOutside()
    {
        QFETCH(QString, name);
        QFETCH(bool, sent);
        QFETCH(QByteArray, extension);
        openFixtureBook();
        // A copy of the picture is placed outside the book folder, fresh for each row, so a leaked
        // read would show up as a third part with its bytes.
        const QString secret = m_dir.path() + QStringLiteral("/secret.jpg");
        QFile::remove(secret);
        QVERIFY(QFile::copy(Global::BookPath + QStringLiteral("image-001.jpg"), secret));
        if (name == QLatin1String("SECRET"))
            name = secret;
        // Names meant to be sent get a real picture file under that exact name in the book folder.
        if (sent)
            QVERIFY(QFile::copy(Global::BookPath + QStringLiteral("image-001.jpg"), Global::BookPath + name));
        m_book.SetCoverImage(name);

        UploadTestServer server;
        QVERIFY(server.listen());
        FakeBookPdf pdf;
        UploadPackage package;
        QVERIFY(package.prepare(m_book, pdf, Global::BookPath, QStringLiteral("a@example.com"), QStringLiteral("hardcover")));
        // The package has a cover file exactly when the row expects one to be sent.
        QCOMPARE(package.coverFile().isEmpty(), !sent);
        UploadTransfer transfer;
        transfer.start(UploadTransfer::uploadAddress(server.baseAddress(), QStringLiteral("0042")), partsOf(package));
        // A refused cover name does not stop the upload; it goes on without a cover part.
        QCOMPARE(transfer.waitForFinished(), UploadTransfer::Done);
        QCOMPARE(server.error, QString());
        QCOMPARE(server.parts.size(), sent ? 3 : 2);

        const QByteArray info = server.parts.last().data;
        // Parsing with QXmlStreamReader shows that the info file is well-formed and yields the
        // decoded text of the coverimage element.
        QXmlStreamReader xml(info);
        QString coverElement;
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("coverimage"))
                coverElement = xml.readElementText();
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        if (sent) {
            const QByteArray copy = package.baseName().toLatin1() + "-cover.";
            QCOMPARE(server.parts.at(1).fileName, copy + extension);
            // After decoding, the element must equal CoverFileName for this base name, so escaping
            // in the info file round-trips.
            QCOMPARE(coverElement, UploadPackage::CoverFileName(package.baseName(), name));
            QByteArray bytes;
            QVERIFY(Dos::FileReadText(Global::BookPath + QStringLiteral("image-001.jpg"), bytes));
            QCOMPARE(server.parts.at(1).data, bytes);
        } else {
            QCOMPARE(coverElement, QString());
        }
        package.removeFiles();
        // The outside copy survives cleanup, so removeFiles touches nothing beyond the package's
        // own files.
        QVERIFY(QFile::exists(secret));
    }

    void coverNamesAndFreshBaseNames()
    {
        // CoverFileName keeps the text after the last dot, with its case: a name without a dot
        // gives b-cover. with an empty extension, and a.b.PNG gives b-cover.PNG.
        QCOMPARE(UploadPackage::CoverFileName(QStringLiteral("b"), QStringLiteral("image-001.jpg")), QStringLiteral("b-cover.jpg"));
        QCOMPARE(UploadPackage::CoverFileName(QStringLiteral("b"), QStringLiteral("titelbild")), QStringLiteral("b-cover."));
        QCOMPARE(UploadPackage::CoverFileName(QStringLiteral("b"), QStringLiteral("a.b.PNG")), QStringLiteral("b-cover.PNG"));
        openFixtureBook();
        FakeBookPdf pdf;
        UploadPackage first, second;
        QVERIFY(first.prepare(m_book, pdf, Global::BookPath, QStringLiteral("a@example.com"), QStringLiteral("hardcover")));
        QVERIFY(second.prepare(m_book, pdf, Global::BookPath, QStringLiteral("a@example.com"), QStringLiteral("hardcover")));
        // Two packages prepared from the same book in the same folder get different base names, so
        // their files do not collide.
        QVERIFY(first.baseName() != second.baseName());
        first.removeFiles();
        second.removeFiles();
    }

    void addresses()
    {
        // A trailing slash on the server address does not double the slash before the path.
        QCOMPARE(UploadTransfer::uploadAddress(QStringLiteral("https://upload.example.com/"), QStringLiteral("0042")),
                 QUrl(QStringLiteral("https://upload.example.com/api/upload/kvendo/0042")));
        QCOMPARE(UploadTransfer::uploadAddress(QStringLiteral("http://127.0.0.1:8080"), QStringLiteral("9999")),
                 QUrl(QStringLiteral("http://127.0.0.1:8080/api/upload/kvendo/9999")));
        // An empty address, one without a scheme, an ftp or file scheme, or a scheme with no host
        // gives an invalid QUrl.
        for (const char *bad : {"", "upload.example.com", "ftp://upload.example.com", "file:///tmp", "https://"})
            QVERIFY2(!UploadTransfer::uploadAddress(QLatin1String(bad), QStringLiteral("0001")).isValid(), bad);

        // http and https pages count as openable, and so does a bare host with a path.
        for (const char *good : {"https://shop.example.com/order/1", "http://shop.example.com", "shop.example.com/order"})
            QVERIFY2(UploadTransfer::isOpenableOrderPage(QLatin1String(good)), good);
        // Blank text, script, file, ftp, mailto, smb and http without a host are refused; unlike
        // IsOpenableAddress in the utilities test, mailto is refused here.
        for (const char *bad : {"", "   ", "javascript:alert(1)", "file:///etc/passwd", "ftp://shop.example.com",
                                "mailto:x@example.com", "http://", "smb://server/share"})
            QVERIFY2(!UploadTransfer::isOpenableOrderPage(QLatin1String(bad)), bad);
    }

    // Each of 3000 draws must be exactly four digits and never 0000. At least one must start with
    // 0, so numbers are zero-padded and not drawn only from 1000 to 9999. With 1 to 9999 drawn
    // evenly, about 10% start with 0, so a run without any is practically impossible.
    void referenceNumbers()
    {
        const QRegularExpression fourDigits(QStringLiteral("^\\d{4}$"));
        bool leadingZero = false;
        for (int i = 0; i < 3000; ++i) {
            const QString r = UploadTransfer::newReferenceNumber();
            QVERIFY2(fourDigits.match(r).hasMatch() && r != QLatin1String("0000"), qPrintable(r));
            leadingZero = leadingZero || r.startsWith(QLatin1Char('0'));
        }
        QVERIFY(leadingZero);
    }

    // The tool runs the same package and transfer without a window.
    void toolUpload_data()
    {
        // The tool prints two lines: the reference, then the result. The exit code is 0 on success
        // and 1 on failure.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("lastLine");
        QTest::newRow("order page") << 200 << QByteArray("<status>ok</status><url>HTTPS://Shop.Example.com/x</url>") << 0
                                    << QStringLiteral("order page: https://shop.example.com/x");
        QTest::newRow("no address") << 200 << QByteArray("<status>ok</status>") << 0
                                    << QStringLiteral("done: without address");
        // A 503 is reported with the same numbered text the transfer gives for HTTP errors, after
        // a failed prefix.
        QTest::newRow("refused") << 503 << QByteArray() << 1
                                 << QStringLiteral("failed: 503 - Der Server hat die Übertragung abgelehnt");
    }
    // The tool is given a ready PDF with --pdf, so the bytes it sends can be compared with
    // pdf.bytes.
    void toolUpload()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(int, exitCode);
        QFETCH(QString, lastLine);
        openFixtureBook();
        UploadTestServer server;
        QVERIFY(server.listen());
        server.status = status;
        server.body = answer;
        FakeBookPdf pdf;
        const QString pdfFile = m_dir.path() + QStringLiteral("/tool.pdf");
        QString error;
        QVERIFY(pdf.exportPdf(pdfFile, {}, error));
        QProcess tool;
        tool.start(TestSupport::binPath(QStringLiteral("kvendo-tool")),
                   {QStringLiteral("upload"), Global::BookPath, QStringLiteral("--email"), QStringLiteral("a@example.com"),
                    QStringLiteral("--cover"), QStringLiteral("softcover"), QStringLiteral("--server"),
                    server.baseAddress(), QStringLiteral("--pdf"), pdfFile});
        // The server answers from this event loop, so wait without blocking it.
        QTRY_VERIFY_WITH_TIMEOUT(tool.state() == QProcess::NotRunning, 30000);
        // SkipEmptyParts drops the empty piece after the final newline, so exactly two lines
        // remain.
        const QStringList lines = QString::fromUtf8(tool.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(tool.exitCode(), exitCode);
        QCOMPARE(lines.size(), 2);
        // The reference the tool printed must be the last path segment the server received.
        QCOMPARE(lines.first(), QStringLiteral("reference: ") + QString::fromLatin1(server.path).section(QLatin1Char('/'), -1));
        QCOMPARE(lines.last(), lastLine);
        QCOMPARE(server.parts.size(), 3);
        QCOMPARE(server.parts.first().data, pdf.bytes);
        // The tool removes its package files just as the package does in the tests above.
        QCOMPARE(filesIn(Global::BookPath), QStringList({QStringLiteral("content.xml"), QStringLiteral("image-001.jpg")}));
    }

    // Without --pdf the tool renders the book as the order command does and
    // sends that PDF; the renderer's temporary file does not stay behind.
    void toolRendersTheBook()
    {
        openFixtureBook();
        // The renderer needs these layout files in the book folder; they stay there afterwards and
        // are part of the expected listing.
        const QStringList layout{QStringLiteral("template.rtf"), QStringLiteral("titelei.rtf"), QStringLiteral("intro.rtf")};
        for (const QString &name : layout)
            QVERIFY(Dos::FileCopyTo(TestSupport::binPath(QStringLiteral("Template/Oma/")) + name, Global::BookPath + name));
        UploadTestServer server;
        QVERIFY(server.listen());
        server.status = 200;
        server.body = QByteArrayLiteral("<result><status>ok</status></result>");
        QProcess tool;
        tool.start(TestSupport::binPath(QStringLiteral("kvendo-tool")),
                   {QStringLiteral("upload"), Global::BookPath, QStringLiteral("--email"), QStringLiteral("a@example.com"),
                    QStringLiteral("--cover"), QStringLiteral("softcover"), QStringLiteral("--server"), server.baseAddress()});
        // Rendering takes longer than sending a ready PDF, hence the larger timeout.
        QTRY_VERIFY_WITH_TIMEOUT(tool.state() == QProcess::NotRunning, 60000);
        QCOMPARE(tool.exitCode(), 0);
        QCOMPARE(server.parts.size(), 3);
        // The first part starts with the PDF header, so a real rendered PDF was sent.
        QVERIFY(server.parts.first().data.startsWith("%PDF-"));
        QStringList expected{QStringLiteral("content.xml"), QStringLiteral("image-001.jpg")};
        expected += layout;
        expected.sort();
        // The folder holds exactly the fixture and layout files, so neither package files nor the
        // renderer's temporary file remain.
        QCOMPARE(filesIn(Global::BookPath), expected);
    }

    void publisherSettings()
    {
        // A missing file gives the built-in defaults.
        const PublisherConfig defaults = PublisherConfig::loadFrom(m_dir.path() + QStringLiteral("/none.ini"));
        QCOMPARE(defaults.UploadServer, QStringLiteral("https://upload.example.com"));
        QVERIFY(defaults.ProductPage.startsWith(QLatin1String("https://")));
        QVERIFY(defaults.SupportEmail.endsWith(QLatin1String("@example.com")));
        const QString file = m_dir.path() + QStringLiteral("/publisher.ini");
        // Keys missing from the file fall back to the defaults, and the surrounding spaces of a
        // value are trimmed.
        QVERIFY(Dos::FileWriteText(file, "[Publisher]\r\nUploadServer=http://127.0.0.1:8080\r\nSupportPhone= 0800 123 \r\n"));
        const PublisherConfig c = PublisherConfig::loadFrom(file);
        QCOMPARE(c.UploadServer, QStringLiteral("http://127.0.0.1:8080"));
        QCOMPARE(c.SupportPhone, QStringLiteral("0800 123"));
        QCOMPARE(c.SupportEmail, defaults.SupportEmail);

        // The configuration shipped beside the program names every key read here.
        const QString shipped = TestSupport::binPath(PublisherConfig::fileName());
        // Each key must have a nonempty value in the shipped file's Publisher section.
        for (const char *key : {"UploadServer", "ProductPage", "SupportMail", "SupportPhone", "SupportPhoneNote"})
            QVERIFY2(!ReadIniValue(shipped, QStringLiteral("Publisher"), QLatin1String(key)).isEmpty(), key);
        // The shipped upload server uses https.
        QVERIFY(PublisherConfig::loadFrom(shipped).UploadServer.startsWith(QLatin1String("https://")));
    }
};

// QTEST_GUILESS_MAIN provides a core event loop without a GUI, and both the test server and the
// transfer run on that loop; the moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_GUILESS_MAIN(TestUpload)
#include "tst_upload.moc"
