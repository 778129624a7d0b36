/*
 * Tests the book backup against real files. Each test gets its own sandbox with a Books subfolder
 * inside one temporary directory, builds a book folder or an archive there, and calls writeBackup,
 * restoreBackup, checkEntries, bookTitle or backupFileName. Archives are made entry by entry with
 * libzip and may be patched byte by byte afterwards. Results are checked through sorted folder
 * listings and file contents, so any leftover file or folder fails a test.
 */
#include "core/backup/BookBackup.h"
#include "core/book/BookVersions.h"
#include "core/book/cBook.h"

#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <zip.h>

// The book folder as one ZIP archive and back: the round trip keeps every
// byte, and an archive from elsewhere is checked before anything of it is
// kept; a refused one leaves nothing behind, inside the books folder or out.
class TestBackup : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Numbers the sandboxes, so each test and each data row works in its own folder s1, s2 and so
    // on.
    int m_count = 0;

    // One archive entry for makeArchive: mode goes into the Unix attributes, so S_IFLNK or S_IFCHR
    // make link or device entries, and deflate picks compression over storing.
    struct Item {
        QByteArray name;
        QByteArray data;
        mode_t mode = S_IFREG | 0644;
        bool deflate = false;
    };

    static QByteArray read(const QString &path)
    {
        QFile f(path);
        // A missing file reads as "<missing>" rather than empty, so it never matches an empty
        // file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    static void write(const QString &path, const QByteArray &data)
    {
        // Creates the parent folders first, so paths like Versionen/... can be written directly.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    // Every entry below folder (hidden ones too), relative, with "/" after folders.
    static QStringList tree(const QString &folder)
    {
        QStringList out;
        // Hidden and System make leftover dot files and special entries show up too.
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            // Strips the folder and its slash: below /t/s1, the entry /t/s1/Books/x becomes
            // Books/x; sorting makes the list independent of iteration order.
            out << it.filePath().mid(folder.size() + 1) + (it.fileInfo().isDir() ? QStringLiteral("/") : QString());
        }
        out.sort();
        return out;
    }
    QString sandbox()
    {
        const QString s = m_dir.path() + QStringLiteral("/s%1").arg(++m_count);
        QDir().mkpath(s + QStringLiteral("/Books"));
        return s;
    }
    static QByteArray bookFile(const char *answer = "Im Sommer 1950.")
    {
        // A book file with CR LF line ends and one question; its cover and question image names
        // match files that makeBook writes.
        return QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n<book>\r\n  <style>1</style>\r\n  <name>Anna</name>\r\n"
                          "  <coverimage>image-002.png</coverimage>\r\n  <covername></covername>\r\n  <content>\r\n"
                          "    <question>\r\n      <style>1</style>\r\n      <title>Wo bist du geboren?</title>\r\n      <answer>")
            + answer + "</answer>\r\n      <image>image-001.jpg</image>\r\n    </question>\r\n  </content>\r\n</book>\r\n";
    }
    // A book folder with photos, previews, layout files, a flat bitmap
    // (which packs far beyond 200:1) and earlier versions.
    QString makeBook(const QString &books, const QString &name = QStringLiteral("Oma Anna"))
    {
        const QString book = books + QLatin1Char('/') + name;
        write(book + QStringLiteral("/content.xml"), bookFile());
        write(book + QStringLiteral("/image-001.jpg"), read(TestSupport::fixturePath(QStringLiteral("photos/landscape.jpg"))));
        write(book + QStringLiteral("/image-001-preview.jpg"), read(TestSupport::fixturePath(QStringLiteral("photos/landscape.jpg"))));
        write(book + QStringLiteral("/image-002.png"), read(TestSupport::fixturePath(QStringLiteral("photos/portrait.png"))));
        write(book + QStringLiteral("/template.rtf"), "{\\rtf1 Vorlage}");
        write(book + QStringLiteral("/background.bmp"), QByteArray("BM") + QByteArray(2 * 1024 * 1024, '\0'));
        // The two files under Versionen are what separates the 8 files of a backup with versions
        // from the 6 without.
        write(book + QStringLiteral("/Versionen/content-2026-12-01.xml"), bookFile("Früher."));
        write(book + QStringLiteral("/Versionen/image-003.jpg"), read(TestSupport::fixturePath(QStringLiteral("photos/landscape.jpg"))));
        return book;
    }
    // An archive exactly as listed, written by libzip; bytes in the file
    // can then be patched where libzip itself refuses (a name twice).
    static bool makeArchive(const QString &path, const QList<Item> &items)
    {
        int err = 0;
        // ZIP_TRUNCATE replaces an existing archive; ZIP_FL_ENC_RAW below takes the entry names as
        // raw bytes.
        zip_t *za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        if (!za)
            return false;
        for (const Item &item : items) {
            // The source does not own the bytes (freep 0), so items must stay alive until
            // zip_close reads them.
            zip_source_t *src = zip_source_buffer(za, item.data.constData(), zip_uint64_t(item.data.size()), 0);
            const zip_int64_t i = item.name.endsWith('/') ? zip_dir_add(za, item.name.constData(), ZIP_FL_ENC_RAW)
                                                          : zip_file_add(za, item.name.constData(), src, ZIP_FL_ENC_RAW);
            // A folder entry does not take the source, so it is freed here; a file entry hands it
            // to the archive.
            if (item.name.endsWith('/'))
                zip_source_free(src);
            if (i < 0) {
                qWarning("%s", zip_strerror(za));
                zip_discard(za);
                return false;
            }
            // Level 9 matters only for deflated entries; stored ones keep their bytes as they are,
            // which the crc row relies on.
            zip_set_file_compression(za, zip_uint64_t(i), item.deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 9);
            // With Unix as the system, the file type and permission bits sit in the upper 16 bits
            // of the external attributes.
            zip_file_set_external_attributes(za, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, zip_uint32_t(item.mode) << 16);
        }
        // libzip writes the file only now, and a failure here makes makeArchive return false.
        return zip_close(za) == 0;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
    }

    void roundTripKeepsEveryByte()
    {
        const QString s = sandbox();
        const QString book = makeBook(s + QStringLiteral("/Books"));
        const QStringList original = tree(book);
        const QString archive = s + QStringLiteral("/Oma erzählt - Anna - Sicherung.zip");
        // Both passes write the same archive path, so the second replaces the first.
        for (const bool withVersions : {false, true}) {
            int files = 0;
            QString error;
            QList<int> progress;
            QVERIFY2(BookBackup::writeBackup(book, archive, withVersions, files, error, [&](int p) { progress << p; }), qPrintable(error));
            QCOMPARE(files, withVersions ? 8 : 6);
            // Progress values are collected and must end at 100.
            QVERIFY(!progress.isEmpty() && progress.last() == 100);

            QString folder;
            QVERIFY2(BookBackup::restoreBackup(archive, s + QStringLiteral("/Books"), folder, error), qPrintable(error));
            // Named as a new book is: the original is there, so " - 2".
            QCOMPARE(folder, s + (withVersions ? QStringLiteral("/Books/Oma Anna - 3/") : QStringLiteral("/Books/Oma Anna - 2/")));
            QStringList expected = original;
            // The prefix test removes the Versionen folder entry and every file in it.
            if (!withVersions)
                expected.removeIf([](const QString &p) { return p.startsWith(QLatin1String("Versionen")); });
            // The restored path ends in a slash, which tree must not get.
            QCOMPARE(tree(folder.chopped(1)), expected);
            for (const QString &p : expected) {
                if (!p.endsWith(QLatin1Char('/')))
                    QVERIFY2(read(folder + p) == read(book + QLatin1Char('/') + p), qPrintable(p));
            }
        }
        // No temporary file beside the archive or in the books folder.
        QCOMPARE(QDir(s).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{QStringLiteral("Books"), QStringLiteral("Oma erzählt - Anna - Sicherung.zip")}));
        QCOMPARE(QDir(s + QStringLiteral("/Books")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{QStringLiteral("Oma Anna"), QStringLiteral("Oma Anna - 2"), QStringLiteral("Oma Anna - 3")}));

        // Any unzip program opens it.
        const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
        // Only when an unzip program is on the path: -tq tests every entry quietly, and exit code
        // 0 means all passed.
        if (!unzip.isEmpty()) {
            QProcess p;
            p.start(unzip, {QStringLiteral("-tq"), archive});
            QVERIFY(p.waitForFinished(60000));
            QCOMPARE(p.exitCode(), 0);
        }
    }

    void archiveReplacedOnlyWhenComplete()
    {
        const QString s = sandbox();
        const QString book = makeBook(s + QStringLiteral("/Books"));
        const QString archive = s + QStringLiteral("/out.zip");
        write(archive, "the earlier backup");
        int files = 0;
        QString error;
        bool removed = false;
        // A file vanishes while the archive is written: the write fails.
        QVERIFY(!BookBackup::writeBackup(book, archive, false, files, error, [&](int) {
            if (!removed)
                removed = QFile::remove(book + QStringLiteral("/template.rtf"));
        }));
        QVERIFY(removed);
        QVERIFY(error.startsWith(QStringLiteral("Die Sicherung konnte nicht geschrieben werden")));
        // A failed write leaves the earlier archive unchanged.
        QCOMPARE(read(archive), QByteArray("the earlier backup"));
        // Only out.zip remains; a temporary archive beside it would show up here.
        QCOMPARE(QDir(s).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("out.zip")});

        // Never into the book folder itself, which it would then contain.
        QVERIFY(!BookBackup::writeBackup(book, book + QStringLiteral("/x.zip"), false, files, error));
        QVERIFY(error.contains(QStringLiteral("im Ordner des Buches selbst")));
        QVERIFY(!QFile::exists(book + QStringLiteral("/x.zip")));
    }

    // Hostile and broken archives: refused with a German reason, nothing
    // written anywhere, the temporary folder gone.
    void hostileArchives_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("parent folder") << "traversal" << "hinausführt";
        QTest::newRow("absolute path") << "absolute" << "hinausführt";
        QTest::newRow("drive") << "drive" << "hinausführt";
        QTest::newRow("backslash path") << "backslash" << "hinausführt";
        QTest::newRow("link") << "link" << "Verknüpfung";
        QTest::newRow("device") << "device" << "keine gewöhnliche Datei";
        QTest::newRow("too many entries") << "many" << "mehr als 10.000 Einträge";
        QTest::newRow("bomb") << "bomb" << "ungewöhnlich stark gepackt";
        QTest::newRow("name twice") << "duplicate" << "mehr als einmal";
        QTest::newRow("damaged") << "damaged" << "beschädigt oder keine ZIP-Datei";
        QTest::newRow("not a zip") << "garbage" << "beschädigt oder keine ZIP-Datei";
        QTest::newRow("no book file") << "nobook" << "„content.xml“ fehlt";
        QTest::newRow("unreadable book file") << "badbook" << "lässt sich nicht lesen";
        QTest::newRow("wrong data") << "crc" << "beschädigt";
    }
    void hostileArchives()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        const QString s = sandbox();
        const QString books = s + QStringLiteral("/Books");
        const QString archive = s + QStringLiteral("/in.zip");
        const QByteArray book = bookFile();
        const QByteArray outside = QFile::encodeName(s + QStringLiteral("/outside.txt"));
        // Every archive starts from a valid book file, so in most rows only the added entry can
        // cause the refusal; nobook and badbook replace the list. The absolute and link rows point
        // at outside.txt in the sandbox, where the tree check below would find it.
        QList<Item> items{{"Oma/content.xml", book}};
        if (kind == QLatin1String("traversal"))
            items << Item{"Oma/../../outside.txt", "x"};
        else if (kind == QLatin1String("absolute"))
            items << Item{outside, "x"};
        else if (kind == QLatin1String("drive"))
            items << Item{"C:/outside.txt", "x"};
        else if (kind == QLatin1String("backslash"))
            items << Item{"..\\..\\outside.txt", "x"};
        else if (kind == QLatin1String("link"))
            items << Item{"Oma/image-001.jpg", outside, S_IFLNK | 0777};
        else if (kind == QLatin1String("device"))
            items << Item{"Oma/dev", "", S_IFCHR | 0644};
        else if (kind == QLatin1String("many"))
            for (int i = 0; i < 10001; ++i)
                items << Item{"Oma/f" + QByteArray::number(i), ""};
        else if (kind == QLatin1String("bomb"))
            items << Item{"Oma/image-001.jpg", QByteArray(20 * 1024 * 1024, '\0'), S_IFREG | 0644, true};
        else if (kind == QLatin1String("duplicate"))
            items << Item{"Oma/content.xmY", "<book/>"};
        else if (kind == QLatin1String("nobook"))
            items = {{"Oma/image-001.jpg", "x"}};
        else if (kind == QLatin1String("badbook"))
            items = {{"Oma/content.xml", "<book><content>"}, {"Oma/image-001.jpg", QByteArray(100000, 'x') + "y"}};
        else if (kind == QLatin1String("crc") || kind == QLatin1String("damaged"))
            items << Item{"Oma/image-001.jpg", QByteArray(300000, 'p')};
        QVERIFY(makeArchive(archive, items));
        QByteArray bytes = read(archive);
        // libzip refuses a second entry of the same name, so it is added as content.xmY and
        // renamed here in the bytes; equal length keeps all offsets valid, and replace changes the
        // name in every header.
        if (kind == QLatin1String("duplicate"))
            bytes.replace("content.xmY", "content.xml");
        // Cutting 30 bytes cuts away the end record at the archive's tail.
        if (kind == QLatin1String("damaged"))
            bytes.truncate(bytes.size() - 30);
        // Begins with the local header signature, so only what follows it is wrong.
        if (kind == QLatin1String("garbage"))
            bytes = "PK\x03\x04 this is not really an archive";
        // The entry is stored, so its p bytes appear as they are; one changed byte keeps all sizes
        // but breaks the checksum.
        if (kind == QLatin1String("crc")) {
            const qsizetype at = bytes.indexOf(QByteArray(100, 'p'));
            bytes[at + 50] = 'q';
        }
        write(archive, bytes);

        QString folder, error;
        QVERIFY(!BookBackup::restoreBackup(archive, books, folder, error));
        QVERIFY2(error.contains(message), qPrintable(error));
        QVERIFY(folder.isEmpty());
        // Only the empty Books folder and the archive remain: nothing extracted, nothing outside,
        // no temporary folder.
        QCOMPARE(tree(s), (QStringList{QStringLiteral("Books/"), QStringLiteral("in.zip")}));
    }

    void checksOfTheEntries_data()
    {
        QTest::addColumn<QList<BookBackup::Entry>>("entries");
        QTest::addColumn<QStringList>("paths"); // empty: refused
        using E = BookBackup::Entry;
        // The two numbers are the unpacked and packed sizes whose ratio is checked: 20000 against
        // 100 below is exactly 200:1 and passes, 20001 is refused.
        const E book{QStringLiteral("content.xml"), E::File, 1000, 100};
        QTest::newRow("files at the top") << QList<E>{book, {QStringLiteral("a/b.jpg"), E::File, 10, 10}}
                                          << QStringList{QStringLiteral("content.xml"), QStringLiteral("a/b.jpg")};
        // Paths come back relative to a single surrounding folder, and the folder entry itself
        // maps to an empty path.
        QTest::newRow("one folder around") << QList<E>{{QStringLiteral("Oma/"), E::Folder, 0, 0}, {QStringLiteral("Oma/content.xml"), E::File, 10, 5}}
                                           << QStringList{QString(), QStringLiteral("content.xml")};
        QTest::newRow("200:1 is allowed") << QList<E>{book, {QStringLiteral("x.bmp"), E::File, 20000, 100}}
                                          << QStringList{QStringLiteral("content.xml"), QStringLiteral("x.bmp")};
        QTest::newRow("just above 200:1") << QList<E>{book, {QStringLiteral("x.bmp"), E::File, 20001, 100}} << QStringList();
        QTest::newRow("nothing packed into something") << QList<E>{book, {QStringLiteral("x"), E::File, 1, 0}} << QStringList();
        // 2LL << 30 is 2 GiB, so two such entries unpack to 4 GiB in all, refused although each
        // packs only 2:1.
        QTest::newRow("4 GB in all") << QList<E>{book, {QStringLiteral("a"), E::File, 2LL << 30, 1LL << 30}, {QStringLiteral("b"), E::File, 2LL << 30, 1LL << 30}}
                                     << QStringList();
        QTest::newRow("dot folder") << QList<E>{book, {QStringLiteral("./x"), E::File, 1, 1}} << QStringList();
        QTest::newRow("control character") << QList<E>{book, {QStringLiteral("a\nb"), E::File, 1, 1}} << QStringList();
        // The fifth value marks the entry as encrypted.
        QTest::newRow("encrypted") << QList<E>{{QStringLiteral("content.xml"), E::File, 10, 10, true}} << QStringList();
        QTest::newRow("book file is a folder") << QList<E>{{QStringLiteral("content.xml/"), E::Folder, 0, 0}} << QStringList();
    }
    void checksOfTheEntries()
    {
        QFETCH(QList<BookBackup::Entry>, entries);
        QFETCH(QStringList, paths);
        QStringList got;
        QString error;
        // checkEntries succeeds exactly when a path list is expected, and then got holds one path
        // per entry, in order; a refusal must leave a reason.
        QCOMPARE(BookBackup::checkEntries(entries, got, error), !paths.isEmpty());
        if (paths.isEmpty())
            QVERIFY(!error.isEmpty());
        else
            QCOMPARE(got, paths);
    }

    // The restored folder takes the name of the folder in the archive (it
    // comes from outside and is cleaned), or, with none, the new-book name.
    void restoredFolderNames_data()
    {
        QTest::addColumn<QByteArray>("top");
        QTest::addColumn<QString>("folder");
        // Without a folder in the archive the name comes from the book, as for a new book.
        QTest::newRow("files at the top") << QByteArray() << "Oma Anna";
        QTest::newRow("the folder's own name") << QByteArray("Oma Anna - 4/") << "Oma Anna - 4";
        QTest::newRow("hidden") << QByteArray("..versteckt/") << "versteckt";
        QTest::newRow("odd characters") << QByteArray("Oma:Anna?/") << "Oma Anna";
    }
    void restoredFolderNames()
    {
        QFETCH(QByteArray, top);
        QFETCH(QString, folder);
        const QString s = sandbox();
        // Each row uses a fresh sandbox, so Books is empty and no number is appended.
        QVERIFY(makeArchive(s + QStringLiteral("/in.zip"), {{top + "content.xml", bookFile()}}));
        QString restored, error;
        QVERIFY2(BookBackup::restoreBackup(s + QStringLiteral("/in.zip"), s + QStringLiteral("/Books"), restored, error), qPrintable(error));
        QCOMPARE(restored, s + QStringLiteral("/Books/") + folder + QLatin1Char('/'));
    }

    void namesOfTheFiles()
    {
        cBook book;
        QTemporaryDir dir;
        // Style 1 gives Oma and 2 Opa, each followed by the name after a dash; 4 without a name
        // gives Papa erzählt; 5 gives the name plus erzählt, or Ich erzähle without one; / and :
        // in the name become spaces.
        for (const auto &[style, name, title] : {std::tuple{1, "Anna", "Oma erzählt - Anna"}, std::tuple{4, "", "Papa erzählt"},
                                                 std::tuple{5, "Jo", "Jo erzählt"}, std::tuple{5, "", "Ich erzähle"},
                                                 std::tuple{2, "A/B:C", "Opa erzählt - A B C"}}) {
            write(dir.path() + QStringLiteral("/content.xml"),
                  QByteArray("<book><style>") + QByteArray::number(style) + "</style><name>" + name
                      + "</name><content><question><title>x</title></question></content></book>");
            // One cBook is reopened for each rewritten content.xml.
            QVERIFY(book.BookOpen(dir.path()));
            QCOMPARE(BookBackup::bookTitle(book), QString::fromUtf8(title));
        }
        // Uses the last book opened, the style-2 one, and appends the date as year-month-day.
        QCOMPARE(BookBackup::backupFileName(book, QDate(2026, 12, 13)), QStringLiteral("Opa erzählt - A B C - Sicherung 2026-12-13.zip"));
    }
};

// Runs with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
