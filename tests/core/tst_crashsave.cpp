#include "core/base/Globals.h"
#include "core/book/cBook.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// A save may be cut off at any instant (the program killed, the power lost):
// content.xml must then still hold one complete version of the book.
class TestCrashSave : public QObject
{
    Q_OBJECT
private slots:
    void killedWhileSavingNeverLosesTheBook()
    {
        QTemporaryDir dir;
        Global::BookPath = dir.path() + QStringLiteral("/Oma Anna/");
        QDir().mkpath(Global::BookPath);
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n<book><style>1</style><content>";
        for (int i = 0; i < 40; ++i)
            xml += "<question><style>1</style><title>Frage</title><answer></answer><image></image></question>";
        xml += "</content></book>";
        QFile f(Global::BookPath + QStringLiteral("content.xml"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(xml);
        f.close();

        const QRegularExpression versionPattern(QStringLiteral("^Version (\\d+) x*$"));
        int maxVersionSeen = 0;
        int previousOnDisk = 0;
        const int rounds = 60;
        for (int round = 0; round < rounds; ++round) {
            QProcess child;
            child.start(QStringLiteral(KVENDO_TEST_BIN_DIR "/save_loop"), {Global::BookPath});
            QVERIFY(child.waitForStarted());
            // Wait for a first save in most rounds, then kill at a random instant.
            if (round % 4 != 0)
                child.waitForReadyRead(5000);
            QTest::qWait(int(QRandomGenerator::global()->bounded(1, 40)));
            ::kill(pid_t(child.processId()), SIGKILL);
            QVERIFY(child.waitForFinished(5000));
            const QList<QByteArray> printed = child.readAllStandardOutput().split('\n');

            int lastPrinted = 0;
            for (const QByteArray &line : printed)
                if (!line.isEmpty())
                    lastPrinted = line.toInt();

            cBook book;
            QVERIFY2(book.BookOpen(Global::BookPath) == 1, qPrintable(book.LastError()));
            QCOMPARE(book.ContentCount(), 40);
            cContent *first = nullptr;
            QVERIFY(book.GetContent(1, first));
            // Every entry holds the same version: one whole save, not a mix.
            for (int i = 2; i <= 40; ++i) {
                cContent *c = nullptr;
                QVERIFY(book.GetContent(i, c));
                QCOMPARE(c->Answer, first->Answer);
            }
            if (!first->Answer.isEmpty()) {
                const auto m = versionPattern.match(first->Answer);
                QVERIFY2(m.hasMatch(), qPrintable(first->Answer.left(40)));
                const int version = m.captured(1).toInt();
                // The file is the last reported save or the one just after it;
                // a child killed before its first save left the earlier book.
                if (lastPrinted == 0)
                    QVERIFY(version == previousOnDisk || version == 1);
                else
                    QVERIFY(version == lastPrinted || version == lastPrinted + 1);
                previousOnDisk = version;
                QCOMPARE(first->Answer.size(), QStringLiteral("Version %1 ").arg(version).size() + version % 5000);
                maxVersionSeen = qMax(maxVersionSeen, version);
            }
        }
        QVERIFY(maxVersionSeen > 1); // the kills did land in the middle of saving
        qInfo("killed %d times, highest version on disk %d", rounds, maxVersionSeen);
    }
};

QTEST_GUILESS_MAIN(TestCrashSave)
#include "tst_crashsave.moc"
