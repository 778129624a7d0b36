// The print preview: the page-limit messages, the remembered zoom and
// rectangle, the scroll to the bookmarked question, Esc, the layout, and a
// failed rendering that never shows the window.

#include "TestSupport.h"

#include "core/base/FontSubstitutes.h"
#include "core/base/Globals.h"
#include "core/base/IniFile.h"
#include "core/base/StrRes.h"
#include "core/base/Twips.h"
#include "core/book/TextCoder.h"
#include "core/book/cBook.h"
#include "core/richtext/RichTextDocument.h"
#include "gui/base/MessageBox.h"
#include "gui/base/WindowPlacement.h"
#include "gui/controls/PageView.h"
#include "gui/render/PreviewCommand.h"
#include "gui/render/frmRender.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>


// Drives the print preview end to end. Most tests build a small book in a temporary folder and run
// PreviewCommand::Run with hooks. A zero-delay timer then inspects the shown frmRender and closes
// it with Esc. Message boxes go to a responder, installed once, that logs each as "style|text" in
// m_messages and always answers 1, so tests compare that log afterwards. Settings are deleted
// before each test, so zoom and window rectangle start unset.
class TestFrmRender : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    // Holds the folder of the latest makeBook; each call replaces it, and cleanupTestCase deletes
    // the last one.
    QTemporaryDir *m_book = nullptr;
    QStringList m_messages; // "style|text" in the order shown

    // A book folder with the small test layout. With onePerPage every
    // question begins a page: the book has 4 + answered pages (two title
    // pages, the introduction, the chapter title).
    bool makeBook(int answered, int unanswered, bool onePerPage, cBook &book)
    {
        // Only one generated book exists at a time, and Global::BookPath is repointed to it
        // further down.
        delete m_book;
        m_book = new QTemporaryDir;
        const QDir dir(m_book->path());
        const QDir layout(TestSupport::fixturePath(QStringLiteral("render/layout")));
        // Title pages and introduction are copied unchanged; QFile::copy also fails on an existing
        // target, and any failure returns false.
        for (const QString &name : {QStringLiteral("titelei.rtf"), QStringLiteral("intro.rtf")})
            if (!QFile::copy(layout.filePath(name), dir.filePath(name)))
                return false;
        QFile in(layout.filePath(QStringLiteral("template.rtf")));
        if (!in.open(QIODevice::ReadOnly))
            return false;
        QByteArray rtf = in.readAll();
        // Inserting the RTF \pagebb control word into every paragraph that begins with this style
        // sequence makes each such paragraph start a new page; pageLimits counts pages on that
        // basis.
        if (onePerPage)
            rtf.replace("{\\s5\\ql\\keepn", "{\\s5\\ql\\pagebb\\keepn");
        QFile out(dir.filePath(QStringLiteral("template.rtf")));
        // A short write counts as failure, so a truncated template never reaches the renderer.
        if (!out.open(QIODevice::WriteOnly) || out.write(rtf) != rtf.size())
            return false;
        out.close();

        QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<book><style>1</style><name>Else</name>"
                                     "<coverimage></coverimage><covername></covername><content>\n");
        // Worked example: answered 2, unanswered 1 gives "Frage 1" to "Frage 3". Only the first
        // question carries the chapter title "Kindheit", and the third has an empty answer. Each
        // answer holds 30 repeated sentences and passes through TextCoder::Encode before it goes
        // into the XML.
        for (int i = 0; i < answered + unanswered; ++i) {
            const QString answer = i < answered ? QStringLiteral("Antwort %1: ").arg(i + 1) + QStringLiteral("Es war einmal. ").repeated(30)
                                                : QString();
            xml += QStringLiteral("<question>%1<style>1</style><title>Frage %2</title><answer>%3</answer><image></image></question>\n")
                       .arg(i == 0 ? QStringLiteral("<chaptertitle>Kindheit</chaptertitle>") : QString())
                       .arg(i + 1)
                       .arg(TextCoder::Encode(answer));
        }
        xml += QStringLiteral("</content></book>\n");
        QFile content(dir.filePath(QStringLiteral("content.xml")));
        if (!content.open(QIODevice::WriteOnly) || content.write(xml.toUtf8()) < 0)
            return false;
        content.close();
        // The trailing slash matters because file names are appended directly to Global::BookPath,
        // as failedRendering does with "intro.rtf".
        Global::BookPath = m_book->path() + QLatin1Char('/');
        // Only a BookOpen result of 1 counts as an opened book.
        return book.BookOpen(Global::BookPath) == 1;
    }

    // Runs the preview; whileShown sees the shown window, then Esc closes it.
    // Returns whether the window was shown.
    bool runPreview(cBook &book, const std::function<void(frmRender &)> &whileShown = {}, QStringList *status = nullptr)
    {
        bool shown = false;
        PreviewCommand::Hooks hooks;
        if (status)
            hooks.statusLine = [status](const QString &text) { *status << text; };
        // The zero-delay timer fires only once the event loop runs with the window set up. shown
        // is taken from isVisible, so it stays false when the window never appears.
        hooks.beforeShow = [&](frmRender &window) {
            QTimer::singleShot(0, &window, [&] {
                shown = window.isVisible();
                if (whileShown)
                    whileShown(window);
                // Esc closes the preview so that PreviewCommand::Run can return; the caller's
                // check runs only after that.
                QTest::keyClick(&window, Qt::Key_Escape);
            });
        };
        PreviewCommand::Run(nullptr, book, hooks);
        return shown;
    }

