/*
 * Runs GUI tests of the book dialogs: the new-book dialog and CreateBook, the book choice and
 * SelectBook, and the question list frmList. Every test runs in a home folder made for the test
 * case. The message responder answers each message box at once and keeps its text. init empties
 * the books folder before each test. The modal dialogs are driven by a callback handed to
 * TestSupport::whenModal before the blocking call; the callback finds the dialog's controls by
 * object name and presses one of them.
 */
#include "ModalDriver.h"
#include "TestSupport.h"

#include "core/base/FontSubstitutes.h"
#include "core/base/Globals.h"
#include "core/book/cBook.h"
#include "gui/base/MessageBox.h"
#include "gui/book/BookChoice.h"
#include "gui/book/frmBookNew.h"
#include "gui/book/frmBookSelect.h"
#include "gui/book/frmList.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

class TestBookDialogs : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    // Set once in initTestCase; init builds Global::BooksPath from it, so it must be set before
    // any test runs.
    QString m_homePath;
    // Texts of every message shown since init; an empty list shows that no error was reported.
    QStringList m_messages;

    static QString read(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
    }
    // Only empty folders are made, and the tests show that this is enough for them to appear in
    // the book choice; BooksPath must already end with a slash.
    static void makeBooks(const QStringList &names)
    {
        for (const QString &n : names)
            QDir().mkpath(Global::BooksPath + n);
    }

