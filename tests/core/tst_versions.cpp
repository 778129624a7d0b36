#include "core/book/BookFiles.h"
#include "core/book/BookVersions.h"
#include "core/book/cBook.h"
#include "core/photos/PhotoStore.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Earlier versions of a book: the first save of each day keeps the book
// file as it was, at most 30 copies stay, replaced photos are moved aside
// instead of deleted and leave with the last copy that names them, and a
// copy is put back without giving up the present state.
class TestVersions : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_book;
    QDate m_day;
    int m_count = 0;

    static QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    static void write(const QString &path, const QByteArray &data)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    QString versions() const { return BookVersions::folder(m_book); }
    QStringList copyNames() const
    {
        QStringList names;
        for (const BookVersions::Copy &c : BookVersions::copies(m_book))
            names << c.fileName;
        return names;
    }
    QString day(int n) const { return m_day.addDays(n - 1).toString(QStringLiteral("yyyy-MM-dd")); }
    // Saves the book on day n (1 = today) with the answer and photo given.
    void saveOn(int n, const QString &answer, const QString &image = QString())
    {
        m_dayShown = m_day.addDays(n - 1);
        cBook book;
        QVERIFY(book.BookOpen(m_book));
        book.SetAnswer(1, answer);
        book.SetImage(1, image);
        QVERIFY(book.BookSave());
    }
    void photo(const QString &name, const char *bytes)
    {
        write(m_book + name, bytes);
        write(m_book + GetPreviewName(name), QByteArray("preview of ") + bytes);
    }
    QDate m_dayShown;

