#include "core/rtf/RtfReader.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTextDocument>

// Replays the fuzzer's corpus (inputs that reach new paths of the reader, and
// any input that once failed it): each must load or fail with a reason.
class TestRtfFuzzCorpus : public QObject
{
    Q_OBJECT

private slots:
    void replay_data()
    {
        QTest::addColumn<QString>("path");
        const QDir corpus(QStringLiteral(KVENDO_FUZZ_CORPUS_DIR "/rtf"));
        const QStringList files = corpus.entryList(QDir::Files, QDir::Name);
        QVERIFY(!files.isEmpty());
        for (const QString &name : files)
            QTest::newRow(qPrintable(name)) << corpus.filePath(name);
    }

    void replay()
    {
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray rtf = file.readAll();
        for (RtfReader::Target target : {RtfReader::ReplaceDocument, RtfReader::InsertAtCursor}) {
            QTextDocument document;
            QTextCursor cursor(&document);
            RtfReader reader;
            const int result = reader.read(rtf, cursor, target);
            QVERIFY(result == 1 || !reader.LastError().isEmpty());
            QVERIFY(document.characterCount() <= 2 * rtf.size() + 2);
        }
    }
};

QTEST_GUILESS_MAIN(TestRtfFuzzCorpus)
#include "tst_rtffuzzcorpus.moc"
