/*
 * Drives the main window through QtTest as a user would, with one fresh book per test. init points
 * the Global paths into an isolated home and creates the book "Anna". openMain then opens the
 * window with a clock that returns m_now, so auto-save timing is set by hand. A Dialogs responder
 * installed once in initTestCase records every message box in m_messages and answers it from
 * m_answers. Windows that a command opens run in their own event loop, so a handler
 * (TestSupport::whenModal or whenPopup, or the polling watchModals) is set up before the command
 * starts. Results are checked afterwards by reading content.xml and the stored settings.
 */
#include "ModalDriver.h"
#include "TestSupport.h"

#include "core/base/AppStart.h"
#include "core/base/FontSubstitutes.h"
#include "core/base/Globals.h"
#include "core/base/IniFile.h"
#include "core/base/InstanceGuard.h"
#include "core/base/StrRes.h"
#include "core/base/Twips.h"
#include "core/book/BookCreation.h"
#include "core/book/cBook.h"
#include "core/book/BookFiles.h"
#include "core/render/RenderedBook.h"
#include "core/richtext/RichTextDocument.h"
#include "gui/base/MessageBox.h"
#include "gui/book/frmList.h"
#include "gui/controls/ctlBackground.h"
#include "gui/controls/ctlButtonBar.h"
#include "gui/controls/ctlEdit.h"
#include "gui/controls/ctlFoto.h"
#include "gui/render/PreflightList.h"
#include "gui/render/PreviewCommand.h"
#include "gui/render/frmRender.h"
#include "gui/shell/frmMain.h"
#include "gui/upload/OrderCommand.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>

