/*
 * Exercises own questions and chapters, the search and the progress figures on the book model,
 * with no window. Each test writes a fresh content.xml into its own numbered folder under a
 * temporary directory and opens it with cBook. It then drives OwnQuestions, BookSearch or
 * BookProgress against that book and checks the entries, the saved bytes or the returned figures.
 * The helpers open and openCatalogue build the book, while at and chapterTitles read it back by
 * one-based index. Tests share only the temporary directory and the folder counter.
 */
#include "core/book/BookProgress.h"
#include "core/book/BookSearch.h"
#include "core/book/OwnQuestions.h"
#include "core/book/cBook.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

// Own questions and chapters, the search and the progress figures, on the
// book model without a window.
class TestWritingHelp : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Incremented on every call to open, so each test and each data row gets its own folder
    // (book1, book2, …) and never reads a file left by another.
    int m_books = 0;

    // One question element of the written file. An empty chapter continues the previous chapter,
    // and a non-empty one starts a new chapter with the fixed chapterinfo "Info". The defaults on
    // answer and image let three-value brace lists build an entry.
    struct Entry {
        QString chapter;
        int style;
        QString title;
        QString answer = QString();
        QString image = QString();
    };

    // Escapes only '&' and '<', which is enough for element text. '&' goes first so that the '&'
    // of "&lt;" is not escaped again: "a<b&c" becomes "a&lt;b&amp;c".
    static QByteArray xmlText(const QString &text)
    {
        QString t = text;
        t.replace(QLatin1Char('&'), QStringLiteral("&amp;")).replace(QLatin1Char('<'), QStringLiteral("&lt;"));
        return t.toUtf8();
    }

    // A book folder with these entries, opened.
    void open(cBook &book, const QList<Entry> &entries)
    {
        // Pre-increment makes the first folder book1.
        const QString folder = m_dir.path() + QStringLiteral("/book%1/").arg(++m_books);
        QDir().mkpath(folder);
        // CRLF after the declaration; book style 1 and name Anna stay fixed, and the content
        // element holds the questions.
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n<book><style>1</style><name>Anna</name><content>";
        for (const Entry &e : entries) {
            xml += "<question>";
            // The chapter elements are written only for entries that start a chapter.
            if (!e.chapter.isEmpty())
                xml += "<chaptertitle>" + xmlText(e.chapter) + "</chaptertitle><chapterinfo>Info</chapterinfo>";
            xml += "<style>" + QByteArray::number(e.style) + "</style><title>" + xmlText(e.title) + "</title><answer>"
                   + xmlText(e.answer) + "</answer><image>" + xmlText(e.image) + "</image></question>";
        }
        xml += "</content></book>";
        QFile f(folder + QStringLiteral("content.xml"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(xml);
        // Closing flushes the bytes to disk before BookOpen reads the folder.
        f.close();
        // A failed QCOMPARE returns only from this helper, but Qt still records the test as
        // failed.
        QCOMPARE(book.BookOpen(folder), 1);
    }

    // Three chapters in the catalogue's form, a history entry in the second.
    void openCatalogue(cBook &book)
    {
        // Chapters start at entries 1, 3 and 5. Entry 3 is a style-2 history entry with a year on
        // its first line, entry 2 has an answer and entry 5 a photo. Other tests rely on these
        // positions.
        open(book, {{QStringLiteral("Kapitel 1\nKindheit"), 1, QStringLiteral("Wo bist du geboren?")},
                    {QString(), 1, QStringLiteral("Wie hieß deine Straße?"), QStringLiteral("Lindenweg")},
                    {QStringLiteral("Kapitel 2\nZeitgeschichte"), 2, QStringLiteral("1969\nDie Mondlandung")},
                    {QString(), 1, QStringLiteral("Was hast du gesehen?")},
                    {QStringLiteral("Kapitel 3\nRückblick"), 1, QStringLiteral("Was wünschst du dir?"), QString(), QStringLiteral("image-001.jpg")}});
    }

    // GetContent takes a one-based index. Because a reference must be returned, a missing entry
    // aborts the whole run with qFatal.
    static const cContent &at(const cBook &book, int index)
    {
        cContent *e = nullptr;
        if (!book.GetContent(index, e))
            qFatal("no entry %d", index);
        return *e;
    }

    // Gives "index:title" for each entry that carries a chapter title, so one comparison checks
    // both where chapters start and how they are numbered.
    static QStringList chapterTitles(const cBook &book)
    {
        QStringList titles;
        for (int i = 1; i <= book.ContentCount(); ++i) {
            if (!at(book, i).ChapterTitle.isEmpty())
                titles << QStringLiteral("%1:%2").arg(i).arg(at(book, i).ChapterTitle);
        }
        return titles;
    }

private slots:
    // Own questions and chapters are saved as the catalogue's questions are:
    // the file has only the elements every build reads, and reads back into
    // the same entries.
    void ownQuestionsAreOrdinaryQuestions()
    {
        cBook book;
        openCatalogue(book);
        QString error;
        // The question goes after entry 2 and its new index, 3, is returned. The saved bytes below
        // show it trimmed, with "\r\n" stored as "\n".
        QCOMPARE(OwnQuestions::InsertQuestion(book, 2, QStringLiteral("  Wer war dein bester Freund?\r\nUnd warum?  "), error), 3);
        QVERIFY(error.isEmpty());
        // Chapter 1 now spans entries 1 to 3, so a chapter added from entry 1 lands at 4. The
        // saved file shows "Kapitel 2\nMeine Freunde", with the tab and outer blanks gone.
        QCOMPARE(OwnQuestions::InsertChapter(book, 1, QStringLiteral(" Meine\tFreunde "), QStringLiteral("Wen triffst du gern?"), error), 4);
        QVERIFY(OwnQuestions::ChangeQuestion(book, 1, QStringLiteral("Wo und wann bist du geboren?"), error));
        QCOMPARE(book.BookSave(), 1);

        QFile file(book.Folder() + QStringLiteral("content.xml"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray saved = file.readAll();
        // Saved layout: CRLF line ends and fixed indentation, while a line break inside a title
        // stays a bare "\n".
        QVERIFY(saved.contains("    <question>\r\n      <style>1</style>\r\n      <title>Wer war dein bester Freund?\nUnd warum?</title>\r\n"
                               "      <answer></answer>\r\n      <image></image>\r\n    </question>\r\n"));
        QVERIFY(saved.contains("      <chaptertitle>Kapitel 2\nMeine Freunde</chaptertitle>\r\n      <style>1</style>\r\n"
                               "      <title>Wen triffst du gern?</title>\r\n"));
        // Collects each distinct element name. coverimage and covername appear though the written
        // input had neither, so saving adds them.
        QStringList names;
        QXmlStreamReader xml(saved);
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement)
                names << xml.name().toString();
        }
        QVERIFY(!xml.hasError());
        names.removeDuplicates();
        names.sort();
        QCOMPARE(names.join(QLatin1Char(' ')), QStringLiteral("answer book chapterinfo chaptertitle content coverimage covername image name question style title"));

        cBook again;
        QCOMPARE(again.BookOpen(book.Folder()), 1);
        // Reopening and comparing with the saved bytes shows that reading and saving the file
        // change nothing.
        QCOMPARE(again.contentText(), saved);
        // The five catalogue entries plus the new question and the new chapter's first question
        // make 7.
        QCOMPARE(again.ContentCount(), 7);
        QCOMPARE(at(again, 1).Title, QStringLiteral("Wo und wann bist du geboren?"));
        QCOMPARE(at(again, 3).Style, 1);
        // The later chapters were renumbered: Zeitgeschichte became 3 and Rückblick 4.
        QCOMPARE(chapterTitles(again), (QStringList{QStringLiteral("1:Kapitel 1\nKindheit"), QStringLiteral("4:Kapitel 2\nMeine Freunde"),
                                                    QStringLiteral("5:Kapitel 3\nZeitgeschichte"), QStringLiteral("7:Kapitel 4\nRückblick")}));
        // Answers, photos and history entries are where they were.
        QCOMPARE(at(again, 2).Answer, QStringLiteral("Lindenweg"));
        QCOMPARE(at(again, 5).Title, QStringLiteral("1969\nDie Mondlandung"));
        QCOMPARE(at(again, 7).Image, QStringLiteral("image-001.jpg"));
    }

    void questionTextIsChecked_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("stored");
        // The leading line break and all outer blanks are cut, and so is the control character
        // "\x01". The run of six line breaks keeps three, while the double blank inside the text
        // stays.
        QTest::newRow("cleaned as an answer") << QStringLiteral("\r\n  Was  war \r\n\r\n\r\n\r\n\r\nschön?\x01  ") << true << QStringLiteral("Was  war \n\n\nschön?");
        QTest::newRow("empty") << QString() << false << QString();
        QTest::newRow("blanks and line breaks only") << QStringLiteral(" \r\n \r\n ") << false << QString();
        QTest::newRow("a pasted tab only") << QStringLiteral("\t") << false << QString();
        // 500 characters are still taken and 501 are refused.
        QTest::newRow("500 characters") << QString(500, QLatin1Char('x')) << true << QString(500, QLatin1Char('x'));
        QTest::newRow("501 characters") << QString(501, QLatin1Char('x')) << false << QString();
        // The limit applies to the cleaned text: the trailing blank is cut first, leaving 500.
        QTest::newRow("501 before cleaning, 500 after") << QString(500, QLatin1Char('x')) + QLatin1Char(' ') << true << QString(500, QLatin1Char('x'));
    }
    void questionTextIsChecked()
    {
        QFETCH(QString, typed);
        QFETCH(bool, taken);
        QFETCH(QString, stored);
        cBook book;
        openCatalogue(book);
        QString error;
        // The error text is empty exactly when the text is taken, for both calls.
        QCOMPARE(OwnQuestions::ChangeQuestion(book, 4, typed, error), taken);
        QCOMPARE(error.isEmpty(), taken);
        // Inserting after entry 1 moves the changed entry from 4 to 5, which is why the stored
        // text is checked at 2 and 5.
        QCOMPARE(OwnQuestions::InsertQuestion(book, 1, typed, error) == 2, taken);
        QCOMPARE(error.isEmpty(), taken);
        if (taken) {
            QCOMPARE(at(book, 2).Title, stored);
            QCOMPARE(at(book, 5).Title, stored);
        } else {
            // On refusal neither call changed anything: the count stays 5 and entry 4 keeps its
            // catalogue text.
            QCOMPARE(book.ContentCount(), 5);
            QCOMPARE(at(book, 4).Title, QStringLiteral("Was hast du gesehen?"));
        }
    }

    void historyEntriesKeepTheirWording()
    {
        cBook book;
        openCatalogue(book);
        QString error;
        // Entry 3 is the style-2 history entry. Changing it is refused, and the error text
        // mentions Zeitgeschichte.
        QVERIFY(!OwnQuestions::ChangeQuestion(book, 3, QStringLiteral("1970\nEtwas anderes"), error));
        QVERIFY(error.contains(QStringLiteral("Zeitgeschichte")));
        QCOMPARE(at(book, 3).Title, QStringLiteral("1969\nDie Mondlandung"));
    }

    // Nothing is ever lost by removing: a question goes only while it has
    // neither answer nor photo (any text in either counts), and never the
    // book's last one.
    void removalIsRefusedWhileAnythingBelongsToIt_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("image");
        QTest::addColumn<bool>("alone");
        // The Removal value is carried as int so it can be a test column.
        QTest::addColumn<int>("why");
        using R = OwnQuestions::Removal;
        QTest::newRow("empty") << QString() << QString() << false << int(R::Allowed);
        QTest::newRow("answer") << QStringLiteral("Ja") << QString() << false << int(R::HasAnswer);
        QTest::newRow("photo") << QString() << QStringLiteral("image-002.jpg") << false << int(R::HasPhoto);
        // Any non-empty image text counts as a photo, even a name the program would not show.
        QTest::newRow("photo name the program would not show") << QString() << QStringLiteral("../x.jpg") << false << int(R::HasPhoto);
        QTest::newRow("answer and photo") << QStringLiteral("Ja") << QStringLiteral("image-002.jpg") << false << int(R::HasAnswerAndPhoto);
        QTest::newRow("the book's only question") << QString() << QString() << true << int(R::OnlyQuestion);
    }
    void removalIsRefusedWhileAnythingBelongsToIt()
    {
        QFETCH(QString, answer);
        QFETCH(QString, image);
        QFETCH(bool, alone);
        QFETCH(int, why);
        cBook book;
        // In both shapes the tested entry is the last one, so ContentCount gives its index.
        if (alone)
            open(book, {{QStringLiteral("Kapitel 1\nA"), 1, QStringLiteral("Frage?"), answer, image}});
        else
            open(book, {{QStringLiteral("Kapitel 1\nA"), 1, QStringLiteral("Erste?")}, {QString(), 1, QStringLiteral("Frage?"), answer, image}});
        const int index = book.ContentCount();
        QCOMPARE(int(OwnQuestions::CanRemove(book, index)), why);
        // A snapshot of the content proves that a refused removal leaves the book byte for byte as
        // it was.
        const QByteArray before = book.contentText();
        QString error;
        const bool removed = OwnQuestions::RemoveQuestion(book, index, error);
        // RemoveQuestion succeeds exactly when CanRemove answered Allowed.
        QCOMPARE(removed, why == int(OwnQuestions::Removal::Allowed));
        if (removed) {
            QCOMPARE(book.ContentCount(), index - 1);
            return;
        }
        QCOMPARE(book.contentText(), before);
        QVERIFY(!error.isEmpty());
        // The error text names what blocks removal: "Antwort" for an answer, "Foto" for a photo,
        // or both.
        if (!answer.isEmpty())
            QVERIFY(error.contains(QStringLiteral("Antwort")));
        if (!image.isEmpty())
            QVERIFY(error.contains(QStringLiteral("Foto")));
    }

    // A chapter title on a removed entry goes to the chapter's next entry; a
    // chapter left without entries goes and the chapters after it move down.
    void removingKeepsTheChapters()
    {
        cBook book;
        openCatalogue(book);
        QString error;
        // Entry 3 started chapter 2. Its title and info pass to the next entry, which moves up to
        // index 3.
        QVERIFY(OwnQuestions::RemoveQuestion(book, 3, error));
        QCOMPARE(at(book, 3).ChapterTitle, QStringLiteral("Kapitel 2\nZeitgeschichte"));
        QCOMPARE(at(book, 3).ChapterInfo, QStringLiteral("Info"));
        QCOMPARE(at(book, 3).Title, QStringLiteral("Was hast du gesehen?"));
        QVERIFY(OwnQuestions::IsOnlyEntryOfChapter(book, 3));
        // Removing the chapter's only entry removes chapter 2, and Rückblick, starting at index 3,
        // becomes chapter 2.
        QVERIFY(OwnQuestions::RemoveQuestion(book, 3, error));
        QCOMPARE(chapterTitles(book), (QStringList{QStringLiteral("1:Kapitel 1\nKindheit"), QStringLiteral("3:Kapitel 2\nRückblick")}));
        QVERIFY(!OwnQuestions::RemoveQuestion(book, 3, error)); // its photo keeps it
    }

    void newChapterGoesAfterTheWholeChapter_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("added");
        // From either entry of chapter 1 (entries 1 and 2), the new chapter goes after entry 2, at
        // 3. From chapter 3, whose only entry is 5, it lands at 6.
        QTest::newRow("from its first question") << 1 << 3;
        QTest::newRow("from its last question") << 2 << 3;
        QTest::newRow("from the last chapter") << 5 << 6;
    }
    void newChapterGoesAfterTheWholeChapter()
    {
        QFETCH(int, from);
        QFETCH(int, added);
        cBook book;
        openCatalogue(book);
        QString error;
        // The new chapter opens with an ordinary style-1 question holding the given text.
        QCOMPARE(OwnQuestions::InsertChapter(book, from, QStringLiteral("Reisen"), QStringLiteral("Wohin?"), error), added);
        QCOMPARE(at(book, added).Style, 1);
        QCOMPARE(at(book, added).Title, QStringLiteral("Wohin?"));
        int number = 0;
        for (const QString &t : chapterTitles(book))
            QVERIFY2(t.section(QLatin1Char(':'), 1).startsWith(QStringLiteral("Kapitel %1\n").arg(++number)), qPrintable(t));
        QCOMPARE(number, 4);

        // A blank chapter title or an empty first question returns 0, and the count stays at 6.
        QVERIFY(!OwnQuestions::InsertChapter(book, from, QStringLiteral(" \n "), QStringLiteral("Wohin?"), error));
        QVERIFY(!OwnQuestions::InsertChapter(book, from, QStringLiteral("Reisen"), QString(), error));
        QCOMPARE(book.ContentCount(), 6);
    }

    void chapterTitleWithoutNumbersStaysOneLine()
    {
        cBook book;
        open(book, {{QStringLiteral("Kindheit"), 1, QStringLiteral("Wo?")}, {QStringLiteral("Kapitel 7 und 8\nSpäter"), 1, QStringLiteral("Wann?")}});
        QString error;
        // Titles without the "Kapitel N" line stay as they are. The new chapter gets no number,
        // and "Kapitel 7 und 8" is not renumbered.
        QCOMPARE(OwnQuestions::InsertChapter(book, 1, QStringLiteral("Reisen"), QStringLiteral("Wohin?"), error), 2);
        QCOMPARE(chapterTitles(book), (QStringList{QStringLiteral("1:Kindheit"), QStringLiteral("2:Reisen"), QStringLiteral("3:Kapitel 7 und 8\nSpäter")}));
    }

    void searchFoldsAsPeopleRead_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<QString>("found"); // the stored text of each hit, "|" between
        QTest::newRow("case") << QStringLiteral("Im Garten, im GARTEN") << QStringLiteral("garten") << QStringLiteral("Garten|GARTEN");
        // The search folds case, ß against ss, and ä, ö, ü against ae, oe, ue, including a
        // combining diaeresis.
        QTest::newRow("ß and ss") << QStringLiteral("Großmutter und Grossvater") << QStringLiteral("gross") << QStringLiteral("Groß|Gross");
        QTest::newRow("ss finds ß") << QStringLiteral("die Straße") << QStringLiteral("STRASSE") << QStringLiteral("Straße");
        QTest::newRow("ae and ä") << QStringLiteral("Bär, Baer, BÄR") << QStringLiteral("bär") << QStringLiteral("Bär|Baer|BÄR");
        QTest::newRow("oe, ue in a phrase") << QStringLiteral("so schön und Tür") << QStringLiteral("SCHOEN UND TUER") << QStringLiteral("schön und Tür");
        QTest::newRow("ue and ü") << QStringLiteral("Tür, Tuer") << QStringLiteral("tuer") << QStringLiteral("Tür|Tuer");
        QTest::newRow("combining diaeresis") << QStringLiteral("Mu\u0308ller") << QStringLiteral("müller") << QStringLiteral("Mu\u0308ller");
        // A hit never covers only part of a folded character, so "a" and "er" do not match inside
        // "Bär" and "fus" does not match inside "Fuß".
        QTest::newRow("not half an umlaut") << QStringLiteral("Bär") << QStringLiteral("a") << QString();
        QTest::newRow("not the other half") << QStringLiteral("Bär") << QStringLiteral("er") << QString();
        QTest::newRow("not half of ß") << QStringLiteral("Fuß") << QStringLiteral("fus") << QString();
        // Line breaks match blanks one for one: two spaces in the phrase meet the two line breaks
        // in the text.
        QTest::newRow("line break as blank") << QStringLiteral("im alten\n\nHaus") << QStringLiteral("alten  haus") << QStringLiteral("alten\n\nHaus");
        QTest::newRow("phrase trimmed") << QStringLiteral("Haus") << QStringLiteral("  haus ") << QStringLiteral("Haus");
        QTest::newRow("blank phrase") << QStringLiteral("Haus") << QStringLiteral("   ") << QString();
        // Hits do not overlap: "aa" in "aaaa" gives two hits, not three.
        QTest::newRow("no overlap") << QStringLiteral("aaaa") << QStringLiteral("aa") << QStringLiteral("aa|aa");
    }
    void searchFoldsAsPeopleRead()
    {
        QFETCH(QString, text);
        QFETCH(QString, phrase);
        QFETCH(QString, found);
        cBook book;
        open(book, {{QStringLiteral("Kapitel 1\nA"), 1, QStringLiteral("Wo?"), text}});
        const BookSearch search(book);
        QStringList texts;
        for (const SearchHit &hit : search.find(phrase)) {
            QCOMPARE(hit.field, SearchHit::Answer);
            // start and length index the stored text, not a folded form, so mid returns the
            // spelling as written, such as "Groß" for "gross".
            texts << text.mid(hit.start, hit.length);
        }
        QCOMPARE(texts.join(QLatin1Char('|')), found);
    }

    void searchGoesThroughTheBookInOrder()
    {
        cBook book;
        open(book, {{QStringLiteral("Kapitel 1\nHaus"), 1, QStringLiteral("Wie sah euer Haus aus?"), QStringLiteral("Ein Haus mit Garten.")},
                    {QString(), 2, QStringLiteral("1961\nDer Bau der Mauer"), QStringLiteral("Wir bauten ein Haus.")},
                    {QString(), 1, QStringLiteral("Und danach?"), QStringLiteral("Zu Hause.")}});
        const BookSearch search(book);
        // The hits are the question and the answer of entry 1, the answer of entry 2 and "Hause"
        // in entry 3, in book order with the question first.
        const QList<SearchHit> hits = search.find(QStringLiteral("haus"));
        QCOMPARE(hits.size(), 4); // the chapter title is not searched
        QCOMPARE(hits[0].index, 1);
        QCOMPARE(hits[0].field, SearchHit::Question);
        QCOMPARE(hits[1].field, SearchHit::Answer);
        QCOMPARE(hits[2].index, 2);
        QCOMPARE(hits[3].index, 3);
        QCOMPARE(search.find(QStringLiteral("mauer")).first().field, SearchHit::Question);

        bool more = false;
        // The limit of 3 truncates the four hits, and more reports that hits were left over; a
        // limit of 4 takes them all and clears it.
        QCOMPARE(search.find(QStringLiteral("haus"), 3, &more).size(), 3);
        QVERIFY(more);
        search.find(QStringLiteral("haus"), 4, &more);
        QVERIFY(!more);
    }

    void contextLineMarksTheHit()
    {
        const QString text = QStringLiteral("Damals, im Sommer neunzehnhundertfünfzig, wohnten wir noch bei den Großeltern\n"
                                            "auf dem Land, in einem alten Haus mit einem großen Garten voller Apfelbäume, "
                                            "und jeden Abend saßen wir draußen auf der Bank vor der Tür.");
        const qsizetype start = text.indexOf(QStringLiteral("alten Haus"));
        // The cut excerpt is marked with "… " at the start and " …" at the end, and its line break
        // becomes a blank.
        const SearchContext c = BookSearch::context(text, int(start), 10);
        QCOMPARE(c.text.mid(c.hitStart, c.hitLength), QStringLiteral("alten Haus"));
        QVERIFY(c.text.startsWith(QStringLiteral("… ")));
        QVERIFY(c.text.endsWith(QStringLiteral(" …")));
        QVERIFY(!c.text.contains(QLatin1Char('\n')));
        QVERIFY(c.text.contains(QStringLiteral("Großeltern auf dem Land")));
        // A text short enough is returned whole and unmarked, and hitStart keeps the hit's
        // position in the text.
        const SearchContext whole = BookSearch::context(QStringLiteral("Ein Haus."), 4, 4);
        QCOMPARE(whole.text, QStringLiteral("Ein Haus."));
        QCOMPARE(whole.hitStart, 4);
    }

    void progressPerChapterAndBook()
    {
        cBook book;
        openCatalogue(book);
        // Entries 2 and 4 are now answered and entry 5 has the photo. Chapter 1 spans 1 to 2,
        // chapter 2 spans 3 to 4 and chapter 3 is entry 5.
        book.SetAnswer(4, QStringLiteral("Den Fernseher."));
        const BookProgress::Figures f = BookProgress::Count(book);
        QCOMPARE(f.questions, 5);
        QCOMPARE(f.answered, 2);
        QCOMPARE(f.photos, 1);
        QCOMPARE(f.chapters.size(), 3);
        QCOMPARE(f.chapters[0].questions, 2);
        QCOMPARE(f.chapters[0].answered, 1);
        QCOMPARE(f.chapters[1].start, 3);
        QCOMPARE(f.chapters[1].answered, 1);
        QCOMPARE(f.chapters[2].answered, 0);
    }

    // Without a rendering the pages are the quick estimate; after one they
    // are its count as long as nothing changed, then that count moved on.
    void printedPagesFollowTheLastRendering()
    {
        cBook book;
        openCatalogue(book);
        const BookProgress::Pages first = BookProgress::PrintedPages(book);
        // The quick estimate gives at least one page for each of the five questions.
        QVERIFY(!first.fromRendering);
        QVERIFY(first.pages >= 5);
        // The rendered count is stored together with the estimate it was made at, so a later
        // change in the estimate shows that the book has changed.
        book.NoteRendering(40, BookProgress::QuickEstimate(book));
        BookProgress::Pages pages = BookProgress::PrintedPages(book);
        QVERIFY(pages.fromRendering && pages.exact);
        QCOMPARE(pages.pages, 40);
        // A long answer raises the estimate, so the figure moves on from 40 and is no longer
        // exact.
        book.SetAnswer(1, QStringLiteral("Ein langer Satz über die Kindheit. ").repeated(400));
        pages = BookProgress::PrintedPages(book);
        QVERIFY(pages.fromRendering && !pages.exact);
        QVERIFY(pages.pages > 40);
        QCOMPARE(book.BookOpen(book.Folder()), 1); // a new opening forgets it
        QVERIFY(!BookProgress::PrintedPages(book).fromRendering);
    }
};

// Runs the test without a GUI application; the moc include builds the Q_OBJECT class declared in
// this file.
QTEST_GUILESS_MAIN(TestWritingHelp)
#include "tst_writinghelp.moc"
