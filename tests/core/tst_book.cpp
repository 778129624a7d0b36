/*
 * Drives cBook through the files of a book folder. Each slot writes a content.xml with useBook
 * into its own folder under m_dir, which also sets Global::BookPath. It then opens the book with
 * BookOpen and checks the return code (1 or 0), the parsed entries, LastError or the bytes
 * BookSave leaves on disk. Data-driven slots pair a _data table with a body run once per row, and
 * they reuse one folder name, so each row overwrites the previous content.xml. Entries are
 * addressed from 1 through GetContent, and the free functions BookTypeName and BookFilePath are
 * called directly.
 */
#include "core/base/Dos.h"
#include "core/base/Globals.h"
#include "core/book/BookFiles.h"
#include "core/book/TextCoder.h"
#include "core/book/cBook.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

class TestBook : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Returns the folder with a trailing slash, because every caller appends file names such as
    // content.xml directly to it; mkpath also succeeds when the folder is already there.
    QString bookFolder(const QString &name)
    {
        const QString folder = m_dir.path() + QLatin1Char('/') + name + QLatin1Char('/');
        QDir().mkpath(folder);
        return folder;
    }

    // Writes content.xml into a new book folder and makes it the current book.
    void useBook(const QString &name, const QByteArray &content)
    {
        Global::BookPath = bookFolder(name);
        QFile f(Global::BookPath + QStringLiteral("content.xml"));
        // QVERIFY inside this void helper returns only from the helper: the failure is recorded,
        // but the calling slot goes on and then fails on BookOpen.
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file is closed when f leaves scope, so the bytes are on disk before the caller opens
        // the book.
        f.write(content);
    }

    // Wraps the entries in a single <content> of a <book> with a UTF-8 declaration; head goes
    // before <content> and defaults to a book-level <style>3</style>.
    static QByteArray wrap(const QByteArray &questions, const QByteArray &head = "<style>3</style>")
    {
        return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<book>" + head + "<content>" + questions + "</content></book>";
    }

    // A file that cannot be opened reads as empty bytes, so a comparison with it fails instead of
    // stopping the slot.
    static QByteArray readAll(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    // Round trip of the small fixture: an unchanged save must reproduce expected.xml byte for
    // byte, and afterwards neither content.tmp nor content.bak may be left in the folder.
    void savesTheFileByteForByte()
    {
        useBook(QStringLiteral("small"), readAll(TestSupport::fixturePath(QStringLiteral("book/small/input.xml"))));
        cBook book;
        QCOMPARE(book.BookOpen(Global::BookPath), 1);
        QCOMPARE(book.ContentCount(), 2);
        // The caption is the type word and the name from the file, followed by ", kvendo".
        QCOMPARE(book.Caption(), QStringLiteral("Oma Anna, kvendo"));
        QCOMPARE(book.BookSave(), 1);
        const QByteArray expected = readAll(TestSupport::fixturePath(QStringLiteral("book/small/expected.xml")));
        QCOMPARE(readAll(Global::BookPath + QStringLiteral("content.xml")), expected);
        QVERIFY(!QFile::exists(Global::BookPath + QStringLiteral("content.tmp")));
        QVERIFY(!QFile::exists(Global::BookPath + QStringLiteral("content.bak")));

        // What was written reads back to the same book.
        cBook again;
        QCOMPARE(again.BookOpen(Global::BookPath), 1);
        // contentText of the reopened book is the file text as it was read, so it equals what the
        // save wrote.
        QCOMPARE(again.contentText(), expected);
        cContent *c = nullptr;
        QVERIFY(again.GetContent(1, c));
        // Line breaks inside fields come back as LF, and &, < and umlauts come back as plain
        // characters.
        QCOMPARE(c->ChapterTitle, QStringLiteral("Kapitel 1\nKindheit"));
        QCOMPARE(c->Answer, QStringLiteral("In Köln, groß & schön <3\nZweite Zeile"));
        QVERIFY(again.GetContent(2, c));
        QCOMPARE(c->Style, 2);
        QCOMPARE(c->Image, QStringLiteral("image-001.png"));
    }

    // Rows show how the text of a <style> becomes an int; the expected value is checked both at
    // book level and on the entry.
    void readsNumbersByTheRule_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("style");
        QTest::newRow("whole") << QByteArray("4") << 4;
        // Halves go to the even neighbour, so 2.5 becomes 2 and 3.5 becomes 4.
        QTest::newRow("half down to even") << QByteArray("2.5") << 2;
        QTest::newRow("half up to even") << QByteArray("3.5") << 4;
        // Text with no number at its start, or no text at all, gives 0.
        QTest::newRow("not a number") << QByteArray("x") << 0;
        QTest::newRow("empty") << QByteArray("") << 0;
        // Reading stops at the first character that cannot continue the number, so 5abc gives 5.
        QTest::newRow("number then text") << QByteArray("5abc") << 5;
        QTest::newRow("negative") << QByteArray("-1") << -1;
        // Blanks, tabs, CR and LF before the number are skipped, and so are those after it.
        QTest::newRow("blanks first") << QByteArray("  2") << 2;
        QTest::newRow("on a line of its own") << QByteArray("\n 3\n") << 3;
        QTest::newRow("tab, CR and LF around") << QByteArray("\t\r\n4\r\n") << 4;
    }
    void readsNumbersByTheRule()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, style);
        // The same text goes into the book-level style and the entry's style, so one row checks
        // both places.
        useBook(QStringLiteral("numbers"), wrap("<question><style>" + text + "</style><title>t</title></question>", "<style>" + text + "</style>"));
        cBook book;
        QCOMPARE(book.BookOpen(Global::BookPath), 1);
        QCOMPARE(book.Style(), style);
        cContent *c = nullptr;
        QVERIFY(book.GetContent(1, c));
        QCOMPARE(c->Style, style);
    }

    // The book works on the folder it was opened from, never on the
    // current folder.
    void savesIntoTheFolderItWasOpenedFrom()
    {
        useBook(QStringLiteral("own-folder"), wrap("<question><title>a</title></question>"));
        const QString folder = Global::BookPath;
        cBook book;
        // Before any open the book has no folder and BookSave refuses with 0; the check for a
        // relative content.xml shows that nothing was written into the process's working folder.
        QCOMPARE(book.Folder(), QString());
        QCOMPARE(book.BookSave(), 0);
        QVERIFY(!QFile::exists(QStringLiteral("content.xml")));
        // The path is passed without its final slash, yet Folder() reports it with the slash
        // added.
        QCOMPARE(book.BookOpen(folder.chopped(1)), 1);
        QCOMPARE(book.Folder(), folder);
        // The global now points at a folder that does not exist, so a successful save proves the
        // book writes to Folder() and not to Global::BookPath.
        Global::BookPath = QStringLiteral("/nonexistent/");
        book.SetAnswer(1, QStringLiteral("hier"));
        QCOMPARE(book.BookSave(), 1);
        cBook again;
        QCOMPARE(again.BookOpen(folder), 1);
        cContent *c = nullptr;
        QVERIFY(again.GetContent(1, c));
        QCOMPARE(c->Answer, QStringLiteral("hier"));
        // Restores the global for the slots that follow.
        Global::BookPath = folder;
    }

    void readsSeveralContentElementsInOrder()
    {
        // The closing and opening tags inside the argument split the entries over two <content>
        // elements; numbering runs on across both in file order.
        useBook(QStringLiteral("several"), wrap("<question><title>a</title></question></content><content><question><title>b</title></question>"));
        cBook book;
        QCOMPARE(book.BookOpen(Global::BookPath), 1);
        QCOMPARE(book.ContentCount(), 2);
        cContent *c = nullptr;
        QVERIFY(book.GetContent(2, c));
        QCOMPARE(c->Title, QStringLiteral("b"));
        QCOMPARE(c->Style, 0); // no <style> in the entry
    }

    // Each row gives the text LastError must start with and a piece it must contain; the slot also
    // requires the full path of content.xml. Rows whose errorContains is a null string check only
    // the start.
    void failsWithClearTexts_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("errorStart");
        QTest::addColumn<QString>("errorContains");
        // An empty <content> with no <question> is refused, with the reason on its own line after
        // CR LF.
        QTest::newRow("no question") << wrap("") << QStringLiteral("ContentRead ") << QStringLiteral("\r\nKein Content.");
        // A file cut short fails inside the XML parser, whose messages carry the
        // ContentRead/loadXML prefix.
        QTest::newRow("not well-formed") << QByteArray("<book><content>") << QStringLiteral("ContentRead/loadXML") << QString();
        // Element names are case-sensitive: a <Book> root is refused, and the message names the
        // expected book.
        QTest::newRow("root in capitals") << QByteArray("<Book><content><question/></content></Book>") << QStringLiteral("ContentRead ") << QStringLiteral("book");
        // 2^32 does not fit an int, so the number is refused and quoted in the message.
        QTest::newRow("number beyond 32 bits") << wrap("<question><style>4294967296</style></question>") << QStringLiteral("ContentRead ") << QStringLiteral("4294967296");
        // Not UTF-8 is not well-formed: the parser's prefix, which support staff search for.
        QTest::newRow("invalid UTF-8") << wrap("<question><title>\xff\xfe</title></question>") << QStringLiteral("ContentRead/loadXML") << QStringLiteral("UTF-8");
        // A document type declaration is refused outright, with a message naming the Dokumenttyp.
        QTest::newRow("external entity") << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE book [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><book><content><question><title>&x;</title></question></content></book>")
                                         << QStringLiteral("ContentRead ") << QStringLiteral("Dokumenttyp");
        // Nested entities: a is ten characters, and each of b to k holds ten references to the
        // letter before it, so &k; stands for 10^11 characters. The row expects the same
        // document-type refusal.
        QByteArray bomb = "<?xml version=\"1.0\"?><!DOCTYPE book [<!ENTITY a \"aaaaaaaaaa\">";
        for (char c = 'b'; c <= 'k'; ++c)
            bomb += QByteArray("<!ENTITY ") + c + " \"" + QByteArray(10, '&').replace("&", QByteArray("&") + char(c - 1) + ";") + "\">";
        bomb += "]><book><content><question><title>&k;</title></question></content></book>";
        QTest::newRow("entity expansion") << bomb << QStringLiteral("ContentRead ") << QStringLiteral("Dokumenttyp");
        // 100000 <a> elements are opened and never closed; only the ContentRead prefix is
        // required, so the parser's own wording may vary.
        QByteArray deep = "<book><content><question><title>";
        for (int i = 0; i < 100000; ++i)
            deep += "<a>";
        QTest::newRow("deep nesting") << deep << QStringLiteral("ContentRead") << QString();
    }
    void failsWithClearTexts()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, errorStart);
        QFETCH(QString, errorContains);
        useBook(QStringLiteral("broken"), content);
        cBook book;
        // On failure BookOpen returns 0 and keeps the message for LastError; QVERIFY2 prints that
        // message whenever a check fails.
        QCOMPARE(book.BookOpen(Global::BookPath), 0);
        QVERIFY2(book.LastError().startsWith(errorStart), qPrintable(book.LastError()));
        QVERIFY2(book.LastError().contains(Global::BookPath + QStringLiteral("content.xml")), qPrintable(book.LastError()));
        QVERIFY2(book.LastError().contains(errorContains), qPrintable(book.LastError()));
    }

    // A missing file gives an exact message: the method name, CR LF, then the full path in
    // brackets.
    void missingFileAndFolderInItsPlace()
    {
        Global::BookPath = bookFolder(QStringLiteral("empty"));
        cBook book;
        QCOMPARE(book.BookOpen(Global::BookPath), 0);
        QCOMPARE(book.LastError(), QStringLiteral("BookOpen\r\nFile not found (") + Global::BookPath + QStringLiteral("content.xml)"));

        // A folder named content.xml is present but cannot be read as a file, and the message
        // still starts with BookOpen.
        QDir().mkpath(Global::BookPath + QStringLiteral("content.xml"));
        QCOMPARE(book.BookOpen(Global::BookPath), 0);
        QVERIFY(book.LastError().startsWith(QStringLiteral("BookOpen")));
    }

    // The file is one byte over cBook::MaxFileSize, and the refusal must come from its size,
    // before it is read.
    void tooLargeFileIsRefusedBeforeReading()
    {
        Global::BookPath = bookFolder(QStringLiteral("huge"));
        QFile f(Global::BookPath + QStringLiteral("content.xml"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(cBook::MaxFileSize + 1)); // sparse: costs no disk
        f.close();
        cBook book;
        QCOMPARE(book.BookOpen(Global::BookPath), 0);
        QVERIFY2(book.LastError().contains(QStringLiteral("zu groß")), qPrintable(book.LastError()));
    }

    // A failed save must leave the old content.xml untouched and report the temporary file's path,
    // followed by ", " and the reason.
    void saveFailureKeepsTheOldFile()
    {
        useBook(QStringLiteral("savefail"), wrap("<question><title>alt</title><answer>alte Antwort</answer></question>"));
        const QByteArray before = readAll(Global::BookPath + QStringLiteral("content.xml"));
        cBook book;
        QCOMPARE(book.BookOpen(Global::BookPath), 1);
        book.SetAnswer(1, QStringLiteral("neu"));

        // content.tmp cannot be written: a folder stands in its place.
        QDir().mkpath(Global::BookPath + QStringLiteral("content.tmp"));
        QCOMPARE(book.BookSave(), 0);
        QVERIFY2(book.LastError().startsWith(Global::BookPath + QStringLiteral("content.tmp, ")), qPrintable(book.LastError()));
        QCOMPARE(readAll(Global::BookPath + QStringLiteral("content.xml")), before);
        QDir(Global::BookPath + QStringLiteral("content.tmp")).removeRecursively();

        // The final rename fails: the old file stays complete and no backup is left.
        QFile::remove(Global::BookPath + QStringLiteral("content.xml"));
        // content.xml is removed first, so that a non-empty folder can take its name; the rename
        // of content.tmp cannot replace that folder.
        QDir().mkpath(Global::BookPath + QStringLiteral("content.xml/x"));
        QCOMPARE(book.BookSave(), 0);
        QVERIFY2(book.LastError().startsWith(Global::BookPath + QStringLiteral("content.tmp, ")), qPrintable(book.LastError()));
        // After the failed rename, the newly written text stays in content.tmp.
        QVERIFY(QFile::exists(Global::BookPath + QStringLiteral("content.tmp")));
        QDir(Global::BookPath + QStringLiteral("content.xml")).removeRecursively();

        // With the way clear the same book saves.
        QCOMPARE(book.BookSave(), 1);
        QVERIFY(readAll(Global::BookPath + QStringLiteral("content.xml")).contains("<answer>neu</answer>"));
        // The successful save also removes the content.tmp left from the failed attempt.
        QVERIFY(!QFile::exists(Global::BookPath + QStringLiteral("content.tmp")));
    }

    // Five entries: chapter titles on 1, 3 and 5, an answer only on 2 and a picture only on 5. The
    // book-level style is 9, which has no type word.
    void entriesAndMarks()
    {
        useBook(QStringLiteral("marks"), wrap(
            "<question><chaptertitle>K1</chaptertitle><title>1</title></question>"
            "<question><title>2</title><answer>a</answer></question>"
            "<question><chaptertitle>K2</chaptertitle><title>3</title></question>"
            "<question><title>4</title></question>"
            "<question><chaptertitle>K3</chaptertitle><title>5</title><image>image-001.jpg</image></question>",
            "<style>9</style>"));
        cBook book;
        QCOMPARE(book.BookOpen(Global::BookPath), 1);
        QCOMPARE(book.Caption(), QStringLiteral(", kvendo")); // no type word for 9, no name
        // Two entries count as active here: entry 2 with its answer and entry 5 with its picture.
        QCOMPARE(book.ActiveContentCount(), 2);

        // ChapterHasContent is set on chapter-title entries. K1 covers entries 1 and 2 and is true
        // from the answer on 2. K2 covers 3 and 4 and stays false. K3 is true from its picture.
        // Entries 2 and 4 have no title and stay false.
        book.CheckChapterContent();
        cContent *c = nullptr;
        const QList<bool> hasContent = {true, false, false, false, true};
        for (int i = 1; i <= 5; ++i) {
            QVERIFY(book.GetContent(i, c));
            QCOMPARE(c->ChapterHasContent, hasContent.at(i - 1));
        }

        // SetSingleBookmark leaves only the given entry marked; 0 names no entry and so clears
        // every mark.
        book.SetSingleBookmark(3);
        QVERIFY(book.GetContent(3, c) && c->Bookmarked);
        book.SetSingleBookmark(0);
        for (int i = 1; i <= 5; ++i)
            QVERIFY(book.GetContent(i, c) && !c->Bookmarked);

        // A sentinel pointer value, never dereferenced, shows that GetContent with an index
        // outside 1 to 5 returns false and leaves its out-parameter as it was.
        cContent *untouched = reinterpret_cast<cContent *>(0x1);
        QVERIFY(!book.GetContent(0, untouched));
        QVERIFY(!book.GetContent(6, untouched));
        QCOMPARE(untouched, reinterpret_cast<cContent *>(0x1));
        // SetAnswer with an index out of range changes nothing, so the active count stays 2.
        book.SetAnswer(6, QStringLiteral("x"));
        book.SetAnswer(0, QStringLiteral("x"));
        QCOMPARE(book.ActiveContentCount(), 2);
    }

    // Type words exist for 1 to 5; numbers outside that range give an empty string.
    void typeWords()
    {
        QCOMPARE(BookTypeName(1), QStringLiteral("Oma"));
        QCOMPARE(BookTypeName(5), QStringLiteral("Du"));
        QCOMPARE(BookTypeName(0), QString());
        QCOMPARE(BookTypeName(6), QString());
    }

    // Each row stores text as the answer and the cover name, saves, reopens the book and expects
    // readBack from both fields.
    void textCoderRoundTripsThroughTheFile_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("readBack");
        // Characters that XML must escape, ]]>, a literal &amp;, a tab, a newline and a character
        // outside the BMP must all come back exactly.
        const QString plain = QStringLiteral("Köln & <Rhein> \"ß\" 'é' € 😀 \t Tab\nZeile ]]> &amp;");
        QTest::newRow("plain text comes back exactly") << plain << plain;
        // CR LF and a lone CR both read back as a single LF.
        QTest::newRow("CR LF reads as LF") << QStringLiteral("a\r\nb\rc") << QStringLiteral("a\nb\nc");
        // Vertical tab and form feed, which word processors use as breaks, read back as LF.
        QTest::newRow("word processor breaks") << QStringLiteral("a\vb\fc") << QStringLiteral("a\nb\nc");
        // fromUtf16 with an explicit length keeps the embedded NUL; U+0001, U+0000 and U+FFFF are
        // all dropped.
        QTest::newRow("controls dropped") << QString::fromUtf16(u"a\u0001b\u0000c\uFFFF", 6) << QStringLiteral("abc");
        // A lone high surrogate has no UTF-8 form and comes back as U+FFFD.
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + QStringLiteral("x") << QString(QChar(QChar::ReplacementCharacter)) + QStringLiteral("x");
    }
    void textCoderRoundTripsThroughTheFile()
    {
        QFETCH(QString, text);
        QFETCH(QString, readBack);
        useBook(QStringLiteral("coder"), wrap("<question><title>t</title></question>"));
        cBook book;
        QCOMPARE(book.BookOpen(Global::BookPath), 1);
        book.SetAnswer(1, text);
        book.SetCoverName(text);
        QCOMPARE(book.BookSave(), 1);
        const QByteArray bytes = readAll(Global::BookPath + QStringLiteral("content.xml"));
        // Decoding and re-encoding gives the same bytes only when they are valid UTF-8, because
        // any invalid sequence would turn into replacement characters.
        QVERIFY(QString::fromUtf8(bytes).toUtf8() == bytes); // valid UTF-8
        cBook again;
        QCOMPARE(again.BookOpen(Global::BookPath), 1);
        cContent *c = nullptr;
        QVERIFY(again.GetContent(1, c));
        QCOMPARE(c->Answer, readBack);
        QCOMPARE(again.CoverName(), readBack);
    }

    // BookFilePath accepts a plain file name, umlauts and blanks included. It refuses an empty
    // name, . and .., anything with / or \, a drive prefix and control characters.
    void pictureNamesStayInsideTheBook_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("plain") << QStringLiteral("image-001.jpg") << true;
        QTest::newRow("umlaut") << QStringLiteral("Foto ä.png") << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("parent") << QStringLiteral("..") << false;
        QTest::newRow("dot") << QStringLiteral(".") << false;
        QTest::newRow("climbing") << QStringLiteral("../../etc/passwd") << false;
        QTest::newRow("absolute") << QStringLiteral("/etc/passwd") << false;
        QTest::newRow("backslash") << QStringLiteral("..\\x.jpg") << false;
        QTest::newRow("drive") << QStringLiteral("C:x.jpg") << false;
        QTest::newRow("control") << QStringLiteral("a\nb.jpg") << false;
    }
    void pictureNamesStayInsideTheBook()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        // The preset value shows that a refused name leaves the out-parameter alone; an accepted
        // name is appended to the folder.
        QString path = QStringLiteral("unchanged");
        QCOMPARE(BookFilePath(QStringLiteral("/books/Oma Anna/"), name, path), accepted);
        QCOMPARE(path, accepted ? QStringLiteral("/books/Oma Anna/") + name : QStringLiteral("unchanged"));
    }
};

// Builds main around a QCoreApplication; nothing here needs a GUI.
QTEST_GUILESS_MAIN(TestBook)
#include "tst_book.moc"
