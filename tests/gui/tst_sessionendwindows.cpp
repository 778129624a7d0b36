#include "ModalDriver.h"
#include "TestSupport.h"

#include "core/base/Dos.h"
#include "core/base/FontSubstitutes.h"
#include "core/base/IniFile.h"
#include "core/book/cBook.h"
#include "core/book/cContent.h"
#include "gui/base/MessageBox.h"
#include "gui/shell/StartRoutine.h"
#include "gui/shell/frmMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>

// The program told to stop while one of its commands has a modal window
// open: the window's question stays unanswered, the answer on screen is
// saved and the places are remembered all the same, and the program ends.
class TestSessionEndWindows : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

private slots:
    void initTestCase()
    {
        TestSupport::isolateHome(m_home);
        FontSubstitutes::install();
    }

    void stopWhileACommandWaitsForTheUser()
    {
        const QString user = m_home.path() + QStringLiteral("/home/Documents/Kvendo/");
        const QString book = user + QStringLiteral("Books/Oma Anna/");
        QVERIFY(QDir().mkpath(book));
        const QString fixture = TestSupport::fixturePath(QStringLiteral("program/Template/Oma/"));
        for (const QString &f : QDir(fixture).entryList(QDir::Files))
            QVERIFY(QFile::copy(fixture + f, book + f));
        QVERIFY(Dos::FileWriteText(user + QStringLiteral("settings.ini"), "[Main]\r\nWelcomeDone=1\r\n"));

        // Help stands for any command with a window the user has to close.
        frmMain::Commands commands;
        commands.showHelp = [](QWidget *owner) { ShowMessage(QStringLiteral("Hilfe"), {MessageIcon::Information}, QString(), owner); };
        StartRoutine::Windows windows = frmMain::startWindows(commands);

        const QString typed = QStringLiteral("Im Sommer fuhren wir an die See");
        QString modalSeen;
        QTimer driver;
        connect(&driver, &QTimer::timeout, this, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *main = qobject_cast<frmMain *>(w);
                if (!main || !main->isVisible() || !main->focusWidget())
                    continue;
                driver.stop();
                QTest::keyClicks(main->focusWidget(), typed);
                TestSupport::whenModal([&modalSeen](QWidget *box) {
                    modalSeen = QString::fromLatin1(box->metaObject()->className());
                    ::raise(SIGTERM);
                });
                main->runCommand(frmMain::CmdHelp);
                return;
            }
        });
        driver.start(5);
        // Should the signal not end the program, its windows are closed by
        // hand after a while, so the test fails instead of hanging.
        bool closedByHand = false;
        QTimer giveUp;
        giveUp.setSingleShot(true);
        connect(&giveUp, &QTimer::timeout, this, [&closedByHand] {
            closedByHand = true;
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
            QTimer::singleShot(0, [] {
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (qobject_cast<frmMain *>(w))
                        w->close();
            });
        });
        giveUp.start(20000);
        QCOMPARE(StartRoutine::run(*qApp, windows), 0);
        QVERIFY2(!closedByHand, "the signal did not end the program");
        QCOMPARE(modalSeen, QStringLiteral("QMessageBox"));

        cBook saved;
        QCOMPARE(saved.BookOpen(book), 1);
        cContent *first = nullptr;
        QVERIFY(saved.GetContent(1, first) && first);
        QCOMPARE(first->Answer, typed);
        QCOMPARE(ReadSetting(QStringLiteral("ContentIndex")), QStringLiteral("1"));
        QCOMPARE(ReadSetting(QStringLiteral("LastBookPath")), Dos::StripBackslash(book));

        // The process would end here; in the test the window is closed by
        // hand, and its close asks nothing more.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *main = qobject_cast<frmMain *>(w))
                QVERIFY(main->close());
    }
};

QTEST_MAIN(TestSessionEndWindows)
#include "tst_sessionendwindows.moc"