private slots:
    void initTestCase()
    {
        // Must come first: init derives the books folder from this path.
        m_homePath = TestSupport::isolateHome(m_home);
        FontSubstitutes::install();
        Global::TemplatePath = TestSupport::fixturePath(QStringLiteral("program/Template/"));
        // Answering with 1 at once keeps any message box from blocking the test, and the text is
        // kept for the comparisons.
        Dialogs::setResponder([this](const Dialogs::Request &r) {
            m_messages << r.text;
            return Dialogs::Answer{1, QString()};
        });
    }
    void init()
    {
        m_messages.clear();
        // Each test starts with an empty books folder and no open book, so earlier tests cannot
        // change the lists or the folder names.
        Global::BooksPath = m_homePath + QStringLiteral("/Documents/Kvendo/Books/");
        Global::BookPath.clear();
        QDir(Global::BooksPath).removeRecursively();
        QDir().mkpath(Global::BooksPath);
    }

    void newBookDialogLooksAsDesigned()
    {
        frmBookNew dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Neues Buch erstellen"));
        const QStringList words{QStringLiteral("Oma"), QStringLiteral("Opa"), QStringLiteral("Mama"), QStringLiteral("Papa"), QStringLiteral("Du")};
        // Only opt0 starts checked and Style gives 1 for it; checking opt3 gives 4 below, so Style
        // is the button index plus one.
        for (int i = 0; i < 5; ++i) {
            auto *opt = dialog.findChild<QRadioButton *>(QStringLiteral("opt%1").arg(i));
            QVERIFY(opt);
            QCOMPARE(opt->text(), QLatin1Char(' ') + words.at(i) + QStringLiteral(", kvendo "));
            QCOMPARE(opt->isChecked(), i == 0);
        }
        QCOMPARE(dialog.Style(), 1);
        auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("txtName"));
        QCOMPARE(name->maxLength(), 32);
        dialog.findChild<QRadioButton *>(QStringLiteral("opt3"))->setChecked(true);
        QCOMPARE(dialog.Style(), 4);
        dialog.show();
        // The name field holds 32 characters, so 38 typed ones are cut to the two leading blanks
        // plus "Anna-Maria Elisabeth von Hohen" (30); Vorname then gives those 30 without the
        // blanks.
        QTest::keyClicks(name, QStringLiteral("  Anna-Maria Elisabeth von Hohenstein  "));
        QCOMPARE(name->text().size(), 32);
        QCOMPARE(dialog.Vorname(), QStringLiteral("Anna-Maria Elisabeth von Hohen"));
        // No default button: Enter in the name field does not close it.
        QTest::keyClick(name, Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        // Result stays 0 while the dialog is open, Escape gives 2, and closing the window gives 0
        // as in closeBoxGivesZero.
        QCOMPARE(dialog.Result(), 0);
        QTest::keyClick(name, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.Result(), 2);
        QVERIFY(dialog.grab().save(QDir::tempPath() + QStringLiteral("/kvendo-frmBookNew.png")));
    }

    void closeBoxGivesZero()
    {
        frmBookNew dialog;
        dialog.show();
        dialog.close();
        QCOMPARE(dialog.Result(), 0);
    }

    void createBookThroughTheDialog()
    {
        // opt1 is "Opa" and the blanks around " Karl " are dropped, so the folder becomes "Opa
        // Karl/" under BooksPath.
        TestSupport::whenModal([](QWidget *w) {
            w->findChild<QRadioButton *>(QStringLiteral("opt1"))->setChecked(true);
            QTest::keyClicks(w->findChild<QLineEdit *>(QStringLiteral("txtName")), QStringLiteral(" Karl "));
            w->findChild<QPushButton *>(QStringLiteral("bt0"))->click();
        });
        QString folder;
        QVERIFY(CreateBook(folder, nullptr));
        QCOMPARE(folder, Global::BooksPath + QStringLiteral("Opa Karl/"));
        QVERIFY(QFile::exists(folder + QStringLiteral("content.xml")));
        QVERIFY(m_messages.isEmpty());
    }

    void cancelCreatesNothing()
    {
        // bt1 leaves the dialog, so CreateBook gives false, the folder text stays empty and
        // nothing is made.
        TestSupport::whenModal([](QWidget *w) {
            QTest::keyClicks(w->findChild<QLineEdit *>(QStringLiteral("txtName")), QStringLiteral("Anna"));
            w->findChild<QPushButton *>(QStringLiteral("bt1"))->click();
        });
        QString folder;
        QVERIFY(!CreateBook(folder, nullptr));
        QVERIFY(folder.isEmpty());
        QVERIFY(QDir(Global::BooksPath).isEmpty());
    }

    void folderThatCannotBeMadeShows102()
    {
        // A plain file stands where the books folder should be, so no folder can be made below it.
        QFile blocker(m_homePath + QStringLiteral("/notafolder"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        Global::BooksPath = blocker.fileName() + QLatin1Char('/');
        TestSupport::whenModal([](QWidget *w) { w->findChild<QPushButton *>(QStringLiteral("bt0"))->click(); });
        QString folder;
        QVERIFY(!CreateBook(folder, nullptr));
        // With the default opt0 and no name the folder is "Oma"; the message names it below the
        // file's path, without the trailing slash.
        QCOMPARE(m_messages, QStringList{QStringLiteral("Fehler beim Erstellen des Verzeichisses (%1/Oma)").arg(blocker.fileName())});
    }

    void selectBookLeavesOutTheOpenOne()
    {
        // The open book "Oma Anna" is left out and the others are listed by name, so row 1 is "Opa
        // Karl".
        makeBooks({QStringLiteral("Oma Anna"), QStringLiteral("Opa Karl"), QStringLiteral("Du")});
        Global::BookPath = Global::BooksPath + QStringLiteral("Oma Anna/");
        QStringList shown;
        TestSupport::whenModal([&shown](QWidget *w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("Buch auswählen"));
            auto *lst = w->findChild<QListWidget *>(QStringLiteral("lst"));
            for (int i = 0; i < lst->count(); ++i)
                shown << lst->item(i)->text();
            QCOMPARE(lst->currentRow(), 0);
            w->grab().save(QDir::tempPath() + QStringLiteral("/kvendo-frmBookSelect.png"));
            lst->setCurrentRow(1);
            QTest::keyClick(lst, Qt::Key_Return); // OK is the default button
        });
        QString folder;
        QVERIFY(SelectBook(folder, nullptr));
        QCOMPARE(shown, (QStringList{QStringLiteral("Du"), QStringLiteral("Opa Karl")}));
        QCOMPARE(folder, Global::BooksPath + QStringLiteral("Opa Karl/"));
    }

    void selectBookCancelledOrEmpty()
    {
        makeBooks({QStringLiteral("Oma Anna")});
        Global::BookPath = Global::BooksPath + QStringLiteral("Oma Anna/");
        // The only book is the open one, so the list is empty and pressing bt0 chooses nothing.
        TestSupport::whenModal([](QWidget *w) {
            QCOMPARE(w->findChild<QListWidget *>(QStringLiteral("lst"))->count(), 0);
            w->findChild<QPushButton *>(QStringLiteral("bt0"))->click();
        });
        QString folder;
        QVERIFY(!SelectBook(folder, nullptr));
        makeBooks({QStringLiteral("Opa")});
        // With one other book present, Escape still ends SelectBook with false and no folder.
        TestSupport::whenModal([](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); });
        QVERIFY(!SelectBook(folder, nullptr));
        QVERIFY(folder.isEmpty());
    }

    void listRows_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("chapter");
        QTest::addColumn<QString>("question");
        // Style 1 drops the first line of a title that has several lines; style 2 joins all lines
        // with " - ". For style 2 the question row shows only the first line, "1969".
        QTest::newRow("ordinary: first line dropped") << QStringLiteral("Kapitel 1\nKindheit\nund Jugend") << 1 << QStringLiteral("Kindheit\nund Jugend") << QStringLiteral("Frage?");
        QTest::newRow("ordinary: one line") << QStringLiteral("Kindheit") << 1 << QStringLiteral("Kindheit") << QStringLiteral("Frage?");
        QTest::newRow("history: lines joined") << QStringLiteral("Kapitel 3\nZeitgeschichte\n1950-2000") << 2 << QStringLiteral("Kapitel 3 - Zeitgeschichte - 1950-2000") << QStringLiteral("1969");
    }
    void listRows()
    {
        QFETCH(QString, title);
        QFETCH(int, style);
        QFETCH(QString, chapter);
        QFETCH(QString, question);
        QCOMPARE(frmList::chapterText(title, style), chapter);
        QCOMPARE(frmList::questionText(style == 2 ? QStringLiteral("1969\nDie Mondlandung") : QStringLiteral("Frage?"), style), question);
    }

    void questionList()
    {
        Global::BookPath = Global::BooksPath + QStringLiteral("Oma/");
        QDir().mkpath(Global::BookPath);
        QVERIFY(QFile::copy(Global::TemplatePath + QStringLiteral("Oma/content.xml"), Global::BookPath + QStringLiteral("content.xml")));
        cBook book;
        // A question with an answer and a question with a picture differ from question 1, which
        // has neither, in the row pictures checked below.
        QCOMPARE(book.BookOpen(Global::BookPath), 1);
        book.SetAnswer(2, QStringLiteral("Ja."));
        book.SetImage(3, QStringLiteral("image-001.jpg"));

        frmList list;
        list.Init(book, 40);
        list.show();
        QTreeWidget *tree = list.list();
        // Init with current question 40 opens on the question row of 40, scrolled into view and
        // selected.
        QCOMPARE(tree->topLevelItemCount(), 5); // one chapter row per ten questions
        QTreeWidgetItem *first = tree->topLevelItem(0);
        QCOMPARE(first->text(0), QStringLiteral("Teil 1"));
        QCOMPARE(first->data(0, frmList::IndexRole).toInt(), 1);
        QCOMPARE(first->childCount(), 10);
        QCOMPARE(tree->topLevelItem(1)->child(1)->text(0), QStringLiteral("1969"));
        // Answered, with a picture and neither: three different row pictures.
        const QImage plain = first->child(0)->icon(0).pixmap(36, 16).toImage();
        QVERIFY(first->child(1)->icon(0).pixmap(36, 16).toImage() != plain);
        QVERIFY(first->child(2)->icon(0).pixmap(36, 16).toImage() != plain);

        QTreeWidgetItem *current = tree->currentItem();
        QCOMPARE(current->data(0, frmList::IndexRole).toInt(), 40);
        QCOMPARE(current->data(0, frmList::LevelRole).toInt(), 1);
        QVERIFY(current->isSelected());
        QVERIFY(tree->viewport()->rect().intersects(tree->visualItemRect(current)));
        QVERIFY(list.grab().save(QDir::tempPath() + QStringLiteral("/kvendo-frmList.png")));

        // Enter on a chapter row chooses its first question.
        tree->setCurrentItem(tree->topLevelItem(2));
        QTest::keyClick(tree, Qt::Key_Return);
        QVERIFY(!list.isVisible());
        QCOMPARE(list.ResultIndex(), 21);
    }

    void questionListStartsAtTheQuestionRow_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("level");
        // Current 1 selects the question row (level 1); current 0 selects the first row, a chapter
        // row (level 0). Both rows carry index 1.
        QTest::newRow("first question: its row, not the chapter") << 1 << 1;
        QTest::newRow("none: the first row") << 0 << 0;
    }
    void questionListStartsAtTheQuestionRow()
    {
        QFETCH(int, current);
        QFETCH(int, level);
        Global::BookPath = Global::TemplatePath + QStringLiteral("Oma/");
        cBook book;
        QCOMPARE(book.BookOpen(Global::BookPath), 1);
        frmList list;
        list.Init(book, current);
        QCOMPARE(list.list()->currentItem()->data(0, frmList::LevelRole).toInt(), level);
        QCOMPARE(list.list()->currentItem()->data(0, frmList::IndexRole).toInt(), 1);
    }

    void questionListDoubleClickAndCancel()
    {
        Global::BookPath = Global::TemplatePath + QStringLiteral("Oma/");
        cBook book;
        QCOMPARE(book.BookOpen(Global::BookPath), 1);
        frmList list;
        list.Init(book, 1);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QTreeWidget *tree = list.list();
        // A double-click on a chapter row does nothing; on a question row it chooses.
        QTreeWidgetItem *chapter = tree->topLevelItem(1);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(chapter).center());
        QVERIFY(list.isVisible());
        QTreeWidgetItem *q = chapter->child(3);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(q).center());
        QCOMPARE(tree->currentItem(), q);
        // Waiting longer than the double-click interval keeps the single click from joining the
        // double-click that follows.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(q).center());
        QVERIFY(!list.isVisible());
        QCOMPARE(list.ResultIndex(), 14);

        frmList again;
        again.Init(book, 5);
        again.show();
        // Escape closes the list with ResultIndex 0; the size of 650 by 520 is also kept as the
        // smallest the window can get.
        QTest::keyClick(again.list(), Qt::Key_Escape);
        QVERIFY(!again.isVisible());
        QCOMPARE(again.ResultIndex(), 0);
        QCOMPARE(again.minimumSize(), QSize(650, 520));
    }

    void emptyListOkStaysOpen()
    {
        frmList list;
        // An empty book gives an empty list, and OK with no row chosen leaves the list open with
        // ResultIndex 0.
        list.Init(cBook(), 0);
        list.show();
        list.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        QVERIFY(list.isVisible());
        QCOMPARE(list.ResultIndex(), 0);
    }
};

QTEST_MAIN(TestBookDialogs)
#include "tst_bookdialogs.moc"