private slots:
    void initTestCase()
    {
        // The copies are dated by the days the test chooses, from today on:
        // the day a photo is put aside is dated the same way.
        m_day = QDate::currentDate();
        BookVersions::setToday([this] { return m_dayShown; });
    }
    void init()
    {
        m_book = m_dir.path() + QStringLiteral("/book%1/").arg(++m_count);
        QDir().mkpath(m_book);
        QVERIFY(QFile::copy(TestSupport::fixturePath(QStringLiteral("program/Template/Oma/content.xml")), m_book + QStringLiteral("content.xml")));
        m_dayShown = m_day;
    }

    void firstSaveOfTheDayKeepsTheFileAsItWas()
    {
        const QByteArray original = read(m_book + QStringLiteral("content.xml"));
        saveOn(1, QStringLiteral("eins"));
        saveOn(1, QStringLiteral("zwei"));
        QCOMPARE(copyNames(), QStringList{QStringLiteral("content-%1.xml").arg(day(1))});
        QCOMPARE(read(versions() + copyNames().at(0)), original);
        saveOn(2, QStringLiteral("drei"));
        QCOMPARE(copyNames().size(), 2);
        QVERIFY(read(versions() + copyNames().at(1)).contains("<answer>zwei</answer>"));
        QVERIFY(read(m_book + QStringLiteral("content.xml")).contains("<answer>drei</answer>"));
        // The book file itself keeps its format: no trace of the versions.
        QVERIFY(!read(m_book + QStringLiteral("content.xml")).contains("Versionen"));
    }

    void atMostThirtyCopiesOldestFirst()
    {
        for (int n = 1; n <= 35; ++n)
            saveOn(n, QStringLiteral("Tag %1").arg(n));
        const QStringList names = copyNames();
        QCOMPARE(names.size(), 30);
        QCOMPARE(names.first(), QStringLiteral("content-%1.xml").arg(day(6)));
        QCOMPARE(names.last(), QStringLiteral("content-%1.xml").arg(day(35)));
        // The copy of day 35 holds the book as day 34 left it.
        QVERIFY(read(versions() + names.last()).contains("<answer>Tag 34</answer>"));
    }

    void replacedPhotosAreMovedAsideAndLeaveWithTheirCopies()
    {
        // Day 1 the question gets a photo; day 2 it is replaced, and a photo
        // added that day is removed again the same day.
        photo(QStringLiteral("image-001.jpg"), "first photo");
        saveOn(1, QStringLiteral("a"), QStringLiteral("image-001.jpg"));
        photo(QStringLiteral("image-002.jpg"), "second photo");
        saveOn(2, QStringLiteral("a"), QStringLiteral("image-002.jpg"));
        QString error;
        QVERIFY2(PhotoStore::retirePhoto(m_book, QStringLiteral("image-001.jpg"), error), qPrintable(error));
        QVERIFY(!QFile::exists(m_book + QStringLiteral("image-001.jpg")));
        QVERIFY(!QFile::exists(m_book + QStringLiteral("image-001-preview.jpg")));
        QCOMPARE(read(versions() + QStringLiteral("image-001.jpg")), QByteArray("first photo"));
        QCOMPARE(read(versions() + QStringLiteral("image-001-preview.jpg")), QByteArray("preview of first photo"));
        // A new photo never takes the number of one put aside.
        QCOMPARE(PhotoStore::firstFreeNumber(m_book, QStringLiteral("jpg")), 3);

        // The copy of day 2 names image-001; it is the oldest after day 31.
        // A photo added and removed on day 5 is named by no copy at all.
        for (int n = 3; n <= 31; ++n) {
            saveOn(n, QStringLiteral("Tag %1").arg(n), QStringLiteral("image-002.jpg"));
            if (n == 5) {
                photo(QStringLiteral("image-003.jpg"), "third photo");
                QVERIFY(PhotoStore::retirePhoto(m_book, QStringLiteral("image-003.jpg"), error));
            }
        }
        QVERIFY(QFile::exists(versions() + QStringLiteral("image-001.jpg")));
        saveOn(32, QStringLiteral("Tag 32"), QStringLiteral("image-002.jpg"));
        QVERIFY(!QFile::exists(versions() + QStringLiteral("image-001.jpg")));
        QVERIFY(!QFile::exists(versions() + QStringLiteral("image-001-preview.jpg")));
        // image-003 stays while copies from its day or before remain, that
        // is until 30 copies have followed it.
        for (int n = 33; n <= 34; ++n)
            saveOn(n, QStringLiteral("Tag %1").arg(n), QStringLiteral("image-002.jpg"));
        QVERIFY(QFile::exists(versions() + QStringLiteral("image-003.jpg")));
        saveOn(35, QStringLiteral("Tag 35"), QStringLiteral("image-002.jpg"));
        QVERIFY(!QFile::exists(versions() + QStringLiteral("image-003.jpg")));
        QVERIFY(!QFile::exists(versions() + QStringLiteral("image-003-preview.jpg")));
        QVERIFY(QFile::exists(m_book + QStringLiteral("image-002.jpg")));
    }

    // A folder copied without its file times (by hand, by another program)
    // makes every kept photo look old: one that a copy names still stays.
    void namedPhotoStaysWhateverItsTime()
    {
        photo(QStringLiteral("image-001.jpg"), "first photo");
        saveOn(1, QStringLiteral("a"), QStringLiteral("image-001.jpg"));
        saveOn(2, QStringLiteral("b"));
        QString error;
        QVERIFY(PhotoStore::retirePhoto(m_book, QStringLiteral("image-001.jpg"), error));
        QFile f(versions() + QStringLiteral("image-001.jpg"));
        QVERIFY(f.open(QIODevice::Append));
        QVERIFY(f.setFileTime(QDateTime(QDate(2000, 1, 1), QTime(12, 0)), QFileDevice::FileModificationTime));
        f.close();
        saveOn(3, QStringLiteral("c"));
        QCOMPARE(read(versions() + QStringLiteral("image-001.jpg")), QByteArray("first photo"));
    }

    void anotherPhotoOfTheSameNameIsNotOverwritten()
    {
        photo(QStringLiteral("image-001.jpg"), "new");
        QDir().mkpath(versions());
        write(versions() + QStringLiteral("image-001.jpg"), "old");
        QString error;
        QVERIFY(!PhotoStore::retirePhoto(m_book, QStringLiteral("image-001.jpg"), error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(read(m_book + QStringLiteral("image-001.jpg")), QByteArray("new"));
        QCOMPARE(read(versions() + QStringLiteral("image-001.jpg")), QByteArray("old"));
    }

    // An answer overwritten yesterday comes back with its photo; the state
    // of today is kept and can be put back in turn.
    void restoreBringsBackAnswerAndPhotos()
    {
        photo(QStringLiteral("image-001.jpg"), "first photo");
        saveOn(1, QStringLiteral("Wie es damals war."), QStringLiteral("image-001.jpg"));
        photo(QStringLiteral("image-002.jpg"), "second photo");
        saveOn(2, QStringLiteral("Überschrieben."), QStringLiteral("image-002.jpg"));
        QString error, warning;
        QVERIFY(PhotoStore::retirePhoto(m_book, QStringLiteral("image-001.jpg"), error));
        saveOn(3, QStringLiteral("Heute."), QStringLiteral("image-002.jpg"));
        const QByteArray today = read(m_book + QStringLiteral("content.xml"));

        const QString yesterday = QStringLiteral("content-%1.xml").arg(day(2));
        BookVersions::Summary s = BookVersions::describe(m_book, BookVersions::copies(m_book).at(1));
        QVERIFY(s.readable);
        QCOMPARE(s.answered, 1);
        QCOMPARE(s.photos, 1);

        QVERIFY2(BookVersions::restore(m_book, yesterday, error, warning), qPrintable(error));
        QVERIFY2(warning.isEmpty(), qPrintable(warning));
        QCOMPARE(read(m_book + QStringLiteral("content.xml")), read(versions() + yesterday));
        cBook book;
        QVERIFY(book.BookOpen(m_book));
        cContent *entry = nullptr;
        QVERIFY(book.GetContent(1, entry));
        QCOMPARE(entry->Answer, QStringLiteral("Wie es damals war."));
        QCOMPARE(read(m_book + QStringLiteral("image-001.jpg")), QByteArray("first photo"));
        QCOMPARE(read(m_book + QStringLiteral("image-001-preview.jpg")), QByteArray("preview of first photo"));
        QVERIFY(!QFile::exists(versions() + QStringLiteral("image-001.jpg")));
        QCOMPARE(read(versions() + QStringLiteral("image-002.jpg")), QByteArray("second photo"));
        QVERIFY(!QFile::exists(m_book + QStringLiteral("image-002.jpg")));

        // The state before the restore is a copy of its own.
        const QString kept = QStringLiteral("content-%1-2.xml").arg(day(3));
        QCOMPARE(copyNames().last(), kept);
        QCOMPARE(read(versions() + kept), today);
        QVERIFY(BookVersions::restore(m_book, kept, error, warning));
        QCOMPARE(read(m_book + QStringLiteral("content.xml")), today);
        QCOMPARE(read(m_book + QStringLiteral("image-002.jpg")), QByteArray("second photo"));
        QCOMPARE(read(versions() + QStringLiteral("image-001.jpg")), QByteArray("first photo"));
    }

    void unreadableCopyChangesNothing()
    {
        saveOn(1, QStringLiteral("eins"));
        saveOn(2, QStringLiteral("zwei"));
        const QByteArray present = read(m_book + QStringLiteral("content.xml"));
        write(versions() + copyNames().at(0), "<book><content>");
        const QStringList before = copyNames();
        QString error, warning;
        QVERIFY(!BookVersions::restore(m_book, before.at(0), error, warning));
        QVERIFY(error.startsWith(QStringLiteral("Diese frühere Fassung lässt sich nicht lesen.")));
        QCOMPARE(read(m_book + QStringLiteral("content.xml")), present);
        QCOMPARE(copyNames(), before);
        QVERIFY(!BookVersions::describe(m_book, BookVersions::copies(m_book).at(0)).readable);
        // Only names of copies are taken.
        QVERIFY(!BookVersions::restore(m_book, QStringLiteral("../content.xml"), error, warning));
    }
};

QTEST_GUILESS_MAIN(TestVersions)
#include "tst_versions.moc"
