/*
 * Drives the main window through its command menu and keys, and the question, list and search
 * dialogs it opens, then checks the book entries, the status line and the saved content file after
 * each step. The responder installed in initTestCase records the text of every message box and
 * answers from m_answers, and init rebuilds a one-book user folder before each test. Menu entries
 * go through menuCommand, which arms a popup handler before pressing the menu key. Dialog
 * callbacks are armed with whenModal before the action that opens them, and CloseOnExit closes any
 * dialog a failed check leaves open, so the run ends instead of hanging.
 */
#include "ModalDriver.h"
#include "TestSupport.h"

#include "core/base/FontSubstitutes.h"
#include "core/base/Globals.h"
#include "core/base/IniFile.h"
#include "core/book/cBook.h"
#include "gui/base/MessageBox.h"
#include "gui/book/frmList.h"
#include "gui/book/frmQuestion.h"
#include "gui/book/frmSearch.h"
#include "gui/controls/RichTextEdit.h"
#include "gui/controls/ctlButtonBar.h"
#include "gui/controls/ctlEdit.h"
#include "gui/shell/frmMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <memory>

// Own questions, the search and the progress figures driven through the main
// window's command menu and keys, the question list and their dialogs, with
// every message box answered here.
class TestWritingHelpWindows : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    QString m_homePath;
    QStringList m_messages;
    QList<int> m_answers; // codes for the next message boxes; 1 when none left

    static QByteArray read(const QString &file)
    {
        QFile f(file);
        // An unreadable file gives marker text instead of empty bytes, so contains checks fail on
        // it and the failure output shows why.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // The open book's content file, read back by the tests to prove a change was saved at once.
    static QString bookFile() { return Global::BookPath + QStringLiteral("content.xml"); }
    static void save(QWidget *w, const char *name)
    {
        // A failed save fails the test, but QVERIFY only returns from this helper, so the caller
        // carries on.
        QVERIFY(w->grab().save(QDir::tempPath() + QStringLiteral("/kvendo-") + QLatin1String(name) + QStringLiteral(".png")));
    }
    std::unique_ptr<frmMain> openMain()
    {
        auto main = std::make_unique<frmMain>();
        // Load runs before show, so the window appears with its book and question already in
        // place.
        main->Load();
        main->show();
        QApplication::setActiveWindow(main.get());
        // Only a warning here, because key() makes the window active again before every key
        // anyway.
        if (!QTest::qWaitForWindowActive(main.get()))
            qWarning("main window not active");
        return main;
    }
    // A key as the user presses it in the main window. The offscreen
    // platform does not hand activation back to it after a modal window,
    // as a desktop does, so that is done here.
    static void key(frmMain &main, int k, Qt::KeyboardModifiers modifiers = {})
    {
        // Without this the key would go to whatever still had focus after a modal window, or to
        // nothing.
        if (QApplication::activeWindow() != &main) {
            QApplication::setActiveWindow(&main);
            // Focus goes back to the editor, so keys such as F3 and Ctrl+F reach the main window's
            // own handling.
            main.Editor()->SetFocusEx();
        }
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        QTest::keyClick(focus, Qt::Key(k), modifiers);
    }
    // Chooses an entry of the command menu, then hands the window it opens to
    // dialog (which must close it).
    static void menuCommand(frmMain &main, const QString &entry, std::function<void(QWidget *)> dialog)
    {
        // Armed before the menu key is pressed, so it takes its snapshot while no popup is open
        // and then waits for the new one.
        TestSupport::whenPopup([entry, dialog](QMenu *menu) {
            QAction *found = nullptr;
            // Texts are compared with their & mnemonic markers as they stand; if several entries
            // match, the last one wins.
            for (QAction *a : menu->actions()) {
                if (a->text() == entry)
                    found = a;
            }
            if (!found) {
                // The menu is closed first, because an open popup would keep the event loop
                // waiting after the failure.
                menu->close();
                QFAIL("menu entry not found");
            }
            // Armed while the menu is still open, so it waits for the dialog that the entry brings
            // up; a null dialog is for commands that only show a message.
            if (dialog)
                TestSupport::whenModal(dialog);
            menu->setActiveAction(found);
            // Triggered by keyboard, as a user would choose it, not by calling the action
            // directly.
            QTest::keyClick(menu, Qt::Key_Return);
        });
        // The handlers above only run once this key has brought up the menu.
        key(main, Qt::Key_Menu);
    }
    // Fills the question dialog and presses OK; esc instead leaves it.
    static std::function<void(QWidget *)> writeQuestion(const QString &question, const QString &chapter = QString())
    {
        return [question, chapter](QWidget *w) {
            CloseOnExit guard{w};
            auto *dialog = qobject_cast<frmQuestion *>(w);
            if (!dialog) {
                w->close();
                QFAIL("not the question dialog");
            }
            // Only some uses of the dialog have a chapter field; the chapter text is typed only
            // where one is present.
            if (dialog->chapterField())
                QTest::keyClicks(dialog->chapterField(), chapter);
            // Selecting first makes the typed text replace any wording already in the field, as
            // when a question is changed.
            dialog->questionField()->selectAll();
            QTest::keyClicks(dialog->questionField(), question);
            dialog->okButton()->click();
        };
    }
    // Closes a window that a failed check left open, so that the test ends
    // with its failure instead of waiting for a person.
    struct CloseOnExit {
        // A QPointer becomes null once the window is deleted, so the destructor never touches a
        // window that is gone.
        QPointer<QWidget> window;
        ~CloseOnExit()
        {
            if (window && window->isVisible())
                window->close();
        }
    };

    static const cContent &entry(frmMain &main, int index)
    {
        cContent *e = nullptr;
        // qFatal stops the whole run, since a reference must be returned and there is no entry to
        // refer to.
        if (!main.CurrentBook()->GetContent(index, e))
            qFatal("no entry %d", index);
        return *e;
    }
    static QString status(frmMain &main) { return main.ButtonBar()->statusText(); }

private slots:
    void initTestCase()
    {
        // Must come first: everything after it, fonts included, may ask QStandardPaths for
        // folders.
        m_homePath = TestSupport::isolateHome(m_home);
        FontSubstitutes::install();
        Dialogs::setResponder([this](const Dialogs::Request &r) {
            m_messages.append(r.text);
            // Each message takes the first queued code; with the queue empty every box gets 1, so
            // a test that queues nothing still gets past every message.
            return Dialogs::Answer{m_answers.isEmpty() ? 1 : m_answers.takeFirst(), QString()};
        });
    }
    void init()
    {
        m_messages.clear();
        // Codes left over from a test that failed early must not answer the next test's messages.
        m_answers.clear();
        QString error;
        // A fresh folder and book for each test, so one test's questions, answers and photos never
        // reach another.
        QVERIFY2(TestSupport::startWithOneBook(m_homePath + QStringLiteral("/Documents/Kvendo/"), error), qPrintable(error));
    }

    // From the command menu: a question after the one on screen, written in
    // the dialog, saved at once and shown to be answered; the status line
    // counts it.
    void ownQuestionFromTheMenu()
    {
        auto main = openMain();
        // F3 moves from the first question to the second, as the status line then shows.
        key(*main, Qt::Key_F3);
        QCOMPARE(status(*main), QStringLiteral("Frage 2 von 45"));
        menuCommand(*main, QStringLiteral("E&igene Frage einfügen…"), [](QWidget *w) {
            CloseOnExit guard{w};
            auto *dialog = qobject_cast<frmQuestion *>(w);
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Eigene Frage einfügen"));
            QTest::keyClicks(dialog->questionField(), QStringLiteral("Wie hieß dein erster Hund?"));
            // The counter counts characters, not bytes: "Wie hieß dein erster Hund?" is 26
            // characters, the ß counted once.
            QCOMPARE(dialog->counter()->text(), QStringLiteral("26 von 500 Zeichen"));
            save(dialog, "frmQuestion");
            dialog->okButton()->click();
        });
        // Inserted after question 2, the new one becomes question 3 and the count rises from 45 to
        // 46.
        QCOMPARE(main->CurrentIndex(), 3);
        QCOMPARE(status(*main), QStringLiteral("Frage 3 von 46"));
        QVERIFY(main->Editor()->questionArea()->text().contains(QStringLiteral("Wie hieß dein erster Hund?")));
        QVERIFY(read(bookFile()).contains("<title>Wie hieß dein erster Hund?</title>"));
        // Neither the insert nor the save raised a message box.
        QVERIFY(m_messages.isEmpty());

        // Wording changed, the answer stays.
        QTest::keyClicks(main->Editor()->answerArea(), QStringLiteral("Er hieß Bello."));
        menuCommand(*main, QStringLiteral("Fra&ge ändern…"), writeQuestion(QStringLiteral("Wie hieß euer Hund?")));
        QCOMPARE(entry(*main, 3).Title, QStringLiteral("Wie hieß euer Hund?"));
        QCOMPARE(main->Editor()->GetText(), QStringLiteral("Er hieß Bello."));
        // The answer typed into the editor before the change is in the file next to the new title,
        // so changing the wording stores the answer too.
        QVERIFY(read(bookFile()).contains("<title>Wie hieß euer Hund?</title>\r\n      <answer>Er hieß Bello.</answer>"));
    }

    void dialogRefusesEmptyAndCancelChangesNothing()
    {
        auto main = openMain();
        const QByteArray before = read(bookFile());
        menuCommand(*main, QStringLiteral("E&igene Frage einfügen…"), [this](QWidget *w) {
            CloseOnExit guard{w};
            auto *dialog = qobject_cast<frmQuestion *>(w);
            QVERIFY(dialog);
            // Spaces alone count as an empty question: the dialog stays open and shows exactly one
            // message.
            QTest::keyClicks(dialog->questionField(), QStringLiteral("   "));
            dialog->okButton()->click();
            QVERIFY(dialog->isVisible());
            QCOMPARE(m_messages.size(), 1);
            QTest::keyClicks(dialog->questionField(), QStringLiteral("Eine Frage"));
            // Escape leaves the dialog with the typed text unused.
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        QCOMPARE(m_messages.value(0), QStringLiteral("Bitte schreiben Sie die Frage in das Feld."));
        QCOMPARE(main->CurrentBook()->ContentCount(), 45);
        // Byte-for-byte equal, so the refused attempt and the cancel wrote nothing.
        QCOMPARE(read(bookFile()), before);
    }

    // A question with an answer (even one typed just now) or a photo stays;
    // the message says what to do. An empty one goes after a Yes.
    void removeOnlyWhatHoldsNothing()
    {
        auto main = openMain();
        // Typed in the editor only, not yet saved, yet it is enough to keep the question from
        // removal.
        QTest::keyClicks(main->Editor()->answerArea(), QStringLiteral("Gerade geschrieben"));
        menuCommand(*main, QStringLiteral("Frage en&tfernen"), nullptr);
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(m_messages[0].contains(QStringLiteral("zuerst die Antwort")));
        QCOMPARE(main->CurrentBook()->ContentCount(), 45);
        // Although removal was refused, the typed answer has been written to the file.
        QVERIFY(read(bookFile()).contains("<answer>Gerade geschrieben</answer>"));

        key(*main, Qt::Key_F3);
        // The photo is set through the book directly, on the question F3 has just moved to.
        main->CurrentBook()->SetImage(2, QStringLiteral("image-001.jpg"));
        menuCommand(*main, QStringLiteral("Frage en&tfernen"), nullptr);
        QCOMPARE(m_messages.size(), 2);
        QVERIFY(m_messages[1].contains(QStringLiteral("zuerst das Foto")));
        // With the photo gone, question 2 is empty again and can be removed.
        main->CurrentBook()->SetImage(2, QString());

        m_answers = {7}; // No
        menuCommand(*main, QStringLiteral("Frage en&tfernen"), nullptr);
        QCOMPARE(main->CurrentBook()->ContentCount(), 45);
        m_answers = {6}; // Yes
        menuCommand(*main, QStringLiteral("Frage en&tfernen"), nullptr);
        // The confirmation names the question that goes.
        QVERIFY(m_messages.last().startsWith(QStringLiteral("Soll die Frage „Frage Nummer 2?“ aus dem Buch entfernt werden?")));
        QCOMPARE(main->CurrentBook()->ContentCount(), 44);
        // The index stays at 2, which now holds the former question 3, and the count falls from 45
        // to 44.
        QCOMPARE(main->CurrentIndex(), 2);
        QCOMPARE(status(*main), QStringLiteral("Frage 2 von 44"));
        QCOMPARE(entry(*main, 2).Title, QStringLiteral("Frage Nummer 3?"));
        QVERIFY(!read(bookFile()).contains("Frage Nummer 2?"));
        QVERIFY(read(bookFile()).contains("<answer>Gerade geschrieben</answer>"));
    }

    void historyEntryKeepsItsWording()
    {
        Global::StartBookPath = Global::BookPath;
        // Load starts on this book and entry, so the test needs no keys to get there.
        Global::StartContentIndex = 12;
        auto main = openMain();
        QCOMPARE(entry(*main, 12).Style, 2);
        // Entry 12 has style 2, which the change command refuses with a message and no dialog.
        menuCommand(*main, QStringLiteral("Fra&ge ändern…"), nullptr); // no dialog comes up
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(m_messages[0].startsWith(QStringLiteral("Die Einträge der Zeitgeschichte behalten ihren Wortlaut")));
    }

    void newChapterFromTheMenu()
    {
        Global::StartBookPath = Global::BookPath;
        // Entry 13 lies inside the second chapter, so the new chapter goes after that chapter's
        // last question.
        Global::StartContentIndex = 13;
        auto main = openMain();
        menuCommand(*main, QStringLiteral("Neues &Kapitel…"), [](QWidget *w) {
            CloseOnExit guard{w};
            auto *dialog = qobject_cast<frmQuestion *>(w);
            QVERIFY(dialog && dialog->chapterField());
            QTest::keyClicks(dialog->chapterField(), QStringLiteral("Unsere Reisen"));
            // Return in the chapter field moves on to the question field instead of accepting the
            // dialog.
            QTest::keyClick(dialog->chapterField(), Qt::Key_Return); // on to the question
            QCOMPARE(dialog->focusWidget(), dialog->questionField());
            QTest::keyClicks(dialog->questionField(), QStringLiteral("Wohin ging eure weiteste Reise?"));
            save(dialog, "frmQuestion-chapter");
            dialog->okButton()->click();
        });
        // After the whole second chapter (questions 11 to 20).
        QCOMPARE(main->CurrentIndex(), 21);
        // The new chapter takes number 3 and the following ones move up by one while keeping their
        // names, so "Teil 3" is now chapter 4.
        QCOMPARE(entry(*main, 21).ChapterTitle, QStringLiteral("Kapitel 3\nUnsere Reisen"));
        QCOMPARE(entry(*main, 22).ChapterTitle, QStringLiteral("Kapitel 4\nTeil 3"));
        QVERIFY(main->Editor()->questionArea()->text().startsWith(QStringLiteral("Kapitel 3")));
        // The new chapter's first question is saved with style 1.
        QVERIFY(read(bookFile()).contains("<chaptertitle>Kapitel 3\nUnsere Reisen</chaptertitle>\r\n      <style>1</style>\r\n"
                                          "      <title>Wohin ging eure weiteste Reise?</title>"));
        // The renumbering reaches the last chapter and is saved as well.
        QVERIFY(read(bookFile()).contains("<chaptertitle>Kapitel 6\nTeil 5</chaptertitle>"));
    }

    // The list shows how far each chapter and the book are, and its command
    // row changes the book; the main window keeps its question.
    void questionListWithProgressAndCommands()
    {
        Global::StartBookPath = Global::BookPath;
        Global::StartContentIndex = 5;
        auto main = openMain();
        // Answers at 1 and 3 fall in chapter one and the one at 12 in chapter two, giving "2 von
        // 10" and "1 von 10"; with the photo at 2 the book shows 3 of 45 answered and 1 photo.
        main->CurrentBook()->SetAnswer(1, QStringLiteral("Ja."));
        main->CurrentBook()->SetAnswer(3, QStringLiteral("Auch."));
        main->CurrentBook()->SetAnswer(12, QStringLiteral("Im Fernsehen."));
        main->CurrentBook()->SetImage(2, QStringLiteral("image-001.jpg"));
        menuCommand(*main, QStringLiteral("&Alle Fragen"), [this](QWidget *w) {
            CloseOnExit guard{w};
            auto *list = qobject_cast<frmList *>(w);
            QVERIFY(list);
            QTreeWidget *tree = list->list();
            QCOMPARE(tree->topLevelItem(0)->text(frmList::StateColumn), QStringLiteral("2 von 10 beantwortet"));
            QCOMPARE(tree->topLevelItem(1)->text(frmList::StateColumn), QStringLiteral("1 von 10 beantwortet"));
            QVERIFY(list->progress()->text().startsWith(QStringLiteral("3 von 45 Fragen beantwortet  ·  1 Foto  ·  etwa ")));
            QVERIFY(list->progress()->text().endsWith(QStringLiteral(" Buchseiten")));
            // A chapter row offers no question to change or remove.
            tree->setCurrentItem(tree->topLevelItem(0));
            QVERIFY(!list->editButton(frmList::EditChange)->isEnabled());
            QVERIFY(!list->editButton(frmList::EditRemove)->isEnabled());
            // On a chapter row a new question goes to the chapter's end.
            TestSupport::whenModal(writeQuestion(QStringLiteral("Wer war dabei?")));
            // Inserted on a chapter row, the question goes after that chapter's ten questions at
            // index 11, so chapter one counts 11 and the book 46.
            list->editButton(frmList::EditInsert)->click();
            QCOMPARE(tree->currentItem()->data(0, frmList::IndexRole).toInt(), 11);
            QCOMPARE(tree->currentItem()->text(0), QStringLiteral("Wer war dabei?"));
            QCOMPARE(tree->topLevelItem(0)->text(frmList::StateColumn), QStringLiteral("2 von 11 beantwortet"));
            QVERIFY(list->progress()->text().startsWith(QStringLiteral("3 von 46 Fragen")));
            // And one before the main window's question, from the row menu.
            tree->setCurrentItem(tree->topLevelItem(0)->child(2));
            // Armed before the row menu is requested; its first entry is the insert command.
            TestSupport::whenPopup([](QMenu *menu) {
                TestSupport::whenModal(writeQuestion(QStringLiteral("Und wer noch?")));
                menu->setActiveAction(menu->actions().at(0));
                QTest::keyClick(menu, Qt::Key_Return);
            });
            // Emitting the signal opens the row menu at the row's centre without a right click.
            emit tree->customContextMenuRequested(tree->visualItemRect(tree->currentItem()).center());
            QCOMPARE(tree->currentItem()->data(0, frmList::IndexRole).toInt(), 4);
            // Child 2 is the question at index 3, so the new row sits at 4 and the main window's
            // question moves from 5 to 6.
            QCOMPARE(list->CurrentContentIndex(), 6);
            QVERIFY(m_messages.isEmpty());
            // Screenshots at the smallest allowed size and at a roomier one.
            list->resize(list->minimumSize());
            save(list, "frmList-small");
            list->resize(800, 560);
            save(list, "frmList-progress");
            QTest::keyClick(tree, Qt::Key_Escape);
        });
        QCOMPARE(main->CurrentIndex(), 6);
        QCOMPARE(entry(*main, 6).Title, QStringLiteral("Frage Nummer 5?"));
        // Still "Frage Nummer 5?", now at 6, in a book of 45 plus the two new questions, 47.
        QCOMPARE(status(*main), QStringLiteral("Frage 6 von 47"));
        QVERIFY(read(bookFile()).contains("<title>Und wer noch?</title>"));
    }

    // Ctrl+F: a search over questions and answers; Enter goes to the place,
    // selects the words in the answer, and the next search goes on from there.
    void searchJumpsAndSelects()
    {
        auto main = openMain();
        // Two spellings of the same word, so the search must find both the ß and the upper-case SS
        // forms.
        main->CurrentBook()->SetAnswer(30, QStringLiteral("Wir wohnten bei der Großmutter.\nDie GROSSMUTTER hatte einen Garten."));
        // Typed into the first question's answer and not yet saved when Ctrl+F is pressed.
        QTest::keyClicks(main->Editor()->answerArea(), QStringLiteral("Meine Grossmutter kam aus Bonn."));
        TestSupport::whenModal([](QWidget *w) {
            CloseOnExit guard{w};
            auto *search = qobject_cast<frmSearch *>(w);
            QVERIFY(search);
            // Typed just before the search: stored, and found with the others.
            QVERIFY(read(bookFile()).contains("Meine Grossmutter kam aus Bonn."));
            QTest::keyClicks(search->field(), QStringLiteral("grossmutter"));
            // "grossmutter" finds all three forms: the typed "Grossmutter" in question 1 and the
            // two in answer 30, in that order.
            QCOMPARE(search->hits().size(), 3);
            QCOMPARE(search->status()->text(), QStringLiteral("3 Treffer"));
            QTreeWidgetItem *second = search->hitList()->topLevelItem(1);
            QCOMPARE(second->text(frmSearch::NumberColumn), QStringLiteral("30"));
            QCOMPARE(second->text(frmSearch::ChapterColumn), QStringLiteral("Teil 3"));
            const QString context = second->text(frmSearch::ContextColumn);
            // The start and length roles mark exactly the matched word in the context text, here
            // with ß although the search used ss.
            QCOMPARE(context.mid(second->data(frmSearch::ContextColumn, frmSearch::HitStartRole).toInt(),
                                 second->data(frmSearch::ContextColumn, frmSearch::HitLengthRole).toInt()),
                     QStringLiteral("Großmutter"));
            // The third hit, the upper-case one, is the one Enter must open.
            search->hitList()->setCurrentItem(search->hitList()->topLevelItem(2));
            save(search, "frmSearch");
            QTest::keyClick(search->field(), Qt::Key_Return);
        });
        key(*main, Qt::Key_F, Qt::ControlModifier);
        // Closing the search stores its window rectangle under this setting.
        QVERIFY(!ReadSetting(QStringLiteral("WindowPosSearch")).isEmpty());
        QCOMPARE(m_messages.size(), 0);
        QCOMPARE(main->CurrentIndex(), 30);
        QCOMPARE(main->Editor()->answerArea()->selText(), QStringLiteral("GROSSMUTTER"));
        // "Wir wohnten bei der Großmutter.\n" is 32 characters and "Die " four more, so the
        // selected word starts at 36.
        QCOMPARE(main->Editor()->answerArea()->selStart(), 36);

        // Again: the same words, the list on at the place after the last one.
        TestSupport::whenModal([](QWidget *w) {
            CloseOnExit guard{w};
            auto *search = qobject_cast<frmSearch *>(w);
            QVERIFY(search);
            // The field opens with the previous search text.
            QCOMPARE(search->field()->text(), QStringLiteral("grossmutter"));
            // The last place was the last one: the list starts at the top again.
            QCOMPARE(search->hitList()->indexOfTopLevelItem(search->hitList()->currentItem()), 0);
            search->field()->setText(QStringLiteral("mondlandung"));
            QCOMPARE(search->hits().size(), 1);
            // Click and wait longer than the double-click interval, so the double-click that opens
            // the hit is not merged with the first click.
            const QPoint row = search->hitList()->visualItemRect(search->hitList()->topLevelItem(0)).center();
            QTest::mouseClick(search->hitList()->viewport(), Qt::LeftButton, {}, row);
            QTest::qWait(QApplication::doubleClickInterval() + 50);
            QTest::mouseDClick(search->hitList()->viewport(), Qt::LeftButton, {}, row);
        });
        key(*main, Qt::Key_F, Qt::ControlModifier);
        // The only "mondlandung" hit is at question 12.
        QCOMPARE(main->CurrentIndex(), 12);
        QCOMPARE(main->Editor()->answerArea()->selLength(), 0); // a place in the question selects nothing

        // Escape closes it and leaves the question as it was.
        TestSupport::whenModal([](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); });
        key(*main, Qt::Key_F, Qt::ControlModifier);
        // Escape leaves the question on screen unchanged.
        QCOMPARE(main->CurrentIndex(), 12);
    }

    void searchGoesOnAfterTheLastPlace()
    {
        cBook book;
        // BookOpen returns 1 when the book opened.
        QCOMPARE(book.BookOpen(Global::BookPath), 1);
        book.SetAnswer(3, QStringLiteral("Haus"));
        book.SetAnswer(7, QStringLiteral("Haus und Haus"));
        book.SetAnswer(9, QStringLiteral("Haus"));
        frmSearch search;
        // The hits are 3, 7 at 0, 7 at 9, and 9; the last place given is the first word in answer
        // 7, so the list starts on the next one, item 2.
        search.Init(book, QStringLiteral("haus"), SearchHit{7, SearchHit::Answer, 0, 4});
        QCOMPARE(search.hitList()->indexOfTopLevelItem(search.hitList()->currentItem()), 2);
        frmSearch fresh;
        // Without a last place the list starts on the first hit, and nothing counts as chosen
        // until a hit is opened.
        fresh.Init(book, QStringLiteral("haus"));
        QCOMPARE(fresh.hitList()->indexOfTopLevelItem(fresh.hitList()->currentItem()), 0);
        QVERIFY(!fresh.HasResult());
    }
};

QTEST_MAIN(TestWritingHelpWindows)
#include "tst_writinghelpwindows.moc"
