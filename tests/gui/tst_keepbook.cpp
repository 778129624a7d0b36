/*
 * Walks a user's ways of keeping a book through the real main window and its dialogs: saving a
 * PDF, writing and restoring a backup, refusing a bad archive, restoring an earlier version, and
 * setting aside replaced photos. One responder, installed in initTestCase, logs every request in
 * m_asked. It answers messages with OK or Yes, and file dialogs with the next path queued in
 * m_paths. Modal dialogs and popup menus are handled by callbacks registered through TestSupport
 * before the command that opens them runs. BookVersions reads its date from m_today, so a test can
 * act as if it were yesterday.
 */
#include "ModalDriver.h"
#include "TestSupport.h"

#include "core/backup/BookBackup.h"
#include "core/base/FontSubstitutes.h"
#include "core/base/Globals.h"
#include "core/book/BookCreation.h"
#include "core/book/BookVersions.h"
#include "core/book/cBook.h"
#include "gui/backup/BackupCommands.h"
#include "gui/backup/frmBackup.h"
#include "gui/backup/frmVersions.h"
#include "gui/base/MessageBox.h"
#include "gui/book/frmBookSelect.h"
#include "gui/controls/ctlButtonBar.h"
#include "gui/controls/ctlEdit.h"
#include "gui/render/PreviewCommand.h"
#include "gui/render/frmRender.h"
#include "gui/shell/frmMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>
#include <zip.h>

// Keeping a book as a user does it in the main window: the PDF from the
// command menu and from the print preview, a backup written and opened
// again (from the menu and from the choose-book dialog), an archive that is
// refused, an earlier version brought back, and photos that are put aside
// rather than deleted. Every dialog is the real one; the file dialogs and
// message boxes are answered through the program's one seam.
class TestKeepBook : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    // Home path of the isolated temporary home; Documents and book paths are built from it.
    QString m_homePath;
    // Every request the program made, in order; messages() filters it down to message boxes.
    QList<Dialogs::Request> m_asked;
    // Paths to hand to file dialogs, taken from the front; an empty queue answers with an empty
    // path.
    QStringList m_paths; // answers of the next file dialogs
    // The date BookVersions treats as today; init resets it to the real date.
    QDate m_today;

    static QByteArray read(const QString &file)
    {
        QFile f(file);
        // An unreadable file yields "<missing>" rather than empty bytes, so a comparison against
        // real content fails visibly.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QList<Dialogs::Request> messages() const
    {
        QList<Dialogs::Request> out;
        for (const auto &r : m_asked)
            if (r.kind == Dialogs::Request::Message)
                out << r;
        return out;
    }
    static QMap<QString, QByteArray> contents(const QString &folder)
    {
        QMap<QString, QByteArray> out;
        // Hidden files and subfolders are included, so version copies take part in the
        // byte-for-byte comparison.
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            // Keys drop the folder prefix; with Global::BookPath ending in '/', a key looks like
            // "Versionen/content-<date>.xml".
            out.insert(it.filePath().mid(folder.size()), read(it.filePath()));
        }
        return out;
    }
    static frmMain::Commands commands()
    {
        // Wired as src/main.cpp wires them.
        frmMain::Commands c;
        c.showPreview = &PreviewCommand::ShowPreview;
        c.savePdf = &BackupCommands::SavePdf;
        c.backupBook = &BackupCommands::BackupBook;
        c.openBackup = [](QWidget *owner, QString &folder) { return BackupCommands::OpenBackup(owner, folder); };
        c.earlierVersion = &BackupCommands::EarlierVersion;
        c.selectImage = [](QWidget *, QString &file) {
            // The static counter runs across all tests. The first photo is image-011.jpg with hue
            // 11*40%360 = 80, the next image-012.jpg with hue 120, so consecutive photos differ in
            // name and bytes.
            static int n = 10;
            file = QStringLiteral("image-%1.jpg").arg(++n, 3, 10, QLatin1Char('0'));
            QImage photo(40, 30, QImage::Format_RGB32);
            photo.fill(QColor::fromHsv(n * 40 % 360, 200, 200));
            // The photo is written straight into the book folder; the command succeeds only if
            // saving the JPEG did.
            return photo.save(Global::BookPath + file, "JPEG");
        };
        return c;
    }
    std::unique_ptr<frmMain> openMain()
    {
        auto main = std::make_unique<frmMain>(nullptr, commands());
        main->Load();
        main->show();
        QApplication::setActiveWindow(main.get());
        // An inactive window only warns; key presses sent to the focus widget later would then
        // fail their checks instead.
        if (!QTest::qWaitForWindowActive(main.get()))
            qWarning("main window not active");
        return main;
    }
    // Runs the command menu's entry of that number.
    static void runMenuEntry(frmMain &main, int number)
    {
        // The popup handler must be registered before ShowCommandMenu opens the menu. It picks the
        // action whose data equals the number; with no match it closes the menu and fails the
        // test.
        TestSupport::whenPopup([number](QMenu *menu) {
            for (QAction *a : menu->actions()) {
                if (a->data().toInt() == number && !a->isSeparator()) {
                    menu->setActiveAction(a);
                    QTest::keyClick(menu, Qt::Key_Return);
                    return;
                }
            }
            menu->close();
            QFAIL("no such menu entry");
        });
        main.ShowCommandMenu();
    }
    static bool copyLayoutFiles()
    {
        for (const QString &name : {QStringLiteral("template.rtf"), QStringLiteral("titelei.rtf"), QStringLiteral("intro.rtf")}) {
            // QFile::copy never overwrites, so an existing file is deleted first.
            QFile::remove(Global::BookPath + name);
            if (!QFile::copy(TestSupport::binPath(QStringLiteral("Template/Oma/") + name), Global::BookPath + name))
                return false;
        }
        return true;
    }
    static QString answerOnScreen(frmMain &main)
    {
        return main.Editor()->GetText();
    }