private slots:
    void initTestCase()
    {
        TestSupport::isolateHome(m_home);
        FontSubstitutes::install();
        Global::UserPath = m_home.path() + QStringLiteral("/user/");
        QVERIFY(QDir().mkpath(Global::UserPath));
        // Every message box is logged and answered with 1, so no test waits on a dialog.
        Dialogs::setResponder([this](const Dialogs::Request &r) {
            m_messages << QString::number(r.style) + QLatin1Char('|') + r.text;
            return Dialogs::Answer{1, {}};
        });
    }

    void cleanupTestCase() { delete m_book; }

    void init()
    {
        m_messages.clear();
        // Deleting the settings file gives each test no stored zoom and no stored preview
        // rectangle.
        QFile::remove(Global::SettingsFile());
    }

    void pageLimits_data()
    {
        QTest::addColumn<int>("answered");
        QTest::addColumn<QStringList>("messages");
        // Pages are answered + 4. 247 gives 251 pages and no message; 248 gives 252 and the first
        // warning. 296 gives 300 and still only that warning; 297 gives 301 and the "cannot be
        // printed" message.
        QTest::newRow("251 pages") << 247 << QStringList();
        QTest::newRow("252 pages")
            << 248
            << QStringList{QStringLiteral("48|Das Buch hat bereits mehr als 252 Seiten. Achten Sie darauf, dass das Buch unter 300 Seiten "
                                          "bleibt, sonst kann es nicht gedruckt werden.")};
        QTest::newRow("300 pages: still allowed, a warning")
            << 296
            << QStringList{QStringLiteral("48|Das Buch hat bereits mehr als 252 Seiten. Achten Sie darauf, dass das Buch unter 300 Seiten "
                                          "bleibt, sonst kann es nicht gedruckt werden.")};
        QTest::newRow("301 pages")
            << 297
            << QStringList{QStringLiteral("48|Das Buch hat mehr als 300 Seiten. Es kann zwar noch angezeigt, aber nicht gedruckt werden.")};
    }

    void pageLimits()
    {
        QFETCH(int, answered);
        cBook book;
        QVERIFY(makeBook(answered, 0, true, book));
        int pages = 0;
        qsizetype messagesAtShow = -1;
        QStringList status;
        const bool shown = runPreview(
            book,
            [&](frmRender &window) {
                // Page count and message count are taken while the window is visible.
                pages = window.document()->pageCount();
                messagesAtShow = m_messages.size();
            },
            &status);
        QVERIFY(shown);
        QCOMPARE(pages, answered + 4);
        QTEST(m_messages, "messages");
        // Equal counts prove the limit message came before the window was shown and none came
        // after.
        QCOMPARE(messagesAtShow, m_messages.size());
        // The progress went to the status line, which got its counter back.
        QVERIFY(status.contains(QStringLiteral("Zusammenstellung 100%")));
        // The empty last entry shows the status line was reset after the progress text.
        QCOMPARE(status.last(), QString());
    }

    void zoomSetting_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        // The rows set the rules. Unset, non-numeric and 10 fall back to 75, and 500 is capped at
        // 200. 80, which is no list entry, becomes 100, while "125.0" and "50 %" are read by their
        // leading number.
        QTest::newRow("none") << QString() << QStringLiteral("75");
        QTest::newRow("10") << QStringLiteral("10") << QStringLiteral("75");
        QTest::newRow("500") << QStringLiteral("500") << QStringLiteral("200");
        QTest::newRow("80, no entry") << QStringLiteral("80") << QStringLiteral("100");
        QTest::newRow("150") << QStringLiteral("150") << QStringLiteral("150");
        QTest::newRow("no number") << QStringLiteral("gross") << QStringLiteral("75");
        // The program's number rule, as for every number setting.
        QTest::newRow("125.0") << QStringLiteral("125.0") << QStringLiteral("125");
        QTest::newRow("leading number") << QStringLiteral("50 %") << QStringLiteral("50");
    }

    void zoomSetting()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        // A null value leaves the setting absent, not empty.
        if (!stored.isNull())
            WriteSetting(QStringLiteral("PreviewZoom"), stored);
        cBook book;
        QVERIFY(makeBook(2, 0, false, book));
        QString zoom;
        int viewZoom = 0;
        const auto look = [&](frmRender &window) {
            zoom = window.Zoom();
            viewZoom = window.view()->zoom();
        };
        QVERIFY(runPreview(book, look));
        QCOMPARE(zoom, shown);
        QCOMPARE(viewZoom, shown.toInt());
        // The shown value is written back, so a bad stored value is replaced after one preview.
        QCOMPARE(ReadSetting(QStringLiteral("PreviewZoom")), shown);
        QVERIFY(m_messages.isEmpty());
    }

    void choicesRemembered()
    {
        cBook book;
        QVERIFY(makeBook(2, 0, false, book));
        QString firstRect;
        QVERIFY(runPreview(book, [&](frmRender &window) {
            // The list holds 8 entries from 25 to 200; picking index 4 must store 125, as checked
            // after closing.
            auto *list = window.findChild<QComboBox *>(QStringLiteral("lstZoom"));
            QVERIFY(list);
            QCOMPARE(list->count(), 8);
            QCOMPARE(list->itemText(0), QStringLiteral("25"));
            QCOMPARE(list->itemText(7), QStringLiteral("200"));
            list->setCurrentIndex(4);
            // Moving and enlarging gives a rectangle unlike any default, so matching it on the
            // second run shows it was restored.
            window.setGeometry(window.geometry().adjusted(30, 20, 90, 60));
            firstRect = GetWindowPos(&window);
        }));
        // Both zoom and rectangle are stored by the time Run returns.
        QCOMPARE(ReadSetting(QStringLiteral("PreviewZoom")), QStringLiteral("125"));
        QCOMPARE(ReadSetting(QStringLiteral("WindowPosPreview")), firstRect);

        QString secondRect, zoom;
        QVERIFY(runPreview(book, [&](frmRender &window) {
            secondRect = GetWindowPos(&window);
            zoom = window.Zoom();
        }));
        QCOMPARE(secondRect, firstRect);
        QCOMPARE(zoom, QStringLiteral("125"));
    }

    void closeButtonAndLayout()
    {
        // Built without a book; only the window chrome, zoom rule and layout are checked.
        frmRender window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Druckvorschau"));
        QVERIFY(!(window.windowFlags() & Qt::WindowSystemMenuHint));
        QVERIFY(!(window.windowFlags() & Qt::WindowCloseButtonHint));
        auto *close = window.findChild<QPushButton *>(QStringLiteral("btClose"));
        auto *label = window.findChild<QLabel *>(QStringLiteral("lbl"));
        QVERIFY(close && label);
        QCOMPARE(close->text(), QStringLiteral("&Schließen"));
        QCOMPARE(label->text(), QStringLiteral("Zoom"));
        window.setZoom(QStringLiteral("175"));
        QCOMPARE(window.Zoom(), QStringLiteral("175"));
        // 33 is not a list entry, so setZoom falls back to 100, while 175 is accepted as is.
        window.setZoom(QStringLiteral("33"));
        QCOMPARE(window.Zoom(), QStringLiteral("100"));

        window.resize(900, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // A resize after the window is exposed forces a layout at a known size.
        window.resize(1000, 640);
        QCoreApplication::processEvents();
        // The view spans the full width below a 570-twip band. The close button ends 60 twips from
        // the right edge and sits 60 twips from the top.
        QCOMPARE(window.view()->geometry(), QRect(0, Twips::toPixelsY(570), 1000, 640 - Twips::toPixelsY(570)));
        QCOMPARE(close->geometry().right() + 1, 1000 - Twips::toPixelsX(60));
        QCOMPARE(close->y(), Twips::toPixelsY(60));

        QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(!window.isVisible());
    }

    void scrolledToBookmark()
    {
        cBook book;
        QVERIFY(makeBook(12, 1, false, book));
        // Question 9 of 13 is bookmarked; the unanswered question 13 stays in the book.
        book.SetSingleBookmark(9);
        int scroll = -1, expected = -2, page = 0;
        double twipsPerPixel = 0;
        QVERIFY(runPreview(book, [&](frmRender &window) {
            scroll = window.viewScrollPosition();
            twipsPerPixel = 1.0 / window.view()->pixelsPerTwip();
            page = window.BookmarkPage();
            RichText::RichTextDocument *doc = window.document();
            const int title = doc->document()->toRawText().indexOf(QStringLiteral("Frage 9"));
            QCOMPARE(doc->pageOfPosition(title), page);
            QVERIFY(doc->setCaretPlace(page, 1, 0));
            // Expected scroll is 600 units above the top of the caret line placed by setCaretPlace
            // on the bookmark's page, on the same scale as the view's scroll position.
            expected = doc->caretLineTop() - 600;
        }));
        // A page past 4 shows the bookmark lies beyond the front pages, so a real scroll was
        // needed.
        QVERIFY(page > 4);
        // The view scrolls by whole pixels.
        QVERIFY2(qAbs(scroll - expected) < twipsPerPixel, qPrintable(QStringLiteral("%1 %2").arg(scroll).arg(expected)));
    }

    void failedRendering()
    {
        cBook book;
        QVERIFY(makeBook(2, 0, false, book));
        // Without the introduction the rendering fails before any window appears.
        QVERIFY(QFile::remove(Global::BookPath + QStringLiteral("intro.rtf")));
        QStringList status;
        QVERIFY(!runPreview(book, {}, &status));
        QCOMPARE(m_messages.size(), 1);
        // Exactly one message, with style 16, starting with the render error and naming the
        // missing file.
        QVERIFY2(m_messages.first().startsWith(QStringLiteral("16|Fehler beim Rendern der Datei.\r\n")), qPrintable(m_messages.first()));
        QVERIFY(m_messages.first().contains(QStringLiteral("intro.rtf")));
        // No rectangle is stored because the window never opened.
        QCOMPARE(ReadSetting(QStringLiteral("WindowPosPreview")), QString());
        // The status line gets a single empty string, its reset, and no progress text.
        QCOMPARE(status, QStringList{QString()});
        // No tmp.tx file may remain in the book folder after the failure.
        QVERIFY(!QFile::exists(Global::BookPath + QStringLiteral("tmp.tx")));
    }
};

// QTEST_MAIN supplies main() with the application object that the widgets need.
QTEST_MAIN(TestFrmRender)
#include "tst_frmrender.moc"
