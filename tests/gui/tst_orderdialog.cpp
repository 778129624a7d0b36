/*
 * Exercises the print order dialog and the order command end to end, against a local upload server
 * and a fake PDF export. Every message box and file dialog goes through one Dialogs responder
 * installed in initTestCase; it logs each request in m_asked and answers with m_answer, or with
 * code 1 when that is unset. init() resets the logs, the stored address and the beta flag, then
 * writes and opens a fresh three-question book. Clicking the upload button blocks inside nested
 * modal loops, so tests act on later windows through timer-driven watchers from whenShown, which
 * cleanup() deletes if they are still pending.
 */
#include "core/upload/PublisherConfig.h"
#include "gui/upload/OrderCommand.h"
#include "gui/upload/StepNumber.h"
#include "gui/upload/frmPrint.h"
#include "gui/render/PreflightList.h"

#include "FakeBookPdf.h"
#include "TestSupport.h"
#include "UploadTestServer.h"
#include "core/base/Dos.h"
#include "core/base/FontSubstitutes.h"
#include "core/base/Globals.h"
#include "core/base/IniFile.h"
#include "core/book/cBook.h"
#include "gui/base/MessageBox.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QPointer>
#include <QTimer>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestOrderDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Reopened from a new folder on every makeBook call.
    cBook m_book;
    // Counts makeBook calls so each book gets its own folder (book-1, book-2, ...); no folder is
    // reused within a run.
    int m_books = 0;
    // URLs the code under test asked the desktop to open, collected by openUrl instead of starting
    // a browser.
    QList<QUrl> m_opened;
    // Every request the responder received, in order; init clears it.
    QList<Dialogs::Request> m_asked;
    // The per-test answer function. When it is null, the responder answers with code 1.
    std::function<Dialogs::Answer(const Dialogs::Request &)> m_answer;
    // QPointer lets cleanup tell which watchers have already deleted themselves after firing.
    QList<QPointer<QTimer>> m_watchers;

    // Screenshots are saved only when this variable is set; otherwise the test skips them.
    static QString screenshotDir() { return qEnvironmentVariable("KVENDO_SCREENSHOT_DIR"); }

    void writePublisher(const QString &server)
    {
        // Writes the publisher settings with CRLF lines into the app folder. Only the upload
        // server changes between tests; the other keys feed the product link and the support
        // sentence checked in the final window.
        QVERIFY(Dos::FileWriteText(Global::AppPath + PublisherConfig::fileName(),
                                   "[Publisher]\r\nUploadServer=" + server.toUtf8()
                                       + "\r\nProductPage=https://www.example.com/kvendo/preise\r\n"
                                         "SupportMail=hilfe@example.com\r\nSupportPhone=030 23125 111\r\n"
                                         "SupportPhoneNote=(Festnetztarif)\r\n"));
    }

    // A listening order server, the publisher's settings naming it, and the
    // order dialog on m_book, shown; null when the server cannot listen.
    struct Order {
        // The dialog is declared last, so it is destroyed first, before the pdf it was given in
        // Init and before the server.
        UploadTestServer server;
        FakeBookPdf pdf;
        frmPrint dialog;
    };
    std::unique_ptr<Order> openOrder()
    {
        auto order = std::make_unique<Order>();
        // If the server cannot listen, the result is null; every caller guards this with
        // QVERIFY(order).
        if (!order->server.listen())
            return nullptr;
        // The settings name this server's address before the dialog is bound to m_book and shown.
        writePublisher(order->server.baseAddress());
        order->dialog.Init(&m_book, &order->pdf);
        order->dialog.show();
        return order;
    }

    // A book folder with the given questions, the first `answered` of them answered.
    void makeBook(int questions, int answered, const QString &coverImage, const QString &coverName)
    {
        // The first call in a run gives <temp>/books/book-1/, the next gives book-2, and so on.
        const QString folder = m_dir.path() + u"/books/book-%1/"_s.arg(++m_books);
        QVERIFY(QDir().mkpath(folder));
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n<book>\r\n<style>1</style><name>Erna</name>"
                         "<coverimage>" + coverImage.toUtf8() + "</coverimage><covername>" + coverName.toUtf8()
            + "</covername>\r\n<content>\r\n";
        // Questions 1 to answered get the text "Antwort", and the rest stay empty. For example, 40
        // questions with 35 answered leaves five unanswered, which is the "5 von 40" row of
        // orderCommand.
        for (int i = 1; i <= questions; ++i)
            xml += "<question><style>1</style><title>Frage " + QByteArray::number(i) + "</title><answer>"
                + (i <= answered ? QByteArray("Antwort") : QByteArray()) + "</answer><image></image></question>\r\n";
        xml += "</content>\r\n</book>\r\n";
        QVERIFY(Dos::FileWriteText(folder + u"content.xml"_s, xml));
        // The photo is copied only when a name is given; an empty coverImage yields a book without
        // a cover photo.
        if (!coverImage.isEmpty())
            QVERIFY(Dos::FileCopyTo(TestSupport::fixturePath(u"upload/book/image-001.jpg"_s), folder + coverImage));
        // BookPath must be set before BookOpen, and bookFolderFiles reads it later.
        Global::BookPath = folder;
        QVERIFY(m_book.BookOpen(Global::BookPath));
    }

    // Runs act once on the first visible top-level widget of that name for
    // which ready() holds, from the event loop of whatever modal window runs.
    // Watchers still waiting when a test ends are removed by cleanup().
    void whenShown(const QString &name, std::function<void(QWidget *)> act, std::function<bool()> ready = {})
    {
        // The timer has no parent; it is owned through m_watchers and its own deleteLater.
        auto *timer = new QTimer;
        m_watchers << timer;
        // Polls every 20 ms. Timers keep firing inside a modal window's nested event loop, so the
        // watcher can act while the click that opened the window has not yet returned.
        timer->setInterval(20);
        QObject::connect(timer, &QTimer::timeout, [timer, name, act, ready] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (w->objectName() == name && w->isVisible() && (!ready || ready())) {
                    // The timer is stopped and scheduled for deletion before act runs. This keeps
                    // act to a single run even if act opens a modal loop in which this timer would
                    // otherwise fire again.
                    timer->stop();
                    timer->deleteLater();
                    act(w);
                    return;
                }
            }
        });
        timer->start();
    }

    // Texts are cut to firstChars. The default of 1000 keeps every message here whole, while a
    // test whose message tail varies can compare only a prefix.
    QStringList asked(int firstChars = 1000) const
    {
        QStringList texts;
        for (const auto &r : m_asked)
            texts << r.text.left(firstChars);
        return texts;
    }

    // A double click as the mouse makes it: a click, then the second press
    // that the system reports as a double click.
    static void doubleClick(QListWidget *list, int row)
    {
        // Both clicks go to the viewport at the centre of the item's rectangle, which is given in
        // viewport coordinates.
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }

    // Only plain files, sorted by name. Tests use this to see that an upload leaves nothing extra
    // in the book folder.
    QStringList bookFolderFiles() const { return QDir(Global::BookPath).entryList(QDir::Files, QDir::Name); }