// The main window driven as a user would: typing, keys, buttons, menus and
// the modal windows of its commands, with every message box answered here.
class TestFrmMain : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    // Home folder returned by TestSupport::isolateHome; init builds Global::UserPath beneath it,
    // and some tests place files there outside the book.
    QString m_homePath;
    // One recorded message box: its text and the style number the code passed, compared as plain
    // numbers in the tests.
    struct Shown {
        QString text;
        int style;
    };
    QList<Shown> m_messages;
    QList<int> m_answers; // codes for the next message boxes; 1 when none left
    // Time the window's clock reports; reset in init and moved forward by tests so that auto-save
    // deadlines pass without real waiting.
    QDateTime m_now;

    // Fixture template folder, used as Global::TemplatePath and as the expected source of the
    // background when no book is open.
    static QString templates() { return TestSupport::fixturePath(QStringLiteral("program/Template/")); }
    static QByteArray read(const QString &file)
    {
        QFile f(file);
        // A missing file reads as the marker text rather than as an empty array, so a full
        // comparison against the expected content fails instead of matching by accident.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Follows Global::BookPath, so after a book change it names the content file of the new
    // current book.
    static QString bookFile() { return Global::BookPath + QStringLiteral("content.xml"); }
    // Matches the action text exactly, including the '&' mnemonic, and activates it with Return as
    // a keyboard user would; QFAIL ends only this helper, but the test is still marked failed.
    static void choose(QMenu *menu, const QString &text)
    {
        for (QAction *a : menu->actions()) {
            if (a->text() == text) {
                menu->setActiveAction(a);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        }
        QFAIL("menu item not found");
    }
    QString createBook(const QString &name)
    {
        QString folder, error;
        // The error text is discarded; the folder written back is what init makes the current
        // book.
        BookCreation::CreateBookFolder(Global::BooksPath, Global::TemplatePath, 1, name, folder, error);
        return folder;
    }
    std::unique_ptr<frmMain> openMain(const frmMain::Commands &commands = {})
    {
        // The clock is installed before Load, so any time Load or the auto-save reads comes from
        // m_now.
        auto main = std::make_unique<frmMain>(nullptr, commands);
        main->setClock([this] { return m_now; });
        main->Load();
        main->show();
        QApplication::setActiveWindow(main.get());
        // type and key send to the focus widget, which needs the window to be active; if
        // activation times out this only warns and the test goes on.
        if (!QTest::qWaitForWindowActive(main.get()))
            qWarning("main window not active");
        return main;
    }
    static void type(const QString &text)
    {
        // The text goes to whatever widget holds focus (normally the answer editor), so the test
        // exercises the same path as real typing; the QVERIFY leaves only this helper when nothing
        // has focus.
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        QTest::keyClicks(focus, text);
    }
    static void key(int k)
    {
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        // The int is cast to Qt::Key so callers can pass plain key codes such as Qt::Key_F3.
        QTest::keyClick(focus, Qt::Key(k));
    }
    // The layout files of the installed "Oma" type, so that the book renders
    // as a real one does.
    static bool copyLayoutFiles()
    {
        for (const QString &name : {QStringLiteral("template.rtf"), QStringLiteral("titelei.rtf"), QStringLiteral("intro.rtf")}) {
            const QString target = Global::BookPath + name;
            // QFile::copy does not overwrite an existing file, so any layout file already in the
            // book folder is removed before copying.
            QFile::remove(target);
            if (!QFile::copy(TestSupport::binPath(QStringLiteral("Template/Oma/") + name), target))
                return false;
        }
        return true;
    }
    // The commands of the preview and the order wired as the program does.
    static frmMain::Commands renderingCommands()
    {
        frmMain::Commands commands;
        commands.showPreview = &PreviewCommand::ShowPreview;
        commands.orderBook = [](frmMain &main) {
            // The answer on screen is saved first so that the rendered order contains it; the
            // progress text of the rendering is passed on to the button bar's status line.
            main.SaveAnswer(false);
            const BookRenderer::StatusLine status = [&main](const QString &text) { main.ButtonBar()->StatusBar(text); };
            OrderBook(&main, *main.CurrentBook(), [status](cBook &book, QString &error) { return RenderBookForOrder(book, error, status); });
        };
        return commands;
    }
    // Watches for windows opened by a command: every visible modal window
    // is handed to seen once (which should close it).
    static QTimer *watchModals(QObject *owner, std::function<void(QWidget *)> seen)
    {
        // Polling is needed because a command blocks in the modal window's own event loop; the
        // timer still fires inside that loop every 10 ms.
        auto *timer = new QTimer(owner);
        timer->setInterval(10);
        // Shared by the copies of the lambda so that a modal window that is still open on the next
        // tick is not handed to seen a second time.
        auto handled = std::make_shared<QList<QWidget *>>();
        QObject::connect(timer, &QTimer::timeout, owner, [seen, handled] {
            QWidget *w = QApplication::activeModalWidget();
            if (w && w->isVisible() && !handled->contains(w)) {
                handled->append(w);
                seen(w);
            }
        });
        // The timer belongs to owner, so destroying owner stops the watching.
        timer->start();
        return timer;
    }

private slots:
    void initTestCase()
    {
        // Settings and the Documents folder land in the temporary home, so nothing outside m_home
        // is read or written.
        m_homePath = TestSupport::isolateHome(m_home);
        FontSubstitutes::install();
        // Installed once for all tests: each box is recorded, then answered with the front of
        // m_answers, or 1 when the list is empty, and with an empty text.
        Dialogs::setResponder([this](const Dialogs::Request &r) {
            m_messages.append({r.text, r.style});
            return Dialogs::Answer{m_answers.isEmpty() ? 1 : m_answers.takeFirst(), QString()};
        });
    }
    void init()
    {
        // Runs before each test: cleared messages and answers, a fixed clock, fresh Global paths
        // and start values, so no test depends on another.
        m_messages.clear();
        m_answers.clear();
        m_now = QDateTime(QDate(2026, 5, 1), QTime(10, 0), Qt::UTC);
        Global::AppPath = TestSupport::fixturePath(QStringLiteral("program/"));
        Global::TemplatePath = templates();
        Global::UserPath = m_homePath + QStringLiteral("/Documents/Kvendo/");
        Global::BooksPath = Global::UserPath + QStringLiteral("Books/");
        Global::Closing = false;
        Global::StartBookPath.clear();
        Global::StartContentIndex = 0;
        // The user folder is wiped and rebuilt, leaving exactly one book, which BookCount = 1
        // reflects.
        QDir(Global::UserPath).removeRecursively();
        QDir().mkpath(Global::BooksPath);
        // The book folder gets the "Oma " prefix, which later checks rely on, e.g. BooksPath +
        // "Oma Anna/" and the title "Oma Anna, kvendo".
        Global::BookPath = createBook(QStringLiteral("Anna"));
        Global::BookCount = 1;
    }

    void openBookAndWindow()
    {
        auto main = openMain();
        QCOMPARE(main->windowTitle(), QStringLiteral("Oma Anna, kvendo"));
        // The status line counts from 1 and the template book has 45 questions.
        QCOMPARE(main->ButtonBar()->statusText(), QStringLiteral("Frage 1 von 45"));
        QVERIFY(main->ButtonBar()->ButtonEnabled(0));
        // Button 1 (previous question) is off on question 1; button 8 stays hidden while only one
        // book exists.
        QVERIFY(!main->ButtonBar()->ButtonEnabled(1));
        for (int i = 2; i <= 10; ++i)
            QVERIFY(main->ButtonBar()->ButtonEnabled(i));
        QVERIFY(!main->ButtonBar()->ButtonVisible(8));
        QVERIFY(main->AutoSaveTimer()->isActive());
        // The timer ticks every second; the sixty-second save rule is checked against the clock on
        // each tick, not by the interval.
        QCOMPARE(main->AutoSaveTimer()->interval(), 1000);
        QCOMPARE(main->Background()->BackgroundImage(), Global::BookPath + QStringLiteral("background.bmp"));
        QCOMPARE(main->minimumSize(), QSize(750, 630));
        // Shadows sit 3 pixels right of and below what they shade.
        const QWidget *shadow0 = main->findChild<QWidget *>(QStringLiteral("Shadow0"));
        QCOMPARE(shadow0->geometry(), main->Editor()->geometry().translated(3, 3));
        const QWidget *shadow1 = main->findChild<QWidget *>(QStringLiteral("Shadow1"));
        QCOMPARE(shadow1->geometry(), main->Foto()->geometry().translated(3, 3));
        // The photo frame is square in twips (1695 on each axis), converted per axis because
        // horizontal and vertical pixel scales can differ.
        QCOMPARE(main->Foto()->size(), QSize(Twips::toPixelsX(1695), Twips::toPixelsY(1695)));
        // Screenshots go to the temp folder for inspection only; the save must merely succeed.
        QVERIFY(main->grab().save(QDir::tempPath() + QStringLiteral("/kvendo-frmMain.png")));
        main->showMaximized();
        QTest::qWait(50);
        QVERIFY(main->grab().save(QDir::tempPath() + QStringLiteral("/kvendo-frmMain-max.png")));
        // Even when maximised, the editor grows no wider than 8025 twips.
        QVERIFY(main->Editor()->width() <= Twips::toPixelsX(8025));
    }

    void answerSavedWhenMovingOn()
    {
        auto main = openMain();
        type(QStringLiteral("Im Sommer 1950."));
        // F3 moves to the next question and writes the answer typed on the first one.
        key(Qt::Key_F3);
        QCOMPARE(main->CurrentIndex(), 2);
        QCOMPARE(main->ButtonBar()->statusText(), QStringLiteral("Frage 2 von 45"));
        QVERIFY(main->ButtonBar()->ButtonEnabled(1));
        QVERIFY(read(bookFile()).contains("<answer>Im Sommer 1950.</answer>"));

        // Back and on again without a change: the file is not written.
        const QDateTime old(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
        // Setting an old modification time lets the test detect any later write by comparing the
        // time afterwards.
        QFile f(bookFile());
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(old, QFileDevice::FileModificationTime));
        f.close();
        key(Qt::Key_F2);
        QCOMPARE(main->CurrentIndex(), 1);
        // runCommand(CmdNext) takes the same path as F3; returning to question 2 with no edit must
        // leave the time at the old value.
        main->runCommand(frmMain::CmdNext);
        QCOMPARE(main->CurrentIndex(), 2);
        QCOMPARE(QFileInfo(bookFile()).lastModified().toUTC(), old);
        // Moving between questions with an unchanged answer shows no message box.
        QVERIFY(m_messages.isEmpty());
    }

    void autoSaveAfterSixtySeconds()
    {
        auto main = openMain();
        type(QStringLiteral("Erste Zeile"));
        // 59 seconds after opening the deadline has not passed, so the tick writes nothing.
        m_now = m_now.addSecs(59);
        main->autoSaveTick();
        QVERIFY(!read(bookFile()).contains("Erste Zeile"));
        // Two more seconds make 61, past the deadline: the tick saves, stays on question 1 and
        // sets the next deadline 60 seconds after this save.
        m_now = m_now.addSecs(2);
        main->autoSaveTick();
        QVERIFY(read(bookFile()).contains("<answer>Erste Zeile</answer>"));
        QCOMPARE(main->CurrentIndex(), 1);
        QCOMPARE(main->NextAutoSave(), m_now.addSecs(60));
        QVERIFY(main->AutoSaveTimer()->isActive());
    }

    void lastQuestionShows130()
    {
        // Start values that name the open book and question 45 put the window on the last
        // question.
        Global::StartBookPath = Global::BookPath;
        Global::StartContentIndex = 45;
        auto main = openMain();
        QCOMPARE(main->CurrentIndex(), 45);
        QVERIFY(main->ButtonBar()->ButtonEnabled(0));
        key(Qt::Key_F3);
        // F3 on the last question stays there and shows a single message instead of moving on.
        QCOMPARE(main->CurrentIndex(), 45);
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(m_messages[0].style, 64);
        QVERIFY(m_messages[0].text.startsWith(QStringLiteral("Sie haben es geschafft - dies war die letzte Frage des Buches!")));
    }

    void brokenBookLeavesNoneState()
    {
        // Truncated XML that the book reader cannot parse.
        const QByteArray broken("<book><content><question>");
        QVERIFY(QFile::remove(bookFile()));
        QFile f(bookFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(broken);
        f.close();
        auto main = openMain();
        // Exactly one error message; the window falls into a state with no book: plain title, no
        // status text, no auto-save, a disabled editor and the template's background.
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(m_messages[0].style, 16);
        QVERIFY(m_messages[0].text.startsWith(QStringLiteral("Fehler beim Einlesen des Buches.\r\n")));
        QCOMPARE(main->windowTitle(), QStringLiteral("Kvendo"));
        QVERIFY(!main->BookIsOpen());
        QCOMPARE(main->CurrentIndex(), 0);
        QCOMPARE(main->ButtonBar()->statusText(), QString());
        QVERIFY(!main->AutoSaveTimer()->isActive());
        QVERIFY(!main->Editor()->isEnabled());
        QCOMPARE(main->Background()->BackgroundImage(), templates() + QStringLiteral("background.bmp"));
        // Buttons 0 to 6 need a book and are off; buttons 7 to 10 still work without one.
        for (int i = 0; i <= 6; ++i)
            QVERIFY2(!main->ButtonBar()->ButtonEnabled(i), qPrintable(QString::number(i)));
        for (int i = 7; i <= 10; ++i)
            QVERIFY(main->ButtonBar()->ButtonEnabled(i));
        // The photo frame's click and the keys do nothing; closing leaves the file alone.
        emit main->Foto()->Click();
        QTest::keyClick(main.get(), Qt::Key_F3);
        QTest::keyClick(main.get(), Qt::Key_F1); // help still works: no help window in this test
        // Neither the photo click nor the keys opened a modal window.
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        main->close();
        // Closing with no book writes nothing back, neither the book file nor the last book and
        // question settings.
        QCOMPARE(read(bookFile()), broken);
        QCOMPARE(ReadSetting(QStringLiteral("LastBookPath")), QString());
        QCOMPARE(ReadSetting(QStringLiteral("ContentIndex")), QString());
    }

    void secondBookShowsChangeBook()
    {
        auto main = openMain();
        type(QStringLiteral("Noch im alten Buch"));
        // Registered before runCommand because the new book dialog blocks runCommand until it
        // closes; bt0 confirms the typed name.
        TestSupport::whenModal([](QWidget *w) {
            QCOMPARE(w->objectName(), QStringLiteral("frmBookNew"));
            QTest::keyClicks(w->findChild<QLineEdit *>(QStringLiteral("txtName")), QStringLiteral("Berta"));
            w->findChild<QPushButton *>(QStringLiteral("bt0"))->click();
        });
        const QString first = Global::BookPath;
        main->runCommand(frmMain::CmdNewBook);
        // The answer of the old book is saved before the new book opens.
        QVERIFY(read(first + QStringLiteral("content.xml")).contains("<answer>Noch im alten Buch</answer>"));
        QCOMPARE(Global::BookCount, 2);
        QCOMPARE(Global::BookPath, Global::BooksPath + QStringLiteral("Oma Berta/"));
        // With two books, button 8 (change book) becomes visible.
        QVERIFY(main->ButtonBar()->ButtonVisible(8));
        QCOMPARE(main->windowTitle(), QStringLiteral("Oma Berta, kvendo"));
        QCOMPARE(main->CurrentIndex(), 1);

        // Changing back offers only the other book.
        TestSupport::whenModal([](QWidget *w) {
            QCOMPARE(w->objectName(), QStringLiteral("frmBookSelect"));
            w->findChild<QPushButton *>(QStringLiteral("bt0"))->click();
        });
        main->runCommand(frmMain::CmdChangeBook);
        QCOMPARE(Global::BookPath, first);
        QCOMPARE(main->windowTitle(), QStringLiteral("Oma Anna, kvendo"));
    }

    void questionListJumpsTo40()
    {
        auto main = openMain();
        bool closeRefused = false;
        // Runs while frmList is open: a close request and a Next command must both be ignored, and
        // the tree item whose index is 40 at level 1 is selected before OK.
        TestSupport::whenModal([&main, &closeRefused](QWidget *w) {
            auto *list = qobject_cast<frmList *>(w);
            QVERIFY(list);
            // While the command runs the main window neither closes nor moves on.
            main->close();
            closeRefused = main->isVisible();
            main->runCommand(frmMain::CmdNext);
            QTreeWidget *tree = list->list();
            for (QTreeWidgetItemIterator it(tree); *it; ++it) {
                if ((*it)->data(0, frmList::IndexRole).toInt() == 40 && (*it)->data(0, frmList::LevelRole).toInt() == 1)
                    tree->setCurrentItem(*it);
            }
            list->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        });
        main->runCommand(frmMain::CmdList);
        // The window stayed visible when asked to close, so the close was refused.
        QVERIFY(closeRefused);
        QCOMPARE(main->CurrentIndex(), 40);
        QCOMPARE(main->ButtonBar()->statusText(), QStringLiteral("Frage 40 von 45"));
        // frmList stores its position on closing, and the button bar is enabled again once the
        // command ends.
        QVERIFY(!ReadSetting(QStringLiteral("WindowPosList")).isEmpty());
        QVERIFY(main->ButtonBar()->Enabled());
    }

    void closeAndRestartAtTheSameQuestion()
    {
        {
            auto main = openMain();
            // Four steps forward from question 1 end on question 5.
            for (int i = 0; i < 4; ++i)
                main->runCommand(frmMain::CmdNext);
            type(QStringLiteral("Zuletzt getippt"));
            Global::LastImagePath = m_homePath + QStringLiteral("/Bilder/");
            main->runCommand(frmMain::CmdClose);
            QTRY_VERIFY(!main->isVisible());
            QVERIFY(Global::Closing);
        }
        QVERIFY(read(bookFile()).contains("<answer>Zuletzt getippt</answer>"));
        // The last book is stored without a trailing slash; the question index is stored as text.
        QCOMPARE(ReadSetting(QStringLiteral("LastBookPath")), Global::BooksPath + QStringLiteral("Oma Anna"));
        QCOMPARE(ReadSetting(QStringLiteral("ContentIndex")), QStringLiteral("5"));
        QCOMPARE(ReadSetting(QStringLiteral("LastImagePath")), m_homePath + QStringLiteral("/Bilder/"));
        QVERIFY(!ReadSetting(QStringLiteral("WindowPosMain")).isEmpty());

        Global::Closing = false;
        // Reads the stored settings back into the Global start values, as a real program start
        // does.
        AppStart::ReadStartSettings();
        const QString rect = ReadSetting(QStringLiteral("WindowPosMain"));
        auto again = openMain();
        QCOMPARE(again->CurrentIndex(), 5);
        // Back at the same outer rectangle, not grown by its frame.
        again->close();
        QCOMPARE(ReadSetting(QStringLiteral("WindowPosMain")), rect);
    }

    void closingWhileMaximisedKeepsTheRectangle()
    {
        // A known rectangle stored before opening; a maximised close must not overwrite it with
        // the maximised geometry.
        WriteSetting(QStringLiteral("WindowPosMain"), QStringLiteral("100,100,1000,800"));
        auto main = openMain();
        main->showMaximized();
        main->close();
        QCOMPARE(ReadSetting(QStringLiteral("WindowPosMain")), QStringLiteral("100,100,1000,800"));
    }

    void failedLastSaveAsksBeforeClosing()
    {
        auto main = openMain();
        type(QStringLiteral("Wichtig"));
        // The save's temporary file cannot be made while a folder has its name.
        QVERIFY(QDir().mkdir(Global::BookPath + QStringLiteral("content.tmp")));
        m_answers = {1, 7}; // message 105, then "No, do not quit"
        main->close();
        // Two boxes appear: the save error, then the question whether to quit; the No answer keeps
        // the window open and Global::Closing unset.
        QVERIFY(main->isVisible());
        QCOMPARE(m_messages.size(), 2);
        QVERIFY(m_messages[0].text.startsWith(QStringLiteral("Fehler beim Speichern des Buches.")));
        QVERIFY(!Global::Closing);
        // With the folder gone, the second close saves the answer and the window closes.
        QVERIFY(QDir().rmdir(Global::BookPath + QStringLiteral("content.tmp")));
        main->close();
        QVERIFY(!main->isVisible());
        QVERIFY(read(bookFile()).contains("<answer>Wichtig</answer>"));
    }

    void commandMenuOnTheMenuKey()
    {
        auto main = openMain();
        QStringList items;
        QList<bool> enabled;
        QPoint at;
        // Runs when the context menu pops up: it records every entry ("-" for separators) with its
        // enabled state, chooses "Alle Fragen", and registers the handler that closes the list
        // window this choice opens.
        TestSupport::whenPopup([&](QMenu *menu) {
            at = menu->pos();
            for (QAction *a : menu->actions()) {
                items << (a->isSeparator() ? QStringLiteral("-") : a->text());
                enabled << a->isEnabled();
            }
            choose(menu, QStringLiteral("&Alle Fragen"));
            TestSupport::whenModal([](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); });
        });
        key(Qt::Key_Menu);
        QCOMPARE(items, (QStringList{QStringLiteral("&Nächste Frage\tF3"), QStringLiteral("&Vorherige Frage\tF2"), QStringLiteral("&Alle Fragen"),
                                     QStringLiteral("&Suchen…\tStrg+F"), QStringLiteral("-"), QStringLiteral("E&igene Frage einfügen…"),
                                     QStringLiteral("Fra&ge ändern…"), QStringLiteral("Frage en&tfernen"), QStringLiteral("Neues &Kapitel…"), QStringLiteral("-"),
                                     QStringLiteral("&Foto hinzufügen"), QStringLiteral("&Cover bearbeiten"), QStringLiteral("-"),
                                     QStringLiteral("&Druckvorschau"), QStringLiteral("&Buch drucken"), QStringLiteral("-"),
                                     QStringLiteral("Ne&ues Buch"), QStringLiteral("Buch &wechseln"), QStringLiteral("-"),
                                     QStringLiteral("Rechtschreibung prüfen"), QStringLiteral("Schrift &größer\tStrg++"),
                                     QStringLiteral("Schrift &kleiner\tStrg+-"), QStringLiteral("Normale Schriftgröße\tStrg+0"), QStringLiteral("-"),
                                     QStringLiteral("&Hilfe\tF1"), QStringLiteral("-"), QStringLiteral("B&eenden")}));
        // Indexes count separators: 1 is "Vorherige Frage", 17 is "Buch wechseln".
        QVERIFY(!enabled[1]);                  // question 1: no previous question
        QVERIFY(enabled[17]);                  // "Buch wechseln" although its button is hidden
        QVERIFY(!main->ButtonBar()->ButtonVisible(8));
        // The menu opens at the top-left corner of the button bar, in global coordinates.
        QCOMPARE(at, main->ButtonBar()->mapToGlobal(QPoint(0, 0)));
        QVERIFY(!ReadSetting(QStringLiteral("WindowPosList")).isEmpty()); // the chosen command ran
        QVERIFY(main->ButtonBar()->Enabled());
    }

    void photoCommand()
    {
        // Each call of selectImage takes the front name; an empty list makes it return false,
        // which acts like a cancelled selection.
        QStringList picked; // what selectImage hands back, one per call
        frmMain::Commands commands;
        commands.selectImage = [&picked](QWidget *, QString &file) {
            if (picked.isEmpty())
                return false;
            file = picked.takeFirst();
            QImage photo(40, 30, QImage::Format_RGB32);
            photo.fill(Qt::darkCyan);
            // The photo is written straight into the book folder under the picked name, and the
            // save result is returned.
            return photo.save(Global::BookPath + file);
        };
        auto main = openMain(commands);

        // No photo yet: straight to the selection; the book is written.
        picked = {QStringLiteral("image-001.jpg")};
        // With no photo yet the click goes straight to the selection, with no menu in between.
        emit main->Foto()->Click();
        QVERIFY(read(bookFile()).contains("<image>image-001.jpg</image>"));
        QCOMPARE(main->Foto()->shownFile(), Global::BookPath + QStringLiteral("image-001.jpg"));
        // An empty preview file stands in next to the photo so that its removal on replacement can
        // be checked.
        QFile(Global::BookPath + QStringLiteral("image-001-preview.jpg")).open(QIODevice::WriteOnly);

        // Replace, but No to message 133: the old photo stays.
        m_answers = {7};
        TestSupport::whenPopup([](QMenu *m) { choose(m, QStringLiteral("Foto hinzufügen")); });
        main->runCommand(frmMain::CmdPhoto);
        QCOMPARE(m_messages.last().style, 52);
        QVERIFY(m_messages.last().text.startsWith(QStringLiteral("Sie haben bereits ein Bild ausgewählt.")));
        // Yes, then nothing chosen: still the old photo.
        m_answers = {6};
        TestSupport::whenPopup([](QMenu *m) { choose(m, QStringLiteral("Foto hinzufügen")); });
        main->runCommand(frmMain::CmdPhoto);
        QVERIFY(QFile::exists(Global::BookPath + QStringLiteral("image-001.jpg")));
        QVERIFY(read(bookFile()).contains("<image>image-001.jpg</image>"));
        // Yes and a new photo: the old files go.
        m_answers = {6};
        picked = {QStringLiteral("image-002.png")};
        TestSupport::whenPopup([](QMenu *m) { choose(m, QStringLiteral("Foto hinzufügen")); });
        main->runCommand(frmMain::CmdPhoto);
        QVERIFY(read(bookFile()).contains("<image>image-002.png</image>"));
        QVERIFY(!QFile::exists(Global::BookPath + QStringLiteral("image-001.jpg")));
        QVERIFY(!QFile::exists(Global::BookPath + QStringLiteral("image-001-preview.jpg")));
        // Remove.
        TestSupport::whenPopup([](QMenu *m) { choose(m, QStringLiteral("Foto entfernen")); });
        main->runCommand(frmMain::CmdPhoto);
        QVERIFY(read(bookFile()).contains("<image></image>"));
        QVERIFY(!QFile::exists(Global::BookPath + QStringLiteral("image-002.png")));
        QCOMPARE(main->Foto()->shownFile(), QString());
    }

    // Photo names in the book file come from outside: one that leads out of
    // the book folder is no photo. It is not shown, not offered for removal
    // and never deleted when a new photo or cover replaces it.
    void photoNamesOutsideTheBook_data()
    {
        // Each row is a photo name that would point outside the book folder or is not a plain file
        // name.
        QTest::addColumn<QString>("name");
        QTest::newRow("parent folder") << QStringLiteral("../x.jpg");
        // Placeholder replaced in the test by an absolute path under the test's home folder, which
        // is only known at run time.
        QTest::newRow("absolute") << QStringLiteral("ABSOLUTE");
        QTest::newRow("dot dot") << QStringLiteral("..");
        QTest::newRow("line feed") << QStringLiteral("x\n.jpg");
        QTest::newRow("drive") << QStringLiteral("C:\\x.jpg");
        QTest::newRow("backslashes") << QStringLiteral("..\\x.jpg");
    }
    void photoNamesOutsideTheBook()
    {
        QFETCH(QString, name);
        // Substitutes the real absolute path for the ABSOLUTE row.
        if (name == QLatin1String("ABSOLUTE"))
            name = m_homePath + QStringLiteral("/x.jpg");
        // The file the name would reach if taken as a path, relative to the book folder; ".."
        // reaches a folder, so nothing is created for that row.
        const QString victim = QDir::isAbsolutePath(name) ? name : Global::BookPath + name;
        const bool isFolder = QFileInfo(victim).isDir();
        if (!isFolder) {
            QImage photo(40, 30, QImage::Format_RGB32);
            photo.fill(Qt::darkRed);
            // Victim and preview are real JPEG files so that a deletion would be visible
            // afterwards.
            QVERIFY(photo.save(victim, "JPEG"));
            QVERIFY(photo.save(GetPreviewName(victim), "JPEG"));
        }
        {
            // The name is written through cBook directly, as photo of question 1 and as cover, and
            // saved before the window opens.
            cBook book;
            QVERIFY(book.BookOpen(Global::BookPath));
            book.SetImage(1, name);
            book.SetCoverImage(name);
            QVERIFY(book.BookSave());
        }
        frmMain::Commands commands;
        commands.selectImage = [](QWidget *, QString &file) {
            file = QStringLiteral("image-001.jpg");
            QImage photo(40, 30, QImage::Format_RGB32);
            photo.fill(Qt::darkCyan);
            return photo.save(Global::BookPath + file);
        };
        // Returns 1, the result the cover test below treats as OK, after setting a plain cover
        // name.
        commands.editCover = [](QWidget *, cBook &book) {
            book.SetCoverImage(QStringLiteral("image-001.jpg"));
            return 1;
        };
        auto main = openMain(commands);
        // The outside name is not shown in the photo frame.
        QCOMPARE(main->Foto()->shownFile(), QString());

        // No menu with "Foto entfernen": straight to choosing a photo.
        int popups = 0;
        QTimer closer;
        // Closes and counts any popup every 5 ms; a count of 0 proves that no photo menu with
        // "Foto entfernen" was offered.
        connect(&closer, &QTimer::timeout, this, [&popups] {
            if (QWidget *popup = QApplication::activePopupWidget()) {
                ++popups;
                popup->close();
            }
        });
        closer.start(5);
        main->runCommand(frmMain::CmdPhoto);
        QCOMPARE(popups, 0);
        QVERIFY(read(bookFile()).contains("<image>image-001.jpg</image>"));
        QCOMPARE(main->Foto()->shownFile(), Global::BookPath + QStringLiteral("image-001.jpg"));
        // The cover button replaces the outside cover name with a plain one.
        emit main->ButtonBar()->ButtonClick(frmMain::CmdCover);
        QVERIFY(read(bookFile()).contains("<coverimage>image-001.jpg</coverimage>"));
        main->close();

        // Neither the victim nor its preview was deleted by the replacements or by closing.
        QVERIFY(QFileInfo::exists(victim));
        if (!isFolder)
            QVERIFY(QFileInfo::exists(GetPreviewName(victim)));
        // No message box was shown; the first text is printed if one was.
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.value(0).text));
        // Victims can lie outside the book folder, so they are removed here rather than by init.
        if (!isFolder) {
            QFile::remove(victim);
            QFile::remove(GetPreviewName(victim));
        }
    }

    // The book and question of the last session come back only when they
    // still fit; anything else starts at question 1.
    void restoreRuleAtStart_data()
    {
        QTest::addColumn<bool>("sameBook");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("shown");
        // A stored index is kept only within 1 to 45 and only for the same book; otherwise the
        // window opens on question 1.
        QTest::newRow("same book") << true << 5 << 5;
        QTest::newRow("last question") << true << 45 << 45;
        QTest::newRow("one beyond") << true << 46 << 1;
        QTest::newRow("far beyond") << true << 999 << 1;
        QTest::newRow("zero") << true << 0 << 1;
        QTest::newRow("negative") << true << -3 << 1;
        QTest::newRow("other book") << false << 5 << 1;
    }
    void restoreRuleAtStart()
    {
        QFETCH(bool, sameBook);
        QFETCH(int, stored);
        QFETCH(int, shown);
        // "Other book" stores a book folder that init never creates, while the open book is still
        // Anna.
        Global::StartBookPath = sameBook ? Global::BookPath : Global::BooksPath + QStringLiteral("Oma Berta/");
        Global::StartContentIndex = stored;
        auto main = openMain();
        QCOMPARE(main->CurrentIndex(), shown);
        QCOMPARE(main->ButtonBar()->statusText(), QStringLiteral("Frage %1 von 45").arg(shown));
    }

    // A tick that falls into a running command saves nothing; the next tick
    // after the command does.
    void autoSaveWaitsWhileACommandRuns()
    {
        // Starts true so that the check fails if the help stub never ran.
        bool savedDuringCommand = true;
        frmMain *window = nullptr;
        frmMain::Commands commands;
        // The help command advances the clock 120 seconds, past the deadline, and ticks while it
        // is still running.
        commands.showHelp = [&](QWidget *) {
            m_now = m_now.addSecs(120);
            window->autoSaveTick();
            savedDuringCommand = read(bookFile()).contains("Nicht mittendrin");
        };
        auto main = openMain(commands);
        window = main.get();
        type(QStringLiteral("Nicht mittendrin"));
        main->runCommand(frmMain::CmdHelp);
        QVERIFY(!savedDuringCommand);
        // The first tick after the command ends saves the answer.
        main->autoSaveTick();
        QVERIFY(read(bookFile()).contains("<answer>Nicht mittendrin</answer>"));
    }

    // The answer on screen goes into its own book before another one opens.
    void changingBooksSavesTheAnswerFirst_data()
    {
        QTest::addColumn<int>("command");
        QTest::newRow("Neues Buch") << int(frmMain::CmdNewBook);
        QTest::newRow("Buch wechseln") << int(frmMain::CmdChangeBook);
    }
    void changingBooksSavesTheAnswerFirst()
    {
        QFETCH(int, command);
        const QString first = Global::BookPath;
        // Changing books needs a second book, so "Berta" is created before the window opens.
        if (command == frmMain::CmdChangeBook) {
            createBook(QStringLiteral("Berta"));
            Global::BookCount = 2;
        }
        auto main = openMain();
        type(QStringLiteral("Gehoert ins erste Buch"));
        TestSupport::whenModal([](QWidget *w) {
            // Only the new book dialog has a name field; the select dialog just confirms with bt0.
            if (QLineEdit *name = w->findChild<QLineEdit *>(QStringLiteral("txtName")))
                QTest::keyClicks(name, QStringLiteral("Berta"));
            w->findChild<QPushButton *>(QStringLiteral("bt0"))->click();
        });
        main->runCommand(command);
        QCOMPARE(Global::BookPath, Global::BooksPath + QStringLiteral("Oma Berta/"));
        QVERIFY(read(first + QStringLiteral("content.xml")).contains("<answer>Gehoert ins erste Buch</answer>"));
        QVERIFY(!read(bookFile()).contains("Gehoert ins erste Buch"));
        // The editor shows the new book's empty answer, and the old answer was not carried into
        // the new book's file.
        QCOMPARE(main->Editor()->GetText(), QString());
    }

    void minimisedFromMaximisedComesBackMaximised()
    {
        auto main = openMain();
        main->showMaximized();
        QTRY_VERIFY(main->isMaximized());
        main->showMinimized();
        QTRY_VERIFY(main->isMinimized());
        // Restoring from minimised returns to the state before it: maximised here, normal after
        // showNormal below.
        main->ActivateMainWindow();
        QTRY_VERIFY(!main->isMinimized());
        QVERIFY(main->isMaximized());
        main->showNormal();
        main->showMinimized();
        QTRY_VERIFY(main->isMinimized());
        main->ActivateMainWindow();
        QTRY_VERIFY(!main->isMinimized());
        QVERIFY(!main->isMaximized());
    }

    void commandsOfOtherWindows_data()
    {
        // The cover editor's result decides the save: 1 writes the book, 2 writes nothing.
        QTest::addColumn<int>("coverResult");
        QTest::addColumn<bool>("written");
        QTest::newRow("cover OK: the book is written") << 1 << true;
        QTest::newRow("cover cancelled: nothing written") << 2 << false;
    }
    void commandsOfOtherWindows()
    {
        QFETCH(int, coverResult);
        QFETCH(bool, written);
        QStringList ran;
        frmMain::Commands commands;
        // Records its call and changes the cover name so that a write can be seen in the file.
        commands.editCover = [&](QWidget *owner, cBook &book) {
            ran << QStringLiteral("cover");
            book.SetCoverName(QStringLiteral("Anna Muster"));
            return coverResult;
        };
        commands.showHelp = [&](QWidget *) { ran << QStringLiteral("help"); };
        commands.showPreview = [&](frmMain &) { ran << QStringLiteral("preview"); };
        commands.orderBook = [&](frmMain &) { ran << QStringLiteral("order"); };
        auto main = openMain(commands);
        const QDateTime old(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
        // An old modification time shows whether the cover command wrote the file.
        QFile f(bookFile());
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(old, QFileDevice::FileModificationTime));
        f.close();
        // The buttons, as a click reports them, and F1.
        emit main->ButtonBar()->ButtonClick(frmMain::CmdCover);
        emit main->ButtonBar()->ButtonClick(frmMain::CmdPreview);
        emit main->ButtonBar()->ButtonClick(frmMain::CmdOrder);
        key(Qt::Key_F1);
        QCOMPARE(ran, (QStringList{QStringLiteral("cover"), QStringLiteral("preview"), QStringLiteral("order"), QStringLiteral("help")}));
        // Both the file time and the cover name agree with the written flag.
        QCOMPARE(QFileInfo(bookFile()).lastModified().toUTC() != old, written);
        QCOMPARE(read(bookFile()).contains("Anna Muster"), written);
    }

    void replacedCoverPhotoGoesOnlyOnceTheBookIsWritten_data()
    {
        QTest::addColumn<bool>("saveFails");
        QTest::newRow("book written: old photo deleted") << false;
        QTest::newRow("book not written: old photo kept") << true;
    }
    void replacedCoverPhotoGoesOnlyOnceTheBookIsWritten()
    {
        QFETCH(bool, saveFails);
        // Empty files are enough: only their existence is checked.
        for (const char *name : {"cover-old.jpg", "cover-old-preview.jpg", "cover-new.jpg"}) {
            QFile f(Global::BookPath + QLatin1String(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        frmMain::Commands commands;
        commands.editCover = [](QWidget *, cBook &book) {
            book.SetCoverImage(QStringLiteral("cover-new.jpg"));
            return 1;
        };
        auto main = openMain(commands);
        // The old cover is saved through the book before the button is clicked.
        main->CurrentBook()->SetCoverImage(QStringLiteral("cover-old.jpg"));
        QVERIFY(main->CurrentBook()->BookSave());
        // A folder named content.tmp makes the save fail; its error box is answered with 1.
        if (saveFails) {
            // The save's temporary file cannot be made while a folder has its name.
            QVERIFY(QDir().mkdir(Global::BookPath + QStringLiteral("content.tmp")));
            m_answers = {1};
        }
        emit main->ButtonBar()->ButtonClick(frmMain::CmdCover);
        // The old photo and its preview are deleted only when the book file was written; the new
        // photo stays in both cases.
        QCOMPARE(QFile::exists(Global::BookPath + QStringLiteral("cover-old.jpg")), saveFails);
        QCOMPARE(QFile::exists(Global::BookPath + QStringLiteral("cover-old-preview.jpg")), saveFails);
        QVERIFY(QFile::exists(Global::BookPath + QStringLiteral("cover-new.jpg")));
        QCOMPARE(read(bookFile()).contains("cover-old.jpg"), saveFails);
        if (saveFails)
            QVERIFY(QDir().rmdir(Global::BookPath + QStringLiteral("content.tmp")));
    }

    void previewShowsTheQuestionOnScreen()
    {
        // Copies the layout files so that the preview renders with real templates.
        QVERIFY(copyLayoutFiles());
        auto main = openMain(renderingCommands());
        key(Qt::Key_F3);
        key(Qt::Key_F3);
        QCOMPARE(main->CurrentIndex(), 3);
        const QString answer = QStringLiteral("Wir wohnten am Hafen.");
        type(answer);
        QString title;
        // answerPage starts at -1 so that it can only equal bookmarkPage if the callback ran.
        int bookmarkPage = 0, answerPage = -1, shown = 0;
        QObject guard;
        // For the preview window: reads its title, its bookmark page and the page of the typed
        // answer in the rendered text, then posts Escape so the window closes after the callback
        // returns.
        watchModals(&guard, [&](QWidget *w) {
            auto *window = qobject_cast<frmRender *>(w);
            ++shown;
            if (window) {
                title = window->windowTitle();
                bookmarkPage = window->BookmarkPage();
                RichText::RichTextDocument *doc = window->document();
                answerPage = doc->pageOfPosition(doc->document()->toRawText().indexOf(answer));
            }
            QTimer::singleShot(0, w, [w] { QTest::keyClick(w, Qt::Key_Escape); });
        });
        emit main->ButtonBar()->ButtonClick(frmMain::CmdPreview);
        guard.deleteLater();
        // Exactly one modal window appeared, with no message boxes.
        QCOMPARE(shown, 1);
        QCOMPARE(title, QStringLiteral("Druckvorschau"));
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.value(0).text));
        // The title pages and the introduction come first.
        QVERIFY(bookmarkPage > 1);
        // The preview's bookmark points at the page holding the answer of the question on screen.
        QCOMPARE(answerPage, bookmarkPage);
        QVERIFY(read(bookFile()).contains("<answer>Wir wohnten am Hafen.</answer>"));
        // Only question 3 is bookmarked, and the typed answer was saved before rendering.
        for (int i = 1; i <= main->CurrentBook()->ContentCount(); ++i) {
            cContent *c = nullptr;
            QVERIFY(main->CurrentBook()->GetContent(i, c));
            QCOMPARE(c->Bookmarked, i == 3);
        }
        QVERIFY(!ReadSetting(QStringLiteral("WindowPosPreview")).isEmpty());
        QCOMPARE(main->ButtonBar()->statusText(), QStringLiteral("Frage 3 von 45"));
    }

    // "Vor dem Druck prüfen" in the preview: a double click on a finding of
    // a question closes both windows and shows that question.
    void previewFindingLeadsToItsQuestion()
    {
        QVERIFY(copyLayoutFiles());
        auto main = openMain(renderingCommands());
        QCOMPARE(main->CurrentIndex(), 1);
        int chosen = 0;
        QStringList seen;
        QObject guard;
        // Records each modal window; optionally saves its picture; presses the preflight button in
        // the preview, double-clicks a finding in frmPreflight, and escapes from anything else.
        watchModals(&guard, [&](QWidget *w) {
            seen << w->objectName();
            if (!qEnvironmentVariableIsEmpty("KVENDO_SCREENSHOT_DIR"))
                w->grab().save(qEnvironmentVariable("KVENDO_SCREENSHOT_DIR") + QLatin1Char('/') + w->objectName() + QStringLiteral(".png"));
            if (auto *preview = qobject_cast<frmRender *>(w)) {
                auto *button = preview->findChild<QPushButton *>(QStringLiteral("btPreflight"));
                QVERIFY(button && button->isEnabled());
                // The click is posted so that the preflight window opens after this callback has
                // returned.
                QTimer::singleShot(0, button, [button] { button->click(); });
            } else if (auto *findings = qobject_cast<frmPreflight *>(w)) {
                PreflightList *list = findings->list();
                // Takes the first finding whose question index (UserRole) is above 1, so that the
                // jump is visible from question 1; the single click selects it before the double
                // click.
                for (int i = 0; i < list->count() && !chosen; ++i)
                    if (list->item(i)->data(Qt::UserRole).toInt() > 1) {
                        chosen = list->item(i)->data(Qt::UserRole).toInt();
                        const QPoint at = list->visualItemRect(list->item(i)).center();
                        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
                        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
                    }
                // Should the double click not close it, the test must not hang.
                QTimer::singleShot(0, w, [w] {
                    if (w->isVisible())
                        QTest::keyClick(w, Qt::Key_Escape);
                });
            } else {
                QTimer::singleShot(0, w, [w] { QTest::keyClick(w, Qt::Key_Escape); });
            }
        });
        emit main->ButtonBar()->ButtonClick(frmMain::CmdPreview);
        guard.deleteLater();
        // Only the preview and the preflight window appeared; the double click closed both and
        // moved to the chosen question.
        QCOMPARE(seen, (QStringList{QStringLiteral("frmRender"), QStringLiteral("frmPreflight")}));
        QVERIFY(chosen > 1);
        QCOMPARE(main->CurrentIndex(), chosen);
        QCOMPARE(main->ButtonBar()->statusText(), QStringLiteral("Frage %1 von 45").arg(chosen));
        // The button bar is enabled again after the command.
        QVERIFY(main->ButtonBar()->Enabled());
    }

    void orderWithAFailingRendering()
    {
        QVERIFY(copyLayoutFiles());
        // Without template.rtf the rendering fails.
        QVERIFY(QFile::remove(Global::BookPath + QStringLiteral("template.rtf")));
        auto main = openMain(renderingCommands());
        type(QStringLiteral("Erste Antwort"));
        // Three Yes answers take the order past the questions that come before rendering.
        m_answers = {6, 6, 6}; // go on without a cover and with unanswered questions
        int dialogs = 0;
        QObject guard;
        watchModals(&guard, [&](QWidget *w) {
            ++dialogs;
            w->close();
        });
        emit main->ButtonBar()->ButtonClick(frmMain::CmdOrder);
        guard.deleteLater();
        // No modal window opened; the last message is error 132 naming the missing file.
        QCOMPARE(dialogs, 0);
        QVERIFY(!m_messages.isEmpty());
        QCOMPARE(m_messages.last().style, 16);
        QVERIFY2(m_messages.last().text.startsWith(GetMessageText(132)), qPrintable(m_messages.last().text));
        QVERIFY(m_messages.last().text.contains(QStringLiteral("template.rtf")));
        // The typed answer was saved before the rendering, and the main window stays open.
        QVERIFY(read(bookFile()).contains("<answer>Erste Antwort</answer>"));
        QVERIFY(main->isVisible());
    }

    void focusGoesToTheAnswer()
    {
        auto main = openMain();
        // The bar is made focusable and focused on purpose; focus must return into the editor.
        main->ButtonBar()->setFocusPolicy(Qt::StrongFocus);
        main->ButtonBar()->setFocus();
        QTRY_VERIFY(main->Editor()->isAncestorOf(QApplication::focusWidget()));
    }

    void secondStartActivatesTheWindow()
    {
        // Holds the single-instance lock, so the second process started below finds the running
        // one.
        InstanceGuard guard;
        QVERIFY(guard.tryAcquire());
        frmMain main(&guard);
        main.Load();
        main.show();
        main.showMinimized();
        QTRY_VERIFY(main.isMinimized());
        QProcess second;
        // The real program binary is started as a second instance.
        second.start(TestSupport::binPath(QStringLiteral("kvendo")));
        // The second process must not wait for us while we wait for it.
        QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 15000);
        QCOMPARE(second.exitCode(), 0);
        // The request of the second start restored the minimised window.
        QTRY_VERIFY(!main.isMinimized());
        QVERIFY(main.isVisible());
        main.close();
    }
};

// QTEST_MAIN creates the QApplication and runs the private slots as tests; the moc include is
// needed because the Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(TestFrmMain)
#include "tst_frmmain.moc"
