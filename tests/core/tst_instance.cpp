/*
 * Runs a separate probe executable as real processes and reads their standard output to check
 * single-instance start-up. The first process prints "first"; a later one prints "second
 * delivered" when the first listens or "second alone" when it does not; and the first prints
 * "activated" once it is reached. The home folder is isolated once, so the lock and socket files
 * stay inside a temporary folder. Each test waits for "first" before starting another process,
 * because the outcome depends on which process got there first.
 */
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// Real processes playing the program's start: exactly one becomes the first
// instance, later ones reach it and end.
class TestInstance : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

    static QString probe() { return QStringLiteral(KVENDO_TEST_BIN_DIR "/instance_probe"); }

    // Waits up to ten seconds and returns whatever was printed by then, trimmed, even when the
    // process has not ended.
    static QByteArray runToEnd(const QStringList &args = {})
    {
        QProcess p;
        p.start(probe(), args);
        p.waitForFinished(10000);
        return p.readAllStandardOutput().trimmed();
    }

    // seen is the caller's buffer and keeps everything read so far, so a later wait on the same
    // process still finds lines read during an earlier wait; output is polled in 200 ms steps for
    // up to ten seconds.
    static bool waitForLine(QProcess &p, const QByteArray &line, QByteArray &seen)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 10000) {
            if (seen.contains(line))
                return true;
            p.waitForReadyRead(200);
            seen += p.readAllStandardOutput();
        }
        return seen.contains(line);
    }

private slots:
    void initTestCase() { TestSupport::isolateHome(m_home); }

    void secondStartActivatesTheFirst()
    {
        QProcess first;
        first.start(probe());
        QByteArray seen;
        QVERIFY(waitForLine(first, "first", seen));
        QCOMPARE(runToEnd(), QByteArray("second delivered"));
        QVERIFY(waitForLine(first, "activated", seen));
        // A second later start shows that the first instance still answers after it has been
        // activated once.
        QCOMPARE(runToEnd(), QByteArray("second delivered"));
        first.kill();
        first.waitForFinished();
    }

    void firstWithoutWindowIsLeftAlone()
    {
        // Still starting (no main window listening): the second start ends
        // without effect.
        QProcess first;
        first.start(probe(), {QStringLiteral("--no-listen")});
        QByteArray seen;
        QVERIFY(waitForLine(first, "first", seen));
        QCOMPARE(runToEnd(), QByteArray("second alone"));
        first.kill();
        first.waitForFinished();
    }

    void killedFirstInstanceIsTakenOver()
    {
        QProcess first;
        first.start(probe());
        QByteArray seen;
        QVERIFY(waitForLine(first, "first", seen));
        ::kill(pid_t(first.processId()), SIGKILL);
        first.waitForFinished();

        // Its lock and socket file are left behind; the next start takes over.
        QProcess next;
        next.start(probe());
        QByteArray nextSeen;
        // The leftover files of the killed process must not stop the next process from becoming
        // first.
        QVERIFY(waitForLine(next, "first", nextSeen));
        QCOMPARE(runToEnd(), QByteArray("second delivered"));
        QVERIFY(waitForLine(next, "activated", nextSeen));
        next.kill();
        next.waitForFinished();
    }

    void simultaneousStartsGiveOneFirst()
    {
        for (int round = 0; round < 5; ++round) {
            QList<QProcess *> procs;
            for (int i = 0; i < 6; ++i) {
                auto *p = new QProcess(this);
                // With --no-listen the winning process keeps running, while the others end with
                // "second alone".
                p->start(probe(), {QStringLiteral("--no-listen")});
                procs << p;
            }
            int firsts = 0;
            for (QProcess *p : procs) {
                p->waitForReadyRead(5000);
                // The winner never ends, so for it this wait runs out after 500 ms.
                p->waitForFinished(500);
                if (p->readAllStandardOutput().startsWith("first"))
                    ++firsts;
            }
            for (QProcess *p : procs) {
                p->kill();
                p->waitForFinished();
                delete p;
            }
            // Checked after each round of six simultaneous starts, five rounds in all.
            QCOMPARE(firsts, 1);
        }
    }
};

QTEST_GUILESS_MAIN(TestInstance)
#include "tst_instance.moc"
