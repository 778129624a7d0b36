/*
 * Tests for the settings layer: reading and writing INI values, parsing and clamping window
 * rectangles, choosing the user folder, reading start settings and picking the start book. Each
 * INI test uses files under the temporary folder m_dir. The later slots share the Global paths.
 * QtTest runs private slots in declaration order, so userFoldersAndStartSettings sets
 * Global::BooksPath before choosesTheStartBook and makeBooks use it. Moving or running those slots
 * alone would leave BooksPath unset.
 */
#include "core/base/AppStart.h"
#include "core/base/Dos.h"
#include "core/base/Globals.h"
#include "core/base/IniFile.h"
#include "core/base/WindowRect.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class TestSettings : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // The name may contain a subfolder, as in "new/settings.ini", but the caller must create that
    // folder first.
    QString file(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }
    // A failed open marks the running test as failed; the bytes are written as given, with no
    // line-end conversion.
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A missing or unreadable file gives an empty array rather than a failure, so a comparison
    // reports the difference.
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The whole books folder is removed first, so only the named books exist afterwards. An empty
    // list leaves no books folder at all. BooksPath ends in '/', so each name becomes a direct
    // subfolder.
    void makeBooks(const QStringList &names)
    {
        QDir(Global::BooksPath).removeRecursively();
        for (const QString &n : names)
            QDir().mkpath(Global::BooksPath + n);
    }

