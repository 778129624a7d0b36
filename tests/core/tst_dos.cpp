/*
 * Tests the Dos path and file helpers inside a temporary folder. Each slot builds its files under
 * m_dir through path(), calls the helpers, and checks their return codes, their outputs and the
 * text left in DosLastError. DosLastError is global state that every helper can write, so a check
 * that reads it must follow the call it belongs to. The write and read helpers wrap QFile so that
 * setup and inspection stay independent of the code under test.
 */
#include "core/base/Dos.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Dos;

class TestDos : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Joins with a slash because QTemporaryDir::path() has none at its end. Files stay in m_dir
    // for the object's whole life, so each slot uses its own names or subfolders.
    QString path(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }

    static void write(const QString &file, const QByteArray &bytes)
    {
        // A failed open is recorded by QVERIFY, which returns from this helper only, so the
        // calling slot goes on and fails at its next comparison. The QFile closes when it leaves
        // scope, so the bytes are on disk before the helper returns.
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray read(const QString &file)
    {
        QFile f(file);
        // A missing file reads as "<missing>" rather than empty, so it can never match an expected
        // content by chance.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

private slots:
    // AddBackslash appends a slash only when none ends the text and leaves an empty string empty.
    // StripBackslash removes one trailing slash. ChangeExtension appends the extension when the
    // name has no dot.
    void pathTexts()
    {
        QCOMPARE(AddBackslash(QString()), QString());
        QCOMPARE(AddBackslash(QStringLiteral("/a")), QStringLiteral("/a/"));
        QCOMPARE(AddBackslash(QStringLiteral("/a/")), QStringLiteral("/a/"));
        QCOMPARE(StripBackslash(QStringLiteral("/a/")), QStringLiteral("/a"));
        QCOMPARE(StripBackslash(QStringLiteral("/a")), QStringLiteral("/a"));
        QCOMPARE(ChangeExtension(QStringLiteral("content.xml"), QStringLiteral("bak")), QStringLiteral("content.bak"));
        QCOMPARE(ChangeExtension(QStringLiteral("README"), QStringLiteral("bak")), QStringLiteral("README.bak"));
        QCOMPARE(ChangeExtension(QString(), QStringLiteral("bak")), QString());
        QString rest = QStringLiteral("a/b/c");
        // SplitFirst returns the piece up to and including the first separator and leaves the rest
        // in its argument.
        QCOMPARE(SplitFirst(rest, QLatin1Char('/')), QStringLiteral("a/"));
        QCOMPARE(rest, QStringLiteral("b/c"));
    }

    // Each row gives the expected folder, file, base and extension, and "-" marks an output
    // SplitPath must leave alone. The last dot splits base from extension, so "a.b.c" gives base
    // "a.b" and extension "c". A name without any slash gets no folder.
    void splitPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("parts"); // folder, file, base, extension
        QTest::newRow("full") << QStringLiteral("/home/a/image-001.jpg") << QStringList{QStringLiteral("/home/a/"), QStringLiteral("image-001.jpg"), QStringLiteral("image-001"), QStringLiteral("jpg")};
        QTest::newRow("root file") << QStringLiteral("/x.png") << QStringList{QStringLiteral("/"), QStringLiteral("x.png"), QStringLiteral("x"), QStringLiteral("png")};
        QTest::newRow("no extension") << QStringLiteral("/a/cover") << QStringList{QStringLiteral("/a/"), QStringLiteral("cover"), QStringLiteral("cover"), QStringLiteral("-")};
        QTest::newRow("name only") << QStringLiteral("a.b.c") << QStringList{QStringLiteral("-"), QStringLiteral("a.b.c"), QStringLiteral("a.b"), QStringLiteral("c")};
        QTest::newRow("folder only") << QStringLiteral("/a/") << QStringList{QStringLiteral("/a/"), QString(), QStringLiteral("-"), QStringLiteral("-")};
    }
    void splitPath()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, parts);
        // Outputs that are not set keep what the caller passed.
        QString folder = QStringLiteral("-"), file = QStringLiteral("-"), base = QStringLiteral("-"), ext = QStringLiteral("-");
        SplitPath(path, folder, file, base, ext);
        QCOMPARE((QStringList{folder, file, base, ext}), parts);
    }

    // The text is first cut to 200 characters. Forbidden and control characters then become
    // blanks, runs of three or more blanks shrink to two, and the ends are trimmed.
    void makeFolderName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("folder");
        QTest::newRow("plain") << QStringLiteral("Oma Anna") << QStringLiteral("Oma Anna");
        QTest::newRow("trimmed") << QStringLiteral("  Anna  ") << QStringLiteral("Anna");
        QTest::newRow("only forbidden") << QStringLiteral("\\/:*?<>|,\"") << QString();
        QTest::newRow("slash between letters") << QStringLiteral("a/b") << QStringLiteral("a b");
        QTest::newRow("three blanks become two") << QStringLiteral("a   b") << QStringLiteral("a  b");
        QTest::newRow("four blanks become two") << QStringLiteral("a    b") << QStringLiteral("a  b");
        QTest::newRow("control characters") << QStringLiteral("a\tb\nc") << QStringLiteral("a b c");
        QTest::newRow("umlauts kept") << QStringLiteral("Jürgen Weiß") << QStringLiteral("Jürgen Weiß");
        QTest::newRow("cut to 200 first") << QString(250, QLatin1Char('x')) << QString(200, QLatin1Char('x'));
        // Traced: 199 x and "?yyy" are cut to 199 x and "?". The "?" turns blank and trimming
        // removes it, leaving 199 x.
        QTest::newRow("forbidden at the cut") << QString(199, QLatin1Char('x')) + QStringLiteral("?yyy") << QString(199, QLatin1Char('x'));
    }
    void makeFolderName()
    {
        QFETCH(QString, typed);
        QFETCH(QString, folder);
        QCOMPARE(MakeFolderName(typed), folder);
    }

    void readingAndWriting()
    {
        // Deleting a file that does not exist counts as success.
        QVERIFY(FileDelete(path(QStringLiteral("never-there"))));
        QByteArray text = "untouched";
        // A failed read returns 0, puts the path and the reason into DosLastError and leaves the
        // buffer as it was.
        QCOMPARE(FileReadText(path(QStringLiteral("missing.txt")), text), 0);
        QCOMPARE(DosLastError, path(QStringLiteral("missing.txt")) + QStringLiteral(", File not found"));
        QCOMPARE(text, QByteArray("untouched"));

        const QString f = path(QStringLiteral("t.txt"));
        QCOMPARE(FileWriteText(f, QByteArray("a much longer first text")), 1);
        // Called with true, the 7-byte text must leave nothing of the 24-byte one behind.
        QCOMPARE(FileWriteText(f, QByteArray("short\xc3\xa4"), true), 1);
        QCOMPARE(FileReadText(f, text), 1);
        QCOMPARE(text, QByteArray("short\xc3\xa4")); // no tail of the longer text

        // The third argument is a size limit. The 7-byte file exceeds 3, so the read fails with an
        // error that begins with the file's path.
        QCOMPARE(FileReadText(f, text, 3), 0); // over the limit
        QVERIFY(DosLastError.startsWith(f + QStringLiteral(", ")));

        // Writing where a folder stands fails and leaves nothing half-written.
        QDir().mkpath(path(QStringLiteral("folder.txt")));
        // Cleared so the startsWith check below can only match a message from this write.
        DosLastError.clear();
        QCOMPARE(FileWriteText(path(QStringLiteral("folder.txt")), QByteArray("x")), 0);
        QVERIFY(DosLastError.startsWith(path(QStringLiteral("folder.txt")) + QStringLiteral(", ")));
        QVERIFY(!FileExists(path(QStringLiteral("folder.txt"))));
        QVERIFY(FolderExists(path(QStringLiteral("folder.txt"))));
        QVERIFY(!FolderExists(QString()));
        // FileDelete refuses a folder and returns false.
        QVERIFY(!FileDelete(path(QStringLiteral("folder.txt"))));
    }

    void copying()
    {
        const QString src = path(QStringLiteral("src.bin"));
        write(src, QByteArray(200000, 'a'));
        const QString dst = path(QStringLiteral("dst.bin"));
        write(dst, "old");
        // FileCopyTo replaces the 3-byte target with the 200000-byte source in full, and a failed
        // copy below leaves the target as it was.
        QCOMPARE(FileCopyTo(src, dst), 1);
        QCOMPARE(read(dst), QByteArray(200000, 'a'));
        QCOMPARE(FileCopyTo(path(QStringLiteral("nope")), dst), 0);
        QCOMPARE(DosLastError, path(QStringLiteral("nope")) + QStringLiteral(", File not found"));
        QCOMPARE(read(dst), QByteArray(200000, 'a'));
    }

    // FileReplace moves the fresh file onto the target and returns 1. With keep true the previous
    // target becomes content.bak; with false any backup is removed.
    void replacing()
    {
        const QString target = path(QStringLiteral("r/content.xml"));
        const QString fresh = path(QStringLiteral("r/content.tmp"));
        const QString backup = path(QStringLiteral("r/content.bak"));
        QDir().mkpath(path(QStringLiteral("r")));

        // No target yet: the new file simply takes its name, and a backup
        // left from some earlier file does not pass for its old version.
        for (const bool keep : {false, true}) {
            QFile::remove(target);
            write(backup, "stale");
            write(fresh, "v1");
            QCOMPARE(FileReplace(target, fresh, keep), 1);
            QCOMPARE(read(target), QByteArray("v1"));
            QVERIFY(!QFile::exists(fresh));
            QVERIFY(!QFile::exists(backup));
        }

        // With the backup kept, the old content stays beside the new.
        write(backup, "stale");
        write(fresh, "v2");
        // The stale backup is overwritten by the previous target, v1.
        QCOMPARE(FileReplace(target, fresh, true), 1);
        QCOMPARE(read(target), QByteArray("v2"));
        QCOMPARE(read(backup), QByteArray("v1"));

        write(fresh, "v3");
        // Without keep, the v1 backup from the last call is deleted too.
        QCOMPARE(FileReplace(target, fresh, false), 1);
        QCOMPARE(read(target), QByteArray("v3"));
        QVERIFY(!QFile::exists(backup));

        // The new file is missing: the target is untouched, no backup is left.
        QCOMPARE(FileReplace(target, fresh, false), 0);
        // The error names the fresh file, the one that was missing.
        QVERIFY(DosLastError.startsWith(fresh + QStringLiteral(", ")));
        QCOMPARE(read(target), QByteArray("v3"));
        QVERIFY(!QFile::exists(backup));
    }

    // FolderCreate makes every missing level and does nothing when all exist. FolderList counts
    // only subfolders, sorts them by name, and leaves the list untouched when it finds none.
    void folders()
    {
        const QString deep = path(QStringLiteral("x/y/z/"));
        FolderCreate(deep);
        QVERIFY(FolderExists(deep));
        FolderCreate(deep); // all levels there: nothing happens

        QStringList names{QStringLiteral("untouched")};
        write(path(QStringLiteral("x/y/z/file.txt")), "f");
        // file.txt is a file, not a folder, so the count is 0 and names keeps its old entry.
        QCOMPARE(FolderList(deep, names), 0);
        QCOMPARE(names, QStringList{QStringLiteral("untouched")});

        QDir().mkpath(path(QStringLiteral("x/y/z/B")));
        QDir().mkpath(path(QStringLiteral("x/y/z/A")));
        // A path without a trailing slash is accepted as well. A and B come back sorted even
        // though B was created first.
        QCOMPARE(FolderList(path(QStringLiteral("x/y/z")), names), 2);
        QCOMPARE(names, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));

        write(path(QStringLiteral("x/y/z/noext")), "n");
        const QString target = path(QStringLiteral("copy/"));
        // Three files and two folders attempted; only the files arrive.
        QCOMPARE(FolderCopyFiles(deep, target, QStringLiteral("*.*")), 4);
        // The count of 4 matches the four entries in z, folders A and B included. The "*.*"
        // pattern also takes noext, which has no dot.
        QCOMPARE(read(target + QStringLiteral("file.txt")), QByteArray("f"));
        QCOMPARE(read(target + QStringLiteral("noext")), QByteArray("n"));
        QVERIFY(!FolderExists(target + QStringLiteral("A")));
        // A source folder that does not exist yields 0.
        QCOMPARE(FolderCopyFiles(path(QStringLiteral("nothing-here/")), target, QStringLiteral("*.*")), 0);
    }
};

QTEST_GUILESS_MAIN(TestDos)
#include "tst_dos.moc"
