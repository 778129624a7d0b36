/*
 * Checks how BookCreation names and creates new book folders under a temporary home. initTestCase
 * isolates the home and points Global::TemplatePath at fixture templates, and init empties
 * Global::BooksPath before each slot. The slots call BookFolderName, FreeBookFolder,
 * CreateBookFolder, FillFirstName and OtherBookNames directly, and reopen a created book with
 * cBook. They also start the kvendo-tool binary with QProcess to see that its new-book command
 * creates the same folder, and that a missing or unknown command leaves a fresh home empty.
 */
#include "TestSupport.h"

#include "core/base/Dos.h"
#include "core/base/Globals.h"
#include "core/book/BookCreation.h"
#include "core/book/cBook.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace BookCreation;

class TestBookCreation : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    // Home path returned by TestSupport::isolateHome; init builds the books folder under it, and
    // failures puts its blocker file there.
    QString m_homePath;

    // A missing file reads as the text <missing>, so it never equals an empty file.
    static QByteArray read(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Fixture templates with one folder per type word, such as Oma/ and Opa/, each holding its own
    // content.xml.
    static QString templates() { return TestSupport::fixturePath(QStringLiteral("program/Template/")); }

private slots:
    // Runs once: the home stays isolated for all slots, and templates come from the fixtures
    // rather than an installed program.
    void initTestCase()
    {
        m_homePath = TestSupport::isolateHome(m_home);
        Global::TemplatePath = templates();
    }
    // Runs before every slot: an empty books folder lets each slot count folders and " - n"
    // suffixes from scratch.
    void init()
    {
        Global::BooksPath = m_homePath + QStringLiteral("/Documents/Kvendo/Books/");
        QDir(Global::BooksPath).removeRecursively();
        QDir().mkpath(Global::BooksPath);
    }

    // The folder name is the type word, a blank and the cleaned first name; when nothing is left
    // of the name, the type word stands alone.
    void folderNames_data()
    {
        QTest::addColumn<QString>("firstName");
        QTest::addColumn<QString>("folder");
        QTest::newRow("no name") << QString() << QStringLiteral("Oma");
        QTest::newRow("name") << QStringLiteral("Anna") << QStringLiteral("Oma Anna");
        // /, : and " turn into blanks, and the blank left at the end is trimmed.
        QTest::newRow("forbidden characters") << QStringLiteral("An/na: \"Li\"") << QStringLiteral("Oma An na  Li"); // three blanks halved once
        QTest::newRow("cleans to nothing") << QStringLiteral("//") << QStringLiteral("Oma");
        // Slashes become blanks while dots stay, so the result is a single folder name inside
        // Books.
        QTest::newRow("path climbing stays inside") << QStringLiteral("../../x") << QStringLiteral("Oma .. .. x");
    }
    void folderNames()
    {
        QFETCH(QString, firstName);
        QFETCH(QString, folder);
        QCOMPARE(BookFolderName(QStringLiteral("Oma"), firstName), folder);
    }

    // FreeBookFolder returns the plain name while it is free. Otherwise it returns the first of "
    // - 2", " - 3" and so on that does not exist, with no trailing slash.
    void counterFindsFreeName()
    {
        const QString books = Global::BooksPath;
        QCOMPARE(FreeBookFolder(books, QStringLiteral("Oma Anna")), books + QStringLiteral("Oma Anna"));
        QDir().mkpath(books + QStringLiteral("Oma Anna"));
        QDir().mkpath(books + QStringLiteral("Oma Anna - 2"));
        // Both the plain name and " - 2" are taken, so " - 3" comes next.
        QCOMPARE(FreeBookFolder(books, QStringLiteral("Oma Anna")), books + QStringLiteral("Oma Anna - 3"));
    }

    void createCopiesTemplateAndFillsName()
    {
        QString folder, error;
        // The padded name is trimmed. < and > are dropped from the folder name while & stays, and
        // the returned folder ends in a slash.
        QVERIFY(CreateBookFolder(Global::BooksPath, Global::TemplatePath, 1, QStringLiteral("  Anna & <Li>  "), folder, error));
        QCOMPARE(folder, Global::BooksPath + QStringLiteral("Oma Anna & Li/"));
        QVERIFY(QFile::exists(folder + QStringLiteral("template.rtf")));
        QVERIFY(QFile::exists(folder + QStringLiteral("background.bmp")));
        QVERIFY(!QFile::exists(folder + QStringLiteral("content.tmp")));
        const QByteArray text = read(folder + QStringLiteral("content.xml"));
        // In content.xml the name is escaped as XML text and fills the template's empty
        // <name></name>.
        QVERIFY(text.contains("<name>Anna &amp; &lt;Li&gt;</name>"));
        QVERIFY(!text.contains("<name></name>"));
        // Everything else is the template's text byte for byte.
        QByteArray back = text;
        back.replace("<name>Anna &amp; &lt;Li&gt;</name>", "<name></name>");
        QCOMPARE(back, read(templates() + QStringLiteral("Oma/content.xml")));

        Global::BookPath = folder;
        cBook book;
        QCOMPARE(book.BookOpen(Global::BookPath), 1);
        // The caption shows the name decoded again.
        QCOMPARE(book.Caption(), QStringLiteral("Oma Anna & <Li>, kvendo"));

        QString second;
        // A second book with the same name gets the next free suffix.
        QVERIFY(CreateBookFolder(Global::BooksPath, Global::TemplatePath, 1, QStringLiteral("Anna & <Li>"), second, error));
        QCOMPARE(second, Global::BooksPath + QStringLiteral("Oma Anna & Li - 2/"));
    }

    // Type 2 uses the Opa fixture, whose content.xml comes out unchanged although a name is given.
    // FillFirstName fills every exact <name></name> and leaves other spellings, such as
    // <Name></Name>, alone.
    void nameLeftAloneUnlessElementIsExact()
    {
        QString folder, error;
        QVERIFY(CreateBookFolder(Global::BooksPath, Global::TemplatePath, 2, QStringLiteral("Karl"), folder, error));
        QCOMPARE(read(folder + QStringLiteral("content.xml")), read(templates() + QStringLiteral("Opa/content.xml")));
        QCOMPARE(FillFirstName("<name></name><name></name>", QStringLiteral("Jo")), QByteArray("<name>Jo</name><name>Jo</name>"));
        QCOMPARE(FillFirstName("<Name></Name>", QStringLiteral("Jo")), QByteArray("<Name></Name>"));
    }

    // Without a name, the folder is the type word alone and content.xml is the template byte for
    // byte.
    void emptyNameKeepsTemplate()
    {
        QString folder, error;
        QVERIFY(CreateBookFolder(Global::BooksPath, Global::TemplatePath, 1, QString(), folder, error));
        QCOMPARE(folder, Global::BooksPath + QStringLiteral("Oma/"));
        QCOMPARE(read(folder + QStringLiteral("content.xml")), read(templates() + QStringLiteral("Oma/content.xml")));
    }

    void failures()
    {
        QString folder, error;
        // Type 6 has no template: creation fails and leaves nothing in the books folder.
        QVERIFY(!CreateBookFolder(Global::BooksPath, Global::TemplatePath, 6, QStringLiteral("Anna"), folder, error));
        QVERIFY(QDir(Global::BooksPath).isEmpty());

        // A books folder that is a file: the book folder cannot be made.
        const QString saved = Global::BooksPath;
        QFile blocker(m_homePath + QStringLiteral("/blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // A books path inside a plain file makes the book folder impossible to create.
        Global::BooksPath = blocker.fileName() + QLatin1Char('/');
        QVERIFY(!CreateBookFolder(Global::BooksPath, Global::TemplatePath, 1, QStringLiteral("Anna"), folder, error));
        // The error holds the path of the folder that could not be made, without a trailing slash.
        QCOMPARE(error, blocker.fileName() + QStringLiteral("/Oma Anna"));
        Global::BooksPath = saved;
    }

    // OtherBookNames lists the folder names in the books folder and leaves out the one whose path
    // equals the open book's path; here it must give Du, then Oma.
    void otherBooksLeaveOutTheOpenOne()
    {
        for (const char *n : {"Oma", "Opa Karl", "Du"})
            QDir().mkpath(Global::BooksPath + QLatin1String(n));
        QCOMPARE(OtherBookNames(Global::BooksPath, Global::BooksPath + QStringLiteral("Opa Karl/")),
                 (QStringList{QStringLiteral("Du"), QStringLiteral("Oma")}));
        // Compared as exact text: the open path without its "/" is another path.
        QCOMPARE(OtherBookNames(Global::BooksPath, Global::BooksPath + QStringLiteral("Opa Karl")).size(), 3);
        QDir(Global::BooksPath + QStringLiteral("Oma")).removeRecursively();
        QDir(Global::BooksPath + QStringLiteral("Du")).removeRecursively();
        // With only the open book left, the list is empty.
        QVERIFY(OtherBookNames(Global::BooksPath, Global::BooksPath + QStringLiteral("Opa Karl/")).isEmpty());
    }

    // --type takes the type word in any case, or its number. A name over 32 characters is cut to
    // 32, and an unknown or missing type ends with exit code 1.
    void toolCreatesTheSameBook_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("folder");
        QTest::newRow("Oma Anna") << QStringList{QStringLiteral("--type"), QStringLiteral("Oma"), QStringLiteral("--name"), QStringLiteral("Anna")} << 0 << QStringLiteral("Oma Anna");
        QTest::newRow("no name") << QStringList{QStringLiteral("--type"), QStringLiteral("oma")} << 0 << QStringLiteral("Oma");
        QTest::newRow("name cut to 32") << QStringList{QStringLiteral("--type"), QStringLiteral("1"), QStringLiteral("--name"), QString(40, QLatin1Char('x'))} << 0 << QStringLiteral("Oma ") + QString(32, QLatin1Char('x'));
        QTest::newRow("unknown type") << QStringList{QStringLiteral("--type"), QStringLiteral("Tante")} << 1 << QString();
        QTest::newRow("no type") << QStringList{QStringLiteral("--name"), QStringLiteral("Anna")} << 1 << QString();
    }
    void toolCreatesTheSameBook()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, folder);
        QProcess tool;
        // --templates points the tool at the fixtures; the books folder is not passed, yet the new
        // folder is expected under Global::BooksPath.
        tool.start(TestSupport::binPath(QStringLiteral("kvendo-tool")),
                   QStringList{QStringLiteral("new-book")} + args + QStringList{QStringLiteral("--templates"), templates()});
        QVERIFY(tool.waitForFinished(30000));
        QCOMPARE(tool.exitCode(), exitCode);
        if (exitCode != 0)
            return;
        const QString expected = Global::BooksPath + folder;
        // The tool prints exactly one line naming the new folder, without a trailing slash.
        QCOMPARE(QString::fromUtf8(tool.readAllStandardOutput()), QStringLiteral("folder: ") + expected + QLatin1Char('\n'));
        QVERIFY(QFile::exists(expected + QStringLiteral("/template.rtf")));
        // Only the row with a name checks that the name was filled in.
        if (folder == QLatin1String("Oma Anna"))
            QVERIFY(read(expected + QStringLiteral("/content.xml")).contains("<name>Anna</name>"));
    }

    // Runs the tool once without arguments and once with an unknown command, under a fresh HOME
    // and fresh XDG folders. Both runs must end with exit code 1 and leave that home empty, so no
    // Documents or config folder may appear.
    void toolWithoutACommandLeavesNoFolders()
    {
        QTemporaryDir home;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_DOCUMENTS_DIR"), home.path() + QStringLiteral("/Documents"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/.config"));
        for (const QStringList &args : {QStringList{}, QStringList{QStringLiteral("neues-buch")}}) {
            QProcess tool;
            tool.setProcessEnvironment(env);
            tool.start(TestSupport::binPath(QStringLiteral("kvendo-tool")), args);
            QVERIFY(tool.waitForFinished(30000));
            QCOMPARE(tool.exitCode(), 1);
            QVERIFY2(QDir(home.path()).isEmpty(), qPrintable(args.join(QLatin1Char(' '))));
        }
    }
};

// Builds main around a QCoreApplication.
QTEST_GUILESS_MAIN(TestBookCreation)
#include "tst_bookcreation.moc"