private slots:
    void initTestCase()
    {
        m_homePath = TestSupport::isolateHome(m_home);
        FontSubstitutes::install();
        Dialogs::setResponder([this](const Dialogs::Request &r) {
            m_asked << r;
            // OK, or Yes where the question has Yes and No.
            if (r.kind == Dialogs::Request::Message)
                return Dialogs::Answer{(r.style & 0x0F) == int(MessageButtons::YesNo) ? 6 : 1, QString()};
            // File dialogs get 0 plus the next queued path, or an empty path once the queue is
            // empty.
            return Dialogs::Answer{0, m_paths.isEmpty() ? QString() : m_paths.takeFirst()};
        });
        BookVersions::setToday([this] { return m_today; });
    }
    void init()
    {
        m_asked.clear();
        m_paths.clear();
        m_today = QDate::currentDate();
        QString error;
        // Each test starts with a fresh single book under Documents/Kvendo, so changes never carry
        // over.
        QVERIFY2(TestSupport::startWithOneBook(m_homePath + QStringLiteral("/Documents/Kvendo/"), error), qPrintable(error));
    }

    void commandMenuOffersTheNewCommands()
    {
        auto main = openMain();
        QStringList items;
        QList<bool> enabled;
        TestSupport::whenPopup([&](QMenu *menu) {
            for (QAction *a : menu->actions()) {
                // Only entries numbered 40 and up are gathered; number 41 is absent from the
                // expected list.
                if (a->data().toInt() >= 40 && !a->isSeparator()) {
                    items << QString::number(a->data().toInt()) + QLatin1Char(' ') + a->text();
                    enabled << a->isEnabled();
                }
            }
            menu->close();
        });
        main->ShowCommandMenu();
        QCOMPARE(items, (QStringList{QStringLiteral("40 Als &PDF speichern…"), QStringLiteral("42 Buch &sichern…"),
                                     QStringLiteral("43 Sicherung ö&ffnen…"), QStringLiteral("44 F&rühere Fassung…")}));
        QCOMPARE(enabled, (QList<bool>{true, true, true, true}));
    }

    void pdfFromTheMenuAndFromThePreview()
    {
        QVERIFY(copyLayoutFiles());
        auto main = openMain();
        const QString pdf = m_homePath + QStringLiteral("/Documents/Oma erzählt - Anna.pdf");
        QFile old(pdf);
        // An existing file at the target checks that saving replaces it.
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an older file the user chose to replace");
        old.close();
        m_paths = {pdf};
        runMenuEntry(*main, 40);
        QCOMPARE(m_asked.first().kind, Dialogs::Request::SaveFile);
        // The suggested name is the book's title, in the documents folder.
        QCOMPARE(m_asked.first().folder, pdf);
        QVERIFY(read(pdf).startsWith("%PDF-"));
        QCOMPARE(messages().size(), 1);
        QCOMPARE(messages().first().style, int(MessageIcon::Information));
        QVERIFY(messages().first().text.contains(pdf));
        // After the PDF, the button bar shows question 1 of 45 again and is enabled.
        QCOMPARE(main->ButtonBar()->statusText(), QStringLiteral("Frage 1 von 45"));
        QVERIFY(main->ButtonBar()->Enabled());
        // The folder then holds only the PDF, so no temporary file was left beside it.
        QCOMPARE(QDir(QFileInfo(pdf).absolutePath()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(pdf).fileName()});

        // The preview's button writes the document on screen.
        m_asked.clear();
        const QString fromPreview = m_homePath + QStringLiteral("/Documents/aus der Vorschau.pdf");
        m_paths = {fromPreview};
        PreviewCommand::Hooks hooks;
        hooks.beforeShow = [](frmRender &window) {
            // The preview runs modally, so the save button is clicked from the modal handler, and
            // closing the window ends Run.
            TestSupport::whenModal([&window](QWidget *w) {
                auto *button = w->findChild<QPushButton *>(QStringLiteral("btSavePdf"));
                QVERIFY(button && button->isEnabled());
                window.grab().save(QDir::tempPath() + QStringLiteral("/kvendo-frmRender-pdf.png"));
                button->click();
                w->close();
            });
        };
        PreviewCommand::Run(main.get(), *main->CurrentBook(), hooks);
        QVERIFY(read(fromPreview).startsWith("%PDF-"));
        // Even from the preview, the save dialog suggests the PDF path chosen in the menu step.
        QCOMPARE(m_asked.first().folder, pdf);
    }

    void backedUpDeletedAndRestored()
    {
        auto main = openMain();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Mein erstes Fahrrad war rot."));
        main->runCommand(frmMain::CmdNext);
        main->runCommand(frmMain::CmdPhoto);
        const QString book = Global::BookPath;
        const auto before = contents(book);
        // Moving on from a typed answer has already written today's version copy.
        QVERIFY(before.contains(QStringLiteral("Versionen/content-%1.xml").arg(m_today.toString(Qt::ISODate))));

        const QString archive = m_homePath + QStringLiteral("/stick/Sicherung.zip");
        QDir().mkpath(QFileInfo(archive).absolutePath());
        m_paths = {archive};
        bool versionsOffered = false;
        TestSupport::whenModal([&](QWidget *w) {
            QVERIFY(qobject_cast<frmBackup *>(w));
            auto *box = w->findChild<QCheckBox *>(QStringLiteral("chkVersions"));
            versionsOffered = box->isEnabled();
            box->setChecked(true);
            w->grab().save(QDir::tempPath() + QStringLiteral("/kvendo-frmBackup.png"));
            w->findChild<QPushButton *>(QStringLiteral("btOK"))->click();
        });
        runMenuEntry(*main, 42);
        QVERIFY(versionsOffered);
        QCOMPARE(m_asked.first().kind, Dialogs::Request::SaveFile);
        // The suggested archive name combines title, "Sicherung" and today's date.
        QCOMPARE(m_asked.first().folder, m_homePath + QStringLiteral("/Documents/Oma erzählt - Anna - Sicherung %1.zip").arg(QDate::currentDate().toString(Qt::ISODate)));
        // "PK" is the ZIP signature, so a real archive was written.
        QVERIFY(read(archive).startsWith("PK"));
        QCOMPARE(messages().last().style, int(MessageIcon::Information));

        // The book folder is lost; the backup brings it back, byte for byte.
        QVERIFY(QDir(book).removeRecursively());
        m_asked.clear();
        m_paths = {archive};
        runMenuEntry(*main, 43);
        QCOMPARE(m_asked.first().kind, Dialogs::Request::OpenFile);
        // The next backup dialog starts where the last one was.
        QCOMPARE(m_asked.first().folder, QFileInfo(archive).absolutePath() + QLatin1Char('/'));
        QCOMPARE(Global::BookPath, book);
        // The restored folder, version copies included, equals the state before deletion.
        QCOMPARE(contents(book), before);
        QCOMPARE(main->windowTitle(), QStringLiteral("Oma Anna, kvendo"));
        QCOMPARE(main->CurrentIndex(), 1);
        QCOMPARE(answerOnScreen(*main), QStringLiteral("Mein erstes Fahrrad war rot."));
        QCOMPARE(Global::BookCount, 2);
    }

    void chooseBookDialogOpensABackup()
    {
        const QString first = Global::BookPath;
        QString second, error;
        // A second book of type 2 named Karl is created, and its backup is written without
        // versions.
        QVERIFY(BookCreation::CreateBookFolder(Global::BooksPath, Global::TemplatePath, 2, QStringLiteral("Karl"), second, error));
        Global::BookCount = 2;
        int files = 0;
        const QString archive = m_homePath + QStringLiteral("/karl.zip");
        QVERIFY(BookBackup::writeBackup(second, archive, false, files, error));
        auto main = openMain();
        m_paths = {archive};
        TestSupport::whenModal([](QWidget *w) {
            QVERIFY(qobject_cast<frmBookSelect *>(w));
            auto *button = w->findChild<QPushButton *>(QStringLiteral("bt2"));
            QVERIFY(button);
            QCOMPARE(button->text(), QStringLiteral("Sicherung ö&ffnen…"));
            w->grab().save(QDir::tempPath() + QStringLiteral("/kvendo-frmBookSelect-restore.png"));
            button->click();
        });
        main->runCommand(frmMain::CmdChangeBook);
        // The archive holds the folder "Opa Karl", which is taken: " - 2".
        QCOMPARE(Global::BookPath, Global::BooksPath + QStringLiteral("Opa Karl - 2/"));
        // (The test's template of this type takes no first name.)
        QCOMPARE(main->windowTitle(), QStringLiteral("Opa, kvendo"));
        QCOMPARE(Global::BookCount, 3);
        QVERIFY(QFile::exists(first + QStringLiteral("content.xml")));
    }

    void refusedArchiveChangesNothing()
    {
        auto main = openMain();
        const QString archive = m_homePath + QStringLiteral("/evil.zip");
        {
            // The archive holds a normal entry and one whose name climbs out with "..". The data
            // array is static, so the buffer that zip_source_buffer reads outlives the archive,
            // and zip_close returns 0 once it is written.
            int err = 0;
            zip_t *za = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
            QVERIFY(za);
            static const char data[] = "x";
            zip_file_add(za, "Oma/content.xml", zip_source_buffer(za, data, 1, 0), 0);
            zip_file_add(za, "Oma/../../../evil.txt", zip_source_buffer(za, data, 1, 0), 0);
            QCOMPARE(zip_close(za), 0);
        }
        const QString book = Global::BookPath;
        // The listing taken before the attempt is compared afterwards, to show nothing was added.
        const QStringList books = QDir(Global::BooksPath).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        m_paths = {archive};
        runMenuEntry(*main, 43);
        QCOMPARE(messages().size(), 1);
        QCOMPARE(messages().first().style, int(MessageIcon::Critical));
        QVERIFY2(messages().first().text.contains(QStringLiteral("hinausführt")), qPrintable(messages().first().text));
        QCOMPARE(Global::BookPath, book);
        QCOMPARE(QDir(Global::BooksPath).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), books);
        // Nothing lands outside the books folder either.
        QVERIFY(!QFile::exists(m_homePath + QStringLiteral("/Documents/evil.txt")));
        QVERIFY(main->BookIsOpen());
    }

    // Yesterday an answer was overwritten; today it comes back.
    void earlierVersionBringsBackYesterday()
    {
        // The first session runs as yesterday, so the typed answer is saved in yesterday's
        // version.
        m_today = QDate::currentDate().addDays(-1);
        {
            auto main = openMain();
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Wie es wirklich war."));
            main->runCommand(frmMain::CmdNext);
            // From here it is today: the overwrite happens and is saved on CmdNext, and closing
            // ends the session.
            m_today = QDate::currentDate();
            main->runCommand(frmMain::CmdPrevious);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Aus Versehen geloescht."));
            main->runCommand(frmMain::CmdNext);
            main->close();
        }
        auto main = openMain();
        // The reopened window moves to another question first; after the restore the current index
        // is 1 again.
        main->runCommand(frmMain::CmdNext);
        QStringList rows;
        TestSupport::whenModal([&rows](QWidget *w) {
            auto *list = w->findChild<QTreeWidget *>(QStringLiteral("lst"));
            QVERIFY(list);
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                rows << list->topLevelItem(i)->text(1) + QLatin1Char('/') + list->topLevelItem(i)->text(2);
            // Newest first: the state of this morning, before the overwrite.
            list->setCurrentItem(list->topLevelItem(0));
            w->grab().save(QDir::tempPath() + QStringLiteral("/kvendo-frmVersions.png"));
            w->findChild<QPushButton *>(QStringLiteral("btRestore"))->click();
        });
        runMenuEntry(*main, 44);
        QCOMPARE(rows, (QStringList{QStringLiteral("1/0"), QStringLiteral("0/0")}));
        QCOMPARE(main->CurrentIndex(), 1);
        QCOMPARE(answerOnScreen(*main), QStringLiteral("Wie es wirklich war."));
        QVERIFY(read(Global::BookPath + QStringLiteral("content.xml")).contains("Wie es wirklich war."));
        // The overwritten state is a version of its own now.
        const QList<BookVersions::Copy> copies = BookVersions::copies(Global::BookPath);
        // The newest copy holds the overwritten text, so the restore kept what it replaced.
        QVERIFY(read(BookVersions::folder(Global::BookPath) + copies.last().fileName).contains("Aus Versehen"));
        QVERIFY2(messages().isEmpty(), qPrintable(messages().value(0).text));
    }

    void noVersionsYet()
    {
        auto main = openMain();
        // A fresh book has no versions, so entry 44 only shows one message.
        runMenuEntry(*main, 44);
        QCOMPARE(messages().size(), 1);
        QVERIFY(messages().first().text.startsWith(QStringLiteral("Von diesem Buch gibt es noch keine früheren Fassungen.")));
    }

    void replacedAndRemovedPhotosArePutAside()
    {
        auto main = openMain();
        // Without a photo, CmdPhoto goes straight to selectImage and adds image-0NN.jpg.
        main->runCommand(frmMain::CmdPhoto); // the first photo
        cContent *entry = nullptr;
        QVERIFY(main->CurrentBook()->GetContent(1, entry));
        const QString firstPhoto = entry->Image;
        const QByteArray firstBytes = read(Global::BookPath + firstPhoto);
        // Replaced: "Foto hinzufügen", Yes to the question, a new photo.
        TestSupport::whenPopup([](QMenu *m) {
            // With a photo present, CmdPhoto shows a menu: entry 0 replaces the photo, and the
            // responder says Yes to the question that follows.
            m->setActiveAction(m->actions().value(0));
            QTest::keyClick(m, Qt::Key_Return);
        });
        main->runCommand(frmMain::CmdPhoto);
        QVERIFY(!QFile::exists(Global::BookPath + firstPhoto));
        // The replaced photo is moved into the versions folder with identical bytes, not deleted.
        QCOMPARE(read(BookVersions::folder(Global::BookPath) + firstPhoto), firstBytes);
        const QString secondPhoto = entry->Image;
        QVERIFY(secondPhoto != firstPhoto);
        // Removed: "Foto entfernen".
        TestSupport::whenPopup([](QMenu *m) {
            // Entry 1 removes the photo; the entry's Image becomes empty and the file moves to the
            // versions folder.
            m->setActiveAction(m->actions().value(1));
            QTest::keyClick(m, Qt::Key_Return);
        });
        main->runCommand(frmMain::CmdPhoto);
        QVERIFY(entry->Image.isEmpty());
        QVERIFY(!QFile::exists(Global::BookPath + secondPhoto));
        QVERIFY(QFile::exists(BookVersions::folder(Global::BookPath) + secondPhoto));
    }
};

// QTEST_MAIN supplies main() with a QApplication, which the real windows need.
QTEST_MAIN(TestKeepBook)
#include "tst_keepbook.moc"