public slots:
    // This has to be a slot, because QDesktopServices::setUrlHandler calls it by its name.
    void openUrl(const QUrl &url) { m_opened << url; }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        TestSupport::isolateHome(m_dir);
        FontSubstitutes::install();
        // Paths end in a slash because other code appends file names by plain concatenation, as
        // writePublisher does.
        Global::AppPath = m_dir.path() + u"/app/"_s;
        Global::UserPath = m_dir.path() + u"/user/"_s;
        QVERIFY(QDir().mkpath(Global::AppPath) && QDir().mkpath(Global::UserPath));
        QDesktopServices::setUrlHandler(u"http"_s, this, "openUrl");
        QDesktopServices::setUrlHandler(u"https"_s, this, "openUrl");
        Dialogs::setResponder([this](const Dialogs::Request &r) {
            m_asked << r;
            // Code 1 is OK, the answer that lets a doubtful address be sent in doubtfulAddress.
            return m_answer ? m_answer(r) : Dialogs::Answer{1, QString()};
        });
    }

    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler(u"http"_s);
        QDesktopServices::unsetUrlHandler(u"https"_s);
        // The responder captures this, so it is removed before the test object goes away.
        Dialogs::setResponder({});
    }

    void cleanup()
    {
        // Deleting a null QPointer's data does nothing, so watchers that have already fired are
        // skipped. Pending ones are deleted so they cannot act on the next test's windows.
        for (const QPointer<QTimer> &t : std::as_const(m_watchers))
            delete t.data();
        m_watchers.clear();
    }

    void init()
    {
        m_opened.clear();
        m_asked.clear();
        m_answer = nullptr;
        // Beta mode stays off unless a test writes beta.txt itself.
        QFile::remove(Global::AppPath + u"beta.txt"_s);
        // The mail field starts empty unless a test stores an address first.
        WriteSetting(u"EMail"_s, QString());
        // Each test gets a new, complete book with photo and name in a folder of its own.
        makeBook(3, 3, u"image-001.jpg"_s, u"Erna"_s);
    }

    void captionsAndFields()
    {
        WriteSetting(u"EMail"_s, u"erna@example.com"_s);
        // Without Init the dialog is only laid out, which is enough for checking captions and
        // fonts.
        frmPrint dialog;
        dialog.show();
        QCOMPARE(dialog.windowTitle(), u"Drucken"_s);
        QVERIFY(!(dialog.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        const QList<StepNumber *> steps = dialog.findChildren<StepNumber *>();
        QCOMPARE(steps.size(), 4);
        QCOMPARE(steps.at(3)->number(), 4);
        QCOMPARE(steps.at(0)->font().family(), u"Arial"_s);
        QCOMPARE(steps.at(0)->font().pointSizeF(), 21.75);
        QVERIFY(steps.at(0)->font().bold());
        const QStringList texts = {
            u"Um Ihr persönliches Buch zu drucken, wird dieses auf den Server von Verlano übertragen. Dort können dann noch die Anzahl der zu druckenden Exemplare, die Zahlungs- und Liefermodalitäten festgelegt werden."_s,
            u"Nach der Übertragung des Buches auf den Server muss sich noch jemand um die Formalitäten kümmern. Das können Sie selbst machen oder jemand anderem überlassen (zum Beispiel einem Mitglied Ihrer Familie). Geben Sie nachfolgend einfach die E-Mail-Adresse der gewünschten Person ein, also entweder Ihre eigene Adresse oder die der Vertrauensperson. An diese Adresse wird später eine Mail geschickt mit Hinweisen zur weiteren Vorgehensweise."_s,
            u"Mail für die Rückmeldung:"_s,
            u"Bereits an dieser Stelle können Sie entscheiden, ob Ihr Buch mit einem edlen  Hardcover (feste Bindung) oder einem etwas preisgünstigeren Softcover ausgestattet werden soll."_s,
            u"Wenn Sie eine E-Mail-Adresse für die Rückmeldung eingetragen und sich für ein Cover entschieden haben, kann das Buch nun auf den Server übertragen werden. "_s,
            u"Klicken Sie hier"_s,
            u"für weitere Infos zu Ausstattung und Preisen."_s,
        };
        // Labels lbl0 to lbl6 carry the texts in list order, all in 12-point Arial.
        for (int i = 0; i < texts.size(); ++i) {
            auto *l = dialog.findChild<QLabel *>(u"lbl%1"_s.arg(i));
            QVERIFY2(l, qPrintable(u"lbl%1"_s.arg(i)));
            QCOMPARE(l->text(), texts.at(i));
            QCOMPARE(l->font().family(), u"Arial"_s);
            QCOMPARE(l->font().pointSize(), 12);
        }
        auto *link = dialog.findChild<QLabel *>(u"lbl5"_s);
        QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        // BitmapCursor means the link label uses a custom pixmap cursor rather than a standard
        // shape.
        QCOMPARE(link->cursor().shape(), Qt::BitmapCursor);
        auto *mail = dialog.findChild<QLineEdit *>(u"txtMail"_s);
        QCOMPARE(mail->text(), u"erna@example.com"_s);
        QCOMPARE(mail->maxLength(), 250);
        QCOMPARE(mail->font().family(), u"Courier New"_s);
        QVERIFY(dialog.findChild<QRadioButton *>(u"optCover0"_s)->isChecked());
        QCOMPARE(dialog.findChild<QRadioButton *>(u"optCover0"_s)->text(), u"Edles Hardcover"_s);
        QCOMPARE(dialog.findChild<QRadioButton *>(u"optCover1"_s)->text(), u"Günstiges Softcover"_s);
        QCOMPARE(dialog.findChild<QPushButton *>(u"bt0"_s)->text(), u"Buch jetzt auf den Server übertragen"_s);
        QCOMPARE(dialog.findChild<QPushButton *>(u"bt1"_s)->text(), u"&Abbrechen"_s);
        if (!screenshotDir().isEmpty())
            QVERIFY(dialog.grab().save(screenshotDir() + u"/order-dialog.png"_s));

        // Escape hides the dialog like a cancel.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
    }

    void productPageLink()
    {
        // Nothing is uploaded here; only the product page key is needed, so the server address
        // points at a port that is never used.
        writePublisher(u"http://127.0.0.1:9"_s);
        frmPrint dialog;
        dialog.show();
        // lbl6 is the text after the link, and clicking it must open nothing.
        QTest::mouseClick(dialog.findChild<QLabel *>(u"lbl6"_s), Qt::LeftButton);
        QCOMPARE(m_opened.size(), 0);
        QTest::mouseClick(dialog.findChild<QLabel *>(u"lbl5"_s), Qt::LeftButton);
        QCOMPARE(m_opened, QList<QUrl>{QUrl(u"https://www.example.com/kvendo/preise"_s)});
    }

    void emptyAddress_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << QString();
        // An address made only of blanks must be treated the same as an empty one.
        QTest::newRow("blanks only") << u"    "_s;
    }
    void emptyAddress()
    {
        QFETCH(QString, typed);
        auto order = openOrder();
        QVERIFY(order);
        auto &[server, pdf, dialog] = *order;
        dialog.findChild<QLineEdit *>(u"txtMail"_s)->setText(typed);
        QTest::mouseClick(dialog.findChild<QPushButton *>(u"bt0"_s), Qt::LeftButton);
        QCOMPARE(asked(), QStringList{u"Sie haben noch keine E-Mail-Adresse für die Rückmeldung angegeben."_s});
        // 48 is the exclamation icon with an OK button only, as in the message box test.
        QCOMPARE(m_asked.first().style, 48);
        QVERIFY(dialog.isVisible());
        // The address is refused before any request is made or any PDF is written.
        QCOMPARE(server.requests, 0);
        QVERIFY(pdf.writtenTo.isEmpty());
    }

    // Done with an order page: frmFinal decides whether the browser opens it.
    void uploadWithOrderPage_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("opens");
        QTest::newRow("open the order page") << u"bt0"_s << true;
        QTest::newRow("wait for the mail") << u"bt1"_s << false;
        QTest::newRow("close box") << QString() << false;
    }
    void uploadWithOrderPage()
    {
        QFETCH(QString, button);
        QFETCH(bool, opens);
        auto order = openOrder();
        QVERIFY(order);
        auto &[server, pdf, dialog] = *order;
        // The order page URL arrives in mixed case.
        server.body = "<answer><status>OK</status><url>https://Shop.Example.com/Bestellung/77</url></answer>";
        // The blanks around the address test trimming, and Softcover replaces the default
        // Hardcover.
        dialog.findChild<QLineEdit *>(u"txtMail"_s)->setText(u"  heinz@example.com "_s);
        dialog.findChild<QRadioButton *>(u"optCover1"_s)->setChecked(true);
        QStringList finalTexts;
        QString finalTitle;
        // The watcher is registered before the click, because the click blocks until frmFinal has
        // been handled.
        whenShown(u"frmFinal"_s, [&](QWidget *w) {
            finalTitle = w->windowTitle();
            for (int i = 0; i <= 7; ++i)
                finalTexts << w->findChild<QLabel *>(u"lbl%1"_s.arg(i))->text();
            if (!screenshotDir().isEmpty() && button == u"bt0"_s)
                w->grab().save(screenshotDir() + u"/upload-final.png"_s);
            // An empty button means closing through the window frame, which counts as not opening
            // the page.
            if (button.isEmpty())
                w->close();
            else
                w->findChild<QPushButton *>(button)->click();
        });
        // This returns only after the upload and the final window are finished.
        QTest::mouseClick(dialog.findChild<QPushButton *>(u"bt0"_s), Qt::LeftButton);

        QCOMPARE(asked(), QStringList());
        QVERIFY(!dialog.isVisible());
        QCOMPARE(finalTitle, u"Upload erfolgreich"_s);
        QCOMPARE(finalTexts.value(2), u"1. Klicken Sie \"Bestellseite im Browser öffnen\"."_s);
        QCOMPARE(finalTexts.value(3), u"2. Melden Sie sich bei Verlano an oder loggen Sie sich ein,"_s);
        QCOMPARE(finalTexts.value(7), u"Bei Rückfragen können Sie sich jederzeit sehr gerne bei uns melden unter "
                                      "hilfe@example.com oder 030 23125 111 (Festnetztarif)."_s);
        // Although the server sent mixed case, the URL, path included, is expected in lower case.
        QCOMPARE(m_opened, opens ? QList<QUrl>{QUrl(u"https://shop.example.com/bestellung/77"_s)} : QList<QUrl>());
        // The stored address is the trimmed one.
        QCOMPARE(ReadSetting(u"EMail"_s), u"heinz@example.com"_s);
        QCOMPARE(server.error, QString());
        // The request has three parts: info holds the trimmed address and cover style, and book
        // holds exactly the bytes the fake PDF produced.
        QCOMPARE(server.parts.size(), 3);
        QVERIFY(server.part("info")->data.contains("<email>heinz@example.com</email>"));
        QVERIFY(server.part("info")->data.contains("<coverstyle>softcover</coverstyle>"));
        QCOMPARE(server.part("book")->data, pdf.bytes);
        // After a successful upload the book folder holds only its two original files.
        QCOMPARE(bookFolderFiles(), QStringList({u"content.xml"_s, u"image-001.jpg"_s}));
    }

    void doneWithoutOrderPage()
    {
        auto order = openOrder();
        QVERIFY(order);
        auto &[server, pdf, dialog] = *order;
        // An empty url leads to an information message instead of frmFinal.
        server.body = "<status>ok</status><url></url>";
        dialog.findChild<QLineEdit *>(u"txtMail"_s)->setText(u"heinz@example.com"_s);
        QTest::mouseClick(dialog.findChild<QPushButton *>(u"bt0"_s), Qt::LeftButton);
        QCOMPARE(asked(), QStringList{u"Das Buch wurde erfolgreich auf den Server übertragen. An die angegebene Adresse wird in Kürze eine Mail mit Informationen zur weiteren Vorgehensweise geschickt."_s});
        // 64 is the information icon with OK.
        QCOMPARE(m_asked.first().style, 64);
        QVERIFY(!dialog.isVisible());
        QVERIFY(m_opened.isEmpty());
        // The cover stays hardcover because optCover0 is checked when the dialog opens.
        QCOMPARE(server.part("info")->data.contains("<coverstyle>hardcover</coverstyle>"), true);
    }

    void doubtfulAddress_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("Cancel: back to the dialog") << 2;
        QTest::newRow("OK: sent anyway") << 1;
    }
    void doubtfulAddress()
    {
        QFETCH(int, answer);
        auto order = openOrder();
        QVERIFY(order);
        auto &[server, pdf, dialog] = *order;
        auto *mail = dialog.findChild<QLineEdit *>(u"txtMail"_s);
        // An address without a dot after the @ is taken as doubtful and questioned, not refused
        // outright.
        mail->setText(u"heinz@example"_s);
        QString statusWhileAsked;
        // Only the doubt message gets the row's answer; every other message is answered with 1.
        m_answer = [&](const Dialogs::Request &r) {
            // The owner's status label is read while the question is still open.
            if (r.owner && r.text.startsWith(u"Die angegebene"_s))
                statusWhileAsked = r.owner->findChild<QLabel *>(u"lbl"_s)->text();
            return Dialogs::Answer{r.text.startsWith(u"Die angegebene"_s) ? answer : 1, QString()};
        };
        QTest::mouseClick(dialog.findChild<QPushButton *>(u"bt0"_s), Qt::LeftButton);
        QCOMPARE(m_asked.first().text, u"Die angegebene E-Mail-Adresse für die Rückmeldung scheint nicht gültig zu sein. Bitte überprüfen Sie die Adresse noch einmal und bestätigen Sie hier nur dann mit OK, wenn Sie ganz sicher sind, dass es sich um eine korrekte Adresse handelt."_s);
        QCOMPARE(m_asked.first().style, 305); // OK/Cancel, exclamation, Cancel the default
        QCOMPARE(statusWhileAsked, u"E-Mail-Adresse wird überprüft..."_s);
        // The question is asked over the upload window, not over the print dialog.
        QCOMPARE(m_asked.first().owner->objectName(), u"frmUpload"_s);
        // Code 2 is Cancel: the user returns to the dialog with the address unchanged, and nothing
        // is stored or sent.
        if (answer == 2) {
            QVERIFY(dialog.isVisible());
            QCOMPARE(mail->text(), u"heinz@example"_s);
            QCOMPARE(ReadSetting(u"EMail"_s), QString());
            QCOMPARE(server.requests, 0);
            QVERIFY(pdf.writtenTo.isEmpty());
        } else {
            QVERIFY(!dialog.isVisible());
            QCOMPARE(ReadSetting(u"EMail"_s), u"heinz@example"_s);
            QCOMPARE(server.requests, 1);
        }
    }

    // A failed transfer names the reference sent; the address stays stored.
    void failureKeepsDialogOpen()
    {
        auto order = openOrder();
        QVERIFY(order);
        auto &[server, pdf, dialog] = *order;
        // The server replies with HTTP 500.
        server.status = 500;
        dialog.findChild<QLineEdit *>(u"txtMail"_s)->setText(u"heinz@example.com"_s);
        QTest::mouseClick(dialog.findChild<QPushButton *>(u"bt0"_s), Qt::LeftButton);
        QVERIFY(dialog.isVisible());
        QCOMPARE(m_asked.size(), 1);
        // The reference is the last segment of the request path; a path ending in "/1234" gives
        // "1234". It must be exactly four digits and must close the error message.
        const QString reference = QString::fromLatin1(server.path).section(u'/', -1);
        QVERIFY(QRegularExpression(u"^\\d{4}$"_s).match(reference).hasMatch());
        QCOMPARE(m_asked.first().text, u"Beim Übertragen des Buches auf den Server kam es zu einem Fehler (500 - Der Server hat die Übertragung abgelehnt). Bitte versuchen Sie es später erneut oder nehmen Sie Kontakt mit dem Support auf (Telefon und E-Mail finden Sie in der Hilfe) und nennen Sie dabei folgende Referenz-Nummer: "_s + reference);
        QCOMPARE(m_asked.first().style, 16);
        // The address is stored even though the transfer failed.
        QCOMPARE(ReadSetting(u"EMail"_s), u"heinz@example.com"_s);
        QCOMPARE(bookFolderFiles(), QStringList({u"content.xml"_s, u"image-001.jpg"_s}));
    }

    void pdfFailure()
    {
        auto order = openOrder();
        QVERIFY(order);
        auto &[server, pdf, dialog] = *order;
        // With fail set, the fake export reports an error.
        pdf.fail = true;
        dialog.findChild<QLineEdit *>(u"txtMail"_s)->setText(u"heinz@example.com"_s);
        QTest::mouseClick(dialog.findChild<QPushButton *>(u"bt0"_s), Qt::LeftButton);
        // The export's error text follows the fixed message after CRLF.
        QCOMPARE(asked(), QStringList{u"Fehler beim Speichern der PDF-Datei.\r\nSeite 3 konnte nicht gesetzt werden"_s});
        QCOMPARE(m_asked.first().style, 16);
        QVERIFY(dialog.isVisible());
        QCOMPARE(server.requests, 0);
        QCOMPARE(bookFolderFiles(), QStringList({u"content.xml"_s, u"image-001.jpg"_s}));
    }

    void silentServerEndsInFailure()
    {
        auto order = openOrder();
        QVERIFY(order);
        auto &[server, pdf, dialog] = *order;
        server.mode = UploadTestServer::Silent;
        // With a silent server and the inactivity timeout cut to 300, the upload ends in error 4.
        // Only the first 80 characters of that message are compared.
        dialog.setUploadInactivityTimeout(300);
        dialog.findChild<QLineEdit *>(u"txtMail"_s)->setText(u"heinz@example.com"_s);
        QTest::mouseClick(dialog.findChild<QPushButton *>(u"bt0"_s), Qt::LeftButton);
        QCOMPARE(asked(80), QStringList{u"Beim Übertragen des Buches auf den Server kam es zu einem Fehler (4 - Der Server"_s});
        QVERIFY(dialog.isVisible());
    }

    void cancelDuringTransfer()
    {
        auto order = openOrder();
        QVERIFY(order);
        auto &[server, pdf, dialog] = *order;
        // A silent server keeps the transfer running, so the upload window can be caught
        // mid-transfer.
        server.mode = UploadTestServer::Silent;
        dialog.findChild<QLineEdit *>(u"txtMail"_s)->setText(u"heinz@example.com"_s);
        QString title, status;
        bool stillOpenAfterEsc = false;
        whenShown(
            u"frmUpload"_s,
            [&](QWidget *w) {
                title = w->windowTitle();
                status = w->findChild<QLabel *>(u"lbl"_s)->text();
                if (!screenshotDir().isEmpty())
                    w->grab().save(screenshotDir() + u"/upload-transfer.png"_s);
                // Neither Escape nor a close request may end the transfer; only the window's bt1
                // cancels it.
                QTest::keyClick(w, Qt::Key_Escape);
                w->close();
                stillOpenAfterEsc = w->isVisible();
                w->findChild<QPushButton *>(u"bt1"_s)->click();
            },
            [&] { return server.requests == 1; });
        QTest::mouseClick(dialog.findChild<QPushButton *>(u"bt0"_s), Qt::LeftButton);
        QCOMPARE(title, u"Buch hochladen"_s);
        QVERIFY(status.startsWith(u"Dateien werden übertragen ("_s));
        QVERIFY(stillOpenAfterEsc);
        // Cancelling shows no message, closes the print dialog and leaves the book folder
        // untouched.
        QCOMPARE(asked(), QStringList());
        QVERIFY(!dialog.isVisible());
        QCOMPARE(bookFolderFiles(), QStringList({u"content.xml"_s, u"image-001.jpg"_s}));
    }

    void betaMode_data()
    {
        QTest::addColumn<int>("send");
        // 7 answers No (keep the files only) and 6 answers Yes (upload them as well), the same
        // codes orderCommand uses.
        QTest::newRow("keep the files only") << 7;
        QTest::newRow("send them as well") << 6;
    }
    void betaMode()
    {
        QFETCH(int, send);
        // An empty beta.txt is enough to switch beta mode on; betaFolderNotChosen writes content
        // and gets the same mode.
        QVERIFY(Dos::FileWriteText(Global::AppPath + u"beta.txt"_s, QByteArray()));
        UploadTestServer server;
        QVERIFY(server.listen());
        server.body = "<status>ok</status>";
        writePublisher(server.baseAddress());
        // Each row writes into its own folder, so the file counts do not mix.
        const QString chosen = m_dir.path() + u"/beta-%1"_s.arg(send);
        QVERIFY(QDir().mkpath(chosen));
        QString title;
        m_answer = [&](const Dialogs::Request &r) {
            if (r.owner)
                title = r.owner->windowTitle();
            // The folder request is answered with the prepared folder, the BETA question with the
            // row's code, and anything else with 1.
            return r.kind == Dialogs::Request::Folder ? Dialogs::Answer{0, chosen}
                                                      : Dialogs::Answer{r.text.startsWith(u"BETA"_s) ? send : 1, QString()};
        };
        FakeBookPdf pdf;
        frmPrint dialog;
        dialog.Init(&m_book, &pdf);
        dialog.show();
        dialog.findChild<QLineEdit *>(u"txtMail"_s)->setText(u"heinz@example.com"_s);
        QTest::mouseClick(dialog.findChild<QPushButton *>(u"bt0"_s), Qt::LeftButton);
        QCOMPARE(title, u"BETA - BETA - BETA"_s);
        // The first request is the folder chooser, with no text and no start folder.
        QCOMPARE(m_asked.at(0).kind, Dialogs::Request::Folder);
        QCOMPARE(m_asked.at(0).text, QString());
        QCOMPARE(m_asked.at(0).folder, QString());
        QCOMPARE(m_asked.at(1).text, u"BETA: Sollen die Dateien jetzt testweise auf den Server übertragen werden?"_s);
        // 260 is no icon with Yes/No and the second button (No) as default.
        QCOMPARE(m_asked.at(1).style, 260);
        QCOMPARE(server.requests, send == 6 ? 1 : 0);
        QVERIFY(!dialog.isVisible());
        // Three files land in the chosen folder in both rows.
        QCOMPARE(QDir(chosen).entryList(QDir::Files).size(), 3);
        QCOMPARE(bookFolderFiles(), QStringList({u"content.xml"_s, u"image-001.jpg"_s}));
    }

    void betaFolderNotChosen()
    {
        QVERIFY(Dos::FileWriteText(Global::AppPath + u"beta.txt"_s, "beliebig"));
        // Code 0 with an empty path means no folder was chosen.
        m_answer = [](const Dialogs::Request &) { return Dialogs::Answer{0, QString()}; };
        FakeBookPdf pdf;
        frmPrint dialog;
        dialog.Init(&m_book, &pdf);
        dialog.show();
        dialog.findChild<QLineEdit *>(u"txtMail"_s)->setText(u"heinz@example.com"_s);
        QTest::mouseClick(dialog.findChild<QPushButton *>(u"bt0"_s), Qt::LeftButton);
        // Only the folder request is made; beta mode stops there without writing the PDF.
        QCOMPARE(m_asked.size(), 1);
        QVERIFY(dialog.isVisible());
        QVERIFY(pdf.writtenTo.isEmpty());
    }

    // What the check before printing found is listed above the steps; a
    // double click on a finding of a question closes the dialog without an
    // upload and names the question for the main window.
    void findingsLeadToTheirQuestion()
    {
        auto order = openOrder();
        QVERIFY(order);
        Preflight::Finding photo;
        photo.kind = Preflight::Finding::Kind::Photo;
        photo.severe = true;
        photo.question = 2;
        photo.value = 96;
        photo.text = u"Wie hieß deine erste Lehrerin, und was…"_s;
        Preflight::Finding chapter;
        chapter.kind = Preflight::Finding::Kind::EmptyChapter;
        chapter.question = 3;
        chapter.text = u"Schule und Lehre"_s;
        Preflight::Finding name;
        // The name finding has no question set, so it points to no question.
        name.kind = Preflight::Finding::Kind::CoverName;
        order->dialog.setFindings({photo, chapter, name});
        order->dialog.adjustSize();
        auto *list = order->dialog.findChild<PreflightList *>(u"lstPreflight"_s);
        QVERIFY(list && list->isVisible());
        QCOMPARE(list->count(), 3);
        // The list shows each finding's message() text.
        QCOMPARE(list->item(0)->text(), photo.message());
        QCOMPARE(list->item(2)->text(), u"Auf dem Cover steht noch kein Name."_s);
        if (!screenshotDir().isEmpty())
            QVERIFY(order->dialog.grab().save(screenshotDir() + u"/order-dialog-findings.png"_s));

        // A finding that belongs to no question leads nowhere.
        doubleClick(list, 2);
        QVERIFY(order->dialog.isVisible());
        // 0 means no question was chosen.
        QCOMPARE(order->dialog.ChosenQuestion(), 0);
        doubleClick(list, 0);
        QVERIFY(!order->dialog.isVisible());
        QCOMPARE(order->dialog.ChosenQuestion(), 2);
        // Leaving through a finding writes no PDF and sends nothing.
        QVERIFY(order->pdf.writtenTo.isEmpty());
        QCOMPARE(order->server.requests, 0);
    }

    // The order command checks the rendered book and hands the findings to
    // the dialog; a book near the page limit is listed, never refused.
    void orderCommandListsFindings()
    {
        makeBook(3, 3, u"image-001.jpg"_s, u"Erna"_s);
        QStringList listed;
        whenShown(u"frmPrint"_s, [&](QWidget *w) {
            if (auto *list = w->findChild<PreflightList *>(u"lstPreflight"_s))
                for (int i = 0; i < list->count(); ++i)
                    listed << list->item(i)->text();
            w->close();
        });
        // The render function stands in for rendering and always reports 260 pages.
        const int chosen = OrderBook(nullptr, m_book, [](cBook &, QString &) -> std::unique_ptr<BookPdfExport> {
            auto pdf = std::make_unique<FakeBookPdf>();
            pdf->pages = 260;
            return pdf;
        });
        // 0 because the watcher closed the dialog without a finding being double-clicked.
        QCOMPARE(chosen, 0);
        QCOMPARE(listed, QStringList{u"Das Buch hat 260 Seiten. Achten Sie darauf, dass es nicht mehr als 300 Seiten werden."_s});
        // A book under the limit is only listed in the dialog; no message box is raised.
        QVERIFY(m_asked.isEmpty());
    }

    // The order command from the main window up to the dialog.
    void orderCommand_data()
    {
        QTest::addColumn<QString>("coverImage");
        QTest::addColumn<QString>("coverName");
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("answered");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("answerNo");   // message index answered No, -1 none
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("rendered");
        QTest::addColumn<bool>("dialog");
        // One text serves both the missing-photo and missing-name cases.
        const QString cover117 = u"Sie haben das Cover für Ihr Buch noch nicht vervollständigt.\r\nWollen Sie das Buch trotzdem drucken?"_s;
        // rendered tells whether the render function ran, and dialog whether frmPrint appeared.
        QTest::newRow("complete book") << "image-001.jpg" << "Erna" << 3 << 3 << 120 << -1 << QStringList() << true << true;
        QTest::newRow("photo but no name, yes") << "image-001.jpg" << "" << 3 << 3 << 120 << -1 << QStringList{cover117} << true << true;
        // Answering No to the cover question stops before rendering.
        QTest::newRow("no cover photo, no") << "" << "Erna" << 3 << 3 << 120 << 0 << QStringList{cover117} << false << false;
        QTest::newRow("5 of 40 unanswered")
            << "image-001.jpg" << "Erna" << 40 << 35 << 120 << -1
            << QStringList{u"Sie haben 5 von 40 Fragen noch nicht beantwortet.\r\nWollen Sie das Buch trotzdem drucken?"_s}
            << true << true;
        QTest::newRow("unanswered, no") << "image-001.jpg" << "Erna" << 4 << 0 << 120 << 0
                                        << QStringList{u"Sie haben 4 von 4 Fragen noch nicht beantwortet.\r\nWollen Sie das Buch trotzdem drucken?"_s}
                                        << false << false;
        // 300 pages is still allowed; 301 is refused after rendering with a warning, and no dialog
        // opens.
        QTest::newRow("exactly 300 pages") << "image-001.jpg" << "Erna" << 3 << 3 << 300 << -1 << QStringList() << true << true;
        QTest::newRow("301 pages") << "image-001.jpg" << "Erna" << 3 << 3 << 301 << -1
                                   << QStringList{u"Das Buch hat mehr als 300 Seiten. Es kann zwar noch angezeigt, aber nicht gedruckt werden."_s}
                                   << true << false;
        // pages -1 makes the render function fail with an error text.
        QTest::newRow("rendering fails") << "image-001.jpg" << "Erna" << 3 << 3 << -1 << -1
                                         << QStringList{u"Fehler beim Rendern der Datei.\r\ntemplate.rtf fehlt"_s} << true << false;
    }
    void orderCommand()
    {
        QFETCH(QString, coverImage);
        QFETCH(QString, coverName);
        QFETCH(int, questions);
        QFETCH(int, answered);
        QFETCH(int, pages);
        QFETCH(int, answerNo);
        QFETCH(QStringList, messages);
        QFETCH(bool, rendered);
        QFETCH(bool, dialog);
        makeBook(questions, answered, coverImage, coverName);
        m_answer = [&](const Dialogs::Request &) {
            // m_asked.size() - 1 is the index of the current request, because the responder
            // appends the request before calling m_answer. That request gets 7 (No) when it
            // matches answerNo and 6 (Yes) otherwise.
            return Dialogs::Answer{m_asked.size() - 1 == answerNo ? 7 : 6, QString()};
        };
        bool renderCalled = false, dialogShown = false;
        whenShown(u"frmPrint"_s, [&](QWidget *w) {
            dialogShown = true;
            w->close();
        });
        OrderBook(nullptr, m_book, [&](cBook &, QString &error) -> std::unique_ptr<BookPdfExport> {
            renderCalled = true;
            if (pages < 0) {
                error = u"template.rtf fehlt"_s;
                return nullptr;
            }
            auto pdf = std::make_unique<FakeBookPdf>();
            pdf->pages = pages;
            return pdf;
        });
        QCOMPARE(asked(), messages);
        for (const auto &r : m_asked) {
            // The expected style follows from the message text: errors 16, page warnings 48, and
            // the Yes/No questions 36.
            const int expectedStyle = r.text.startsWith(u"Fehler"_s) ? 16 : r.text.startsWith(u"Das Buch"_s) ? 48 : 36;
            QCOMPARE(r.style, expectedStyle);
        }
        QCOMPARE(renderCalled, rendered);
        if (!dialog)
            QTest::qWait(60); // give a wrongly opened dialog the time to be seen
        QCOMPARE(dialogShown, dialog);
        // Whatever happened, no print dialog may be left visible.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == u"frmPrint"_s)
                QVERIFY(!w->isVisible());
    }
};

QTEST_MAIN(TestOrderDialog)
#include "tst_orderdialog.moc"