private slots:
    void initTestCase() { TestSupport::isolateHome(m_dir); }

    void profileSemantics()
    {
        const QString ini = file(QStringLiteral("profile.ini"));
        // The fixture mixes a comment, an [Other] section with the same key, a lower-case [main],
        // a key and value padded with spaces, a second spelling of the same key, a quoted value
        // and a second [Main] section, all with CRLF line ends.
        write(ini, "; a comment\r\n[Other]\r\nLastBookPath=wrong\r\n[main]\r\n LASTBOOKPATH = /home/a/Books/Oma Anna \r\nlastbookpath=second\r\nWindowPosMain=120,80,1020,730\r\nQuoted=\"a b\"\r\n[Main]\r\nEMail=later@x\r\n");
        // Section and key match regardless of case, the padding is trimmed, and the first of the
        // two matching keys wins, so "second" is never returned.
        QCOMPARE(ReadIniValue(ini, QStringLiteral("Main"), QStringLiteral("LastBookPath")), QStringLiteral("/home/a/Books/Oma Anna"));
        QCOMPARE(ReadIniValue(ini, QStringLiteral("MAIN"), QStringLiteral("windowposmain")), QStringLiteral("120,80,1020,730"));
        // The surrounding quotes are stripped from the value.
        QCOMPARE(ReadIniValue(ini, QStringLiteral("Main"), QStringLiteral("Quoted")), QStringLiteral("a b"));
        QCOMPARE(ReadIniValue(ini, QStringLiteral("Main"), QStringLiteral("EMail")), QString()); // only the first section counts
        QCOMPARE(ReadIniValue(ini, QStringLiteral("Main"), QStringLiteral("Missing")), QString());
        // A file that does not exist reads as an empty value.
        QCOMPARE(ReadIniValue(file(QStringLiteral("none.ini")), QStringLiteral("Main"), QStringLiteral("x")), QString());

        // Overwriting replaces the first matching line with the key spelled as passed and the
        // value unpadded; the duplicate "lastbookpath=second" stays.
        QVERIFY(WriteIniValue(ini, QStringLiteral("Main"), QStringLiteral("lastBookPath"), QStringLiteral("/neu")));
        // A new key is appended at the end of the first matching section, before the second
        // [Main].
        QVERIFY(WriteIniValue(ini, QStringLiteral("Main"), QStringLiteral("PreviewZoom"), QStringLiteral("150")));
        // An unknown section is appended at the end of the file, and the value is stored as UTF-8.
        QVERIFY(WriteIniValue(ini, QStringLiteral("Extra"), QStringLiteral("Key"), QStringLiteral("Wert mit ä")));
        QCOMPARE(read(ini), QByteArray("; a comment\r\n[Other]\r\nLastBookPath=wrong\r\n[main]\r\nlastBookPath=/neu\r\nlastbookpath=second\r\n"
                                       "WindowPosMain=120,80,1020,730\r\nQuoted=\"a b\"\r\nPreviewZoom=150\r\n[Main]\r\nEMail=later@x\r\n[Extra]\r\nKey=Wert mit \xc3\xa4\r\n"));
    }

    void createsAndCuts()
    {
        // WriteIniValue is shown creating a missing file, but the test makes its folder first.
        const QString ini = file(QStringLiteral("new/settings.ini"));
        QDir().mkpath(file(QStringLiteral("new")));
        const QString value(600, QLatin1Char('v'));
        QVERIFY(WriteIniValue(ini, QStringLiteral("Main"), QStringLiteral("Long"), value));
        // Reading returns at most 511 characters: from 600 'v' only the first 511 come back.
        QCOMPARE(ReadIniValue(ini, QStringLiteral("Main"), QStringLiteral("Long")), value.left(511));
        // The file itself holds all 600 characters, so the cut happens only when reading.
        QCOMPARE(read(ini), QByteArray("[Main]\r\nLong=") + value.toLatin1() + "\r\n");
    }

    void windowRectangles()
    {
        const QSize screen(1280, 1024);
        // The numbers are left, top, right, bottom. A left edge of -300 moves to 1 and keeps the
        // width of 900, so right becomes 901.
        WinRect r = ParseWindowRect(QStringLiteral("-300,50,600,700"));
        ClampToScreen(r, screen);
        QCOMPARE(r, (WinRect{1, 50, 901, 700}));
        // The right edge of 1850 lies past the 1280-wide screen. The window is moved back to left
        // 1180, 100 pixels inside, and keeps its width of 600.
        r = ParseWindowRect(QStringLiteral("1250,50,1850,500"));
        ClampToScreen(r, screen);
        QCOMPARE(r, (WinRect{1180, 50, 1780, 500}));
        r = ParseWindowRect(QStringLiteral("100,-5,3000,2000")); // larger than the screen, moved down
        ClampToScreen(r, screen);
        // A top of -5 becomes 1. The 2005-high window is cut to the screen's 1024, giving bottom
        // 1025, while the 2900 width stays.
        QCOMPARE(r, (WinRect{100, 1, 3000, 1025}));
        // A rectangle inside the screen survives a format round trip and is left as it is by
        // clamping.
        r = ParseWindowRect(QStringLiteral("120,80,1020,730"));
        QCOMPARE(FormatWindowRect(r), QStringLiteral("120,80,1020,730"));
        ClampToScreen(r, screen);
        QCOMPARE(FormatWindowRect(r), QStringLiteral("120,80,1020,730"));
        // Missing numbers become 0.
        QCOMPARE(ParseWindowRect(QStringLiteral("5,6")), (WinRect{5, 6, 0, 0}));
        // A damaged file's numbers are bounded, so the window's width and its
        // placing are computed without overflow.
        r = ParseWindowRect(QStringLiteral("-2147483648,-99999999999,2147483647,99999999999"));
        QCOMPARE(r, (WinRect{-1000000, -1000000, 1000000, 1000000}));
        ClampToScreen(r, screen);
        // After bounding, clamping yields a window at 1,1 that is exactly the screen's 1280 by
        // 1024.
        QCOMPARE(r, (WinRect{1, 1, 1281, 1025}));
        // The size is centred on the rectangle's middle, (100+901)/2 = 500 and (100+701)/2 = 400.
        // So left = 500-200 = 300, top = 400-150 = 250, right 700 and bottom 550.
        QCOMPARE(CenteredRect(QSize(400, 300), WinRect{100, 100, 901, 701}, screen), (WinRect{300, 250, 700, 550}));
    }

    void userFoldersAndStartSettings()
    {
        // AppPath is set with its trailing slash before InitUserFolders reads it.
        Global::AppPath = file(QStringLiteral("program/"));
        QDir().mkpath(Global::AppPath);
        AppStart::InitUserFolders();
        QCOMPARE(Global::UserPath, QDir::homePath() + QStringLiteral("/Documents/Kvendo/"));
        QCOMPARE(Global::BooksPath, Global::UserPath + QStringLiteral("Books/"));
        // InitUserFolders creates the books folder, not only the path string.
        QVERIFY(Dos::FolderExists(Global::BooksPath));

        // The book path is stored without a trailing slash; ReadStartSettings adds one, as the
        // next comparison shows.
        WriteSetting(QStringLiteral("LastBookPath"), Global::BooksPath + QStringLiteral("Opa Karl"));
        WriteSetting(QStringLiteral("ContentIndex"), QStringLiteral("7"));
        AppStart::ReadStartSettings();
        QCOMPARE(Global::StartBookPath, Global::BooksPath + QStringLiteral("Opa Karl/"));
        // The stored text "7" is read back as the number 7.
        QCOMPARE(Global::StartContentIndex, 7);
        QCOMPARE(Global::LastImagePath, QString()); // empty stays empty
    }

    void userFolderWithoutDocuments()
    {
        const QString documents = file(QStringLiteral("docs"));
        const QString program = file(QStringLiteral("installed"));
        QDir().mkpath(documents);
        QDir().mkpath(program);
        // This is the fallback expected whenever neither a documents folder nor an own program
        // folder qualifies.
        const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Kvendo/");
        // An existing documents folder wins over the program folders, with "/Kvendo/" appended.
        QCOMPARE(AppStart::ChooseUserFolder(documents, program, program), documents + QStringLiteral("/Kvendo/"));
        // No documents folder: a program folder of one's own serves, the
        // installed one never, even when it may be written (as for root).
        QCOMPARE(AppStart::ChooseUserFolder(QString(), program, QStringLiteral("/usr/lib/kvendo")), program + QStringLiteral("/"));
        // Given with and without a trailing slash, the two program paths still count as the same
        // folder. It is therefore the installed one, and the data location is used.
        QCOMPARE(AppStart::ChooseUserFolder(QString(), program + QStringLiteral("/"), program), dataFolder);
        // A documents path that does not exist is passed over, just like an empty one.
        QCOMPARE(AppStart::ChooseUserFolder(file(QStringLiteral("missing")), program, program), dataFolder);
    }

    void choosesTheStartBook()
    {
        // The dialogs count their calls and return the preset answer; an empty answer stands for a
        // cancelled dialog.
        int selectCalls = 0;
        int createCalls = 0;
        QString selectAnswer, createAnswer;
        AppStart::BookDialogs dialogs{
            [&] { ++selectCalls; return selectAnswer; },
            [&] { ++createCalls; return createAnswer; }};

        // One book opens whatever was remembered.
        makeBooks({QStringLiteral("Oma Anna")});
        // The remembered book does not exist here, yet with a single book no dialog is needed.
        Global::StartBookPath = Global::BooksPath + QStringLiteral("Opa Karl/");
        QVERIFY(AppStart::ChooseStartBook(dialogs));
        QCOMPARE(Global::BookPath, Global::BooksPath + QStringLiteral("Oma Anna/"));
        QCOMPARE(Global::BookCount, 1);

        // Three books, the remembered one still there: no dialog.
        makeBooks({QStringLiteral("Oma Anna"), QStringLiteral("Opa Karl"), QStringLiteral("Du")});
        // StartBookPath still names "Opa Karl/" from above, and that book now exists.
        QVERIFY(AppStart::ChooseStartBook(dialogs));
        QCOMPARE(Global::BookPath, Global::BooksPath + QStringLiteral("Opa Karl/"));
        QCOMPARE(Global::BookCount, 3);
        QCOMPARE(selectCalls, 0);

        // The remembered one is gone: the user chooses, or cancels.
        Global::StartBookPath = Global::BooksPath + QStringLiteral("Gone/");
        // The answer lacks the trailing slash; BookPath gets one added.
        selectAnswer = Global::BooksPath + QStringLiteral("Du");
        QVERIFY(AppStart::ChooseStartBook(dialogs));
        QCOMPARE(Global::BookPath, Global::BooksPath + QStringLiteral("Du/"));
        selectAnswer.clear();
        // A cancelled selection makes ChooseStartBook return false.
        QVERIFY(!AppStart::ChooseStartBook(dialogs));
        QCOMPARE(selectCalls, 2);

        // No book: the new-book dialog.
        makeBooks({});
        // The create answer is still empty, so this counts as a cancel.
        QVERIFY(!AppStart::ChooseStartBook(dialogs));
        createAnswer = Global::BooksPath + QStringLiteral("Mama Eva/");
        QVERIFY(AppStart::ChooseStartBook(dialogs));
        QCOMPARE(Global::BookPath, createAnswer);
        QCOMPARE(Global::BookCount, 1);
        QCOMPARE(createCalls, 2);
    }
};

// This builds a main function with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
