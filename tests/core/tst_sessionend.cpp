#include "core/base/Dos.h"
#include "core/base/IniFile.h"
#include "core/base/SessionEnd.h"
#include "core/book/cBook.h"
#include "core/book/cContent.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/types.h>

// A shutdown, a closed terminal or a desktop without session management ends
// the program by a signal. What the user typed since the last save, and the
// place the next start comes back to, must not go with it.
class TestSessionEnd : public QObject
{
    Q_OBJECT

    static void (*handlerOf(int signal))(int)
    {
        struct sigaction now = {};
        ::sigaction(signal, nullptr, &now);
        return now.sa_handler;
    }

private slots:
    // Signals only leave a byte in the handler; the work comes once, from
    // the event loop, however many signals arrive.
    void manySignalsEndOnce()
    {
        const QList<int> stopSignals{SIGTERM, SIGINT, SIGHUP};
        QList<void (*)(int)> before;
        for (int s : stopSignals)
            before << handlerOf(s);
        int ends = 0;
        {
            SessionEnd end([&ends] { ++ends; });
            QVERIFY(end.signalsHandled());
            for (int i = 0; i < stopSignals.size(); ++i)
                QVERIFY(handlerOf(stopSignals.at(i)) != before.at(i));
            ::raise(SIGTERM);
            ::raise(SIGHUP);
            ::raise(SIGINT);
            // Nothing runs inside the handler.
            QCOMPARE(ends, 0);
            QTRY_COMPARE(ends, 1);
            ::raise(SIGTERM);
            QTest::qWait(50);
            QCOMPARE(ends, 1);
            QVERIFY(end.hasEnded());
        }
        // The former handlers (here the test library's) are back once it is gone.
        for (int i = 0; i < stopSignals.size(); ++i)
            QVERIFY(handlerOf(stopSignals.at(i)) == before.at(i));
    }

    // The real program in a home of its own, with an answer on the screen
    // that is in no file yet, told to stop by each signal.
    void runningProgramSavesOnSignal_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM (shutdown, task manager)") << int(SIGTERM);
        QTest::newRow("SIGHUP (terminal or session gone)") << int(SIGHUP);
        QTest::newRow("SIGINT (Ctrl+C)") << int(SIGINT);
    }
    void runningProgramSavesOnSignal()
    {
        QFETCH(int, signal);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString home = dir.path();
        const QString user = home + QStringLiteral("/Documents/Kvendo/");
        const QString book = user + QStringLiteral("Books/Oma Anna/");
        QVERIFY(QDir().mkpath(book));
        QVERIFY(QDir().mkpath(home + QStringLiteral("/runtime")));
        QFile::setPermissions(home + QStringLiteral("/runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QString fixture = TestSupport::fixturePath(QStringLiteral("program/Template/Oma/"));
        for (const QString &f : QDir(fixture).entryList(QDir::Files))
            QVERIFY(QFile::copy(fixture + f, book + f));
        // No welcome window; nothing remembered yet.
        QVERIFY(Dos::FileWriteText(user + QStringLiteral("settings.ini"), "[Main]\r\nWelcomeDone=1\r\n"));

        const QString typed = QStringLiteral("Grüße aus Bremen, damals im Winter");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_DOCUMENTS_DIR"), home + QStringLiteral("/Documents"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
        env.insert(QStringLiteral("KVENDO_TYPE_WHEN_SHOWN"), typed);
        QProcess kvendo;
        kvendo.setProcessEnvironment(env);
        kvendo.start(TestSupport::binPath(QStringLiteral("kvendo")));
        QVERIFY(kvendo.waitForStarted());
        QByteArray out;
        while (!out.contains("typed\n") && kvendo.waitForReadyRead(30000))
            out += kvendo.readAllStandardOutput();
        QVERIFY2(out.contains("typed\n"), kvendo.readAllStandardError().constData());

        QCOMPARE(::kill(pid_t(kvendo.processId()), signal), 0);
        QVERIFY(kvendo.waitForFinished(30000));
        QCOMPARE(kvendo.exitStatus(), QProcess::NormalExit);
        QCOMPARE(kvendo.exitCode(), 0);

        cBook saved;
        QCOMPARE(saved.BookOpen(book), 1);
        cContent *first = nullptr;
        QVERIFY(saved.GetContent(1, first) && first);
        QCOMPARE(first->Answer, typed);

        const QString ini = user + QStringLiteral("settings.ini");
        const QString main = QStringLiteral("Main");
        QCOMPARE(ReadIniValue(ini, main, QStringLiteral("ContentIndex")), QStringLiteral("1"));
        QCOMPARE(ReadIniValue(ini, main, QStringLiteral("LastBookPath")), Dos::StripBackslash(book));
        QVERIFY(!ReadIniValue(ini, main, QStringLiteral("WindowPosMain")).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSessionEnd)
#include "tst_sessionend.moc"
