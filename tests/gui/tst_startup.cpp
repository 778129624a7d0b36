/*
 * Runs the program's start routine from end to end in an isolated, empty home, with the real
 * dialogs answered by handlers queued through whenModal and with timers that close the main window
 * once it shows. A helper wraps the routine's book-creation, welcome and main-window hooks so that
 * each records its name in a shared list, which lets the tests check the order in which they ran.
 * The three slots share the home and run in declaration order. The second start depends on the
 * settings and the book left behind by firstStart.
 */
#include "ModalDriver.h"
#include "TestSupport.h"

#include "core/base/FontSubstitutes.h"
#include "core/base/Globals.h"
#include "core/base/IniFile.h"
#include "gui/base/MessageBox.h"
#include "gui/controls/ctlButtonBar.h"
#include "gui/shell/StartRoutine.h"
#include "gui/shell/frmMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

// The whole start as a newcomer meets it, in an empty home: the start
// routine with the program's own windows, answered from here.
class TestStartup : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    QString m_homePath;

    // The start routine with the template folder of the fixtures: the
    // program folder of a test is the test's own folder.
    static StartRoutine::Windows windows(QStringList &order)
    {
        StartRoutine::Windows w = frmMain::startWindows(frmMain::Commands());
        auto create = w.bookDialogs.createBook;
        w.bookDialogs.createBook = [create, &order] {
            order << QStringLiteral("new book");
            // The template path is set inside the hook, just before the wrapped creation runs, so
            // the new book is built from the fixture templates.
            Global::TemplatePath = TestSupport::fixturePath(QStringLiteral("program/Template/"));
            return create();
        };
        auto welcome = w.showWelcome;
        w.showWelcome = [welcome, &order] {
            order << QStringLiteral("welcome");
            if (welcome) {
                // The close handler is queued before welcome() opens its window, so it is waiting
                // when that window turns modal. With no welcome hook, only the name is recorded.
                TestSupport::whenModal([](QWidget *win) { win->findChild<QPushButton *>(QStringLiteral("btClose"))->click(); });
                welcome();
            }
        };
        auto main = w.mainWindow;
        // The guard is passed on unchanged, and the wrapped window's result is returned as is.
        w.mainWindow = [main, &order](InstanceGuard &guard) {
            order << QStringLiteral("main");
            return main(guard);
        };
        return w;
    }
    static QString settingsFile() { return Global::UserPath + QStringLiteral("settings.ini"); }

private slots:
    void initTestCase()
    {
        m_homePath = TestSupport::isolateHome(m_home);
        FontSubstitutes::install();
    }

    void cancellingTheFirstDialogEndsQuietly()
    {
        QStringList order;
        TestSupport::whenModal([](QWidget *w) {
            QCOMPARE(w->objectName(), QStringLiteral("frmBookNew"));
            // Clicking bt1 backs out of the first dialog, so the routine must still return 0 but
            // leave behind no settings file, no book folder and no visible window.
            w->findChild<QPushButton *>(QStringLiteral("bt1"))->click();
        });
        QCOMPARE(StartRoutine::run(*qApp, windows(order)), 0);
        QCOMPARE(order, QStringList{QStringLiteral("new book")});
        QVERIFY(!QFile::exists(settingsFile()));
        QVERIFY(QDir(Global::BooksPath).isEmpty());
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY(!w->isVisible());
    }

    void firstStart()
    {
        QStringList order;
        TestSupport::whenModal([](QWidget *w) {
            // The typed name "Anna" becomes the book "Oma Anna", which shows up in the caption and
            // in LastBookPath below.
            QTest::keyClicks(w->findChild<QLineEdit *>(QStringLiteral("txtName")), QStringLiteral("Anna"));
            w->findChild<QPushButton *>(QStringLiteral("bt0"))->click();
        });
        QString caption, status;
        QTimer closer;
        connect(&closer, &QTimer::timeout, this, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *main = qobject_cast<frmMain *>(w);
                if (main && main->isVisible()) {
                    caption = main->windowTitle();
                    status = main->ButtonBar()->statusText();
                    // Polling stops before the close so the timer cannot fire again on the closing
                    // window. The caption and status are read first because the closed window is
                    // released.
                    closer.stop();
                    main->close();
                }
            }
        });
        closer.start(1);
        QCOMPARE(StartRoutine::run(*qApp, windows(order)), 0);
        // A fresh home has no book, so the routine runs book creation first, then the welcome
        // window, then the main window.
        QCOMPARE(order, (QStringList{QStringLiteral("new book"), QStringLiteral("welcome"), QStringLiteral("main")}));
        QCOMPARE(caption, QStringLiteral("Oma Anna, kvendo"));
        QCOMPARE(status, QStringLiteral("Frage 1 von 45"));
        QCOMPARE(ReadSetting(QStringLiteral("WelcomeDone")), QStringLiteral("1"));
        QCOMPARE(ReadSetting(QStringLiteral("LastBookPath")), Global::BooksPath + QStringLiteral("Oma Anna"));
        QCOMPARE(ReadSetting(QStringLiteral("ContentIndex")), QStringLiteral("1"));
        // The closed main window was released.
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<frmMain *>(w));
    }

    void secondStartWithoutWelcome()
    {
        // After firstStart: the one book opens at once, and the welcome
        // window, shown once, stays away.
        QStringList order;
        QTimer closer;
        connect(&closer, &QTimer::timeout, this, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *main = qobject_cast<frmMain *>(w);
                if (main && main->isVisible()) {
                    closer.stop();
                    main->close();
                }
            }
        });
        closer.start(1);
        QCOMPARE(StartRoutine::run(*qApp, windows(order)), 0);
        // Only the main hook runs, because firstStart left WelcomeDone=1 and a last book path, so
        // neither the book dialog nor the welcome window is needed.
        QCOMPARE(order, QStringList{QStringLiteral("main")});
        QCOMPARE(ReadSetting(QStringLiteral("WelcomeDone")), QStringLiteral("1"));
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
