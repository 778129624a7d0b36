/*
 * Replays every file in each reader's corpus folder through the matching FuzzEntries function,
 * with one data row per file named reader/file. Each entry returns failure messages as strings.
 * Empty ones are dropped, and any that remain fail the row with their joined text.
 */
#include "../fuzz/FuzzEntries.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTest>

// Replays the fuzzers' corpora through the fuzz targets' own entries, so the
// inputs that reach new paths of a reader, and every input that once broke
// one, are checked on every build without clang.
class TestFuzzCorpus : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

private slots:
    // m_home lives as long as the test object, so the folder handed to isolateHome stays for every
    // row.
    void initTestCase() { TestSupport::isolateHome(m_home); }

    void replay_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QString>("path");
        for (const char *reader : {"rtf", "bookfile", "settings", "email", "picturechecks", "serveranswer"}) {
            const QDir corpus(QStringLiteral(KVENDO_FUZZ_CORPUS_DIR "/") + QLatin1String(reader));
            const QStringList files = corpus.entryList(QDir::Files, QDir::Name);
            // An empty or missing corpus folder fails here instead of passing with no rows.
            QVERIFY2(!files.isEmpty(), reader);
            for (const QString &name : files)
                QTest::addRow("%s/%s", reader, qPrintable(name)) << QString::fromLatin1(reader) << corpus.filePath(name);
        }
    }

    void replay()
    {
        QFETCH(QString, reader);
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QStringList failures;
        if (reader == QLatin1String("rtf")) {
            // RTF input is replayed in both modes: replacing the document and inserting at the
            // cursor.
            failures << FuzzEntries::rtfReader(bytes, RtfReader::ReplaceDocument)
                     << FuzzEntries::rtfReader(bytes, RtfReader::InsertAtCursor);
        } else if (reader == QLatin1String("bookfile")) {
            failures << FuzzEntries::bookFile(bytes);
        } else if (reader == QLatin1String("settings")) {
            failures << FuzzEntries::settings(bytes);
        } else if (reader == QLatin1String("email")) {
            failures << FuzzEntries::emailCheck(bytes);
        } else if (reader == QLatin1String("picturechecks")) {
            failures << FuzzEntries::pictureChecks(bytes);
        } else if (reader == QLatin1String("serveranswer")) {
            failures << FuzzEntries::serverAnswer(bytes);
        }
        // Entries report success as an empty string, so dropping those leaves only real failures
        // to report.
        failures.removeAll(QString());
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1String("; "))));
    }
};

QTEST_GUILESS_MAIN(TestFuzzCorpus)
#include "tst_fuzzcorpus.moc"
