/*
 * Menu commands that export the open book as PDF, write and open zip backups, and bring back an
 * earlier version. Where the saved book is what gets used, the answer on screen is saved first and
 * the command stops if that fails. During the work the hourglass and a status text are shown, and
 * both are cleared before the result appears in a message box. The folder of the last backup file
 * chosen is kept in a setting and offered again next time.
 */
#include "BackupCommands.h"

#include "core/backup/BookBackup.h"
#include "core/base/Dos.h"
#include "core/base/Globals.h"
#include "core/base/IniFile.h"
#include "core/base/StrRes.h"
#include "core/book/BookVersions.h"
#include "core/book/cBook.h"
#include "core/render/RenderedBook.h"
#include "frmBackup.h"
#include "frmVersions.h"
#include "gui/base/GuiUtilities.h"
#include "gui/base/MessageBox.h"
#include "gui/base/WindowPlacement.h"
#include "gui/controls/ctlButtonBar.h"
#include "gui/shell/frmMain.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

namespace BackupCommands {

namespace {

const QString backupFolderKey = QStringLiteral("BackupFolder");

// The lambda holds main by reference, so the returned StatusLine must not outlive it. Empty text
// restores the normal status line, and other text goes to the button bar when there is one.
StatusLine statusOf(frmMain &main)
{
    return [&main](const QString &text) {
        if (text.isEmpty())
            main.UpdateStatus();
        else if (main.ButtonBar())
            main.ButtonBar()->StatusBar(text);
    };
}

// The StatusLine may be empty, in which case nothing is shown.
void show(const StatusLine &status, const QString &text)
{
    if (status)
        status(text);
}

QString documentsFolder()
{
    // When the documents folder is unknown, the home folder is used, with a trailing "/" so that
    // callers can append a file name directly.
    const QString documents = Dos::SpecialFolder(5);
    return documents.isEmpty() ? QDir::homePath() + QLatin1Char('/') : documents;
}

// Asks where the PDF goes: the book's title in the documents folder.
QString askPdfPath(QWidget *owner, const cBook &book)
{
    return Dialogs::GetSaveFileName(owner, QStringLiteral("Als PDF speichern"),
                                    documentsFolder() + BookBackup::bookTitle(book) + QStringLiteral(".pdf"),
                                    QStringLiteral("PDF-Dateien (*.pdf)"), QStringLiteral("pdf"));
}

// A failure uses message 123 with the exporter's error as the detail.
void reportPdf(QWidget *owner, bool written, const QString &path, const QString &error)
{
    if (written)
        ShowMessage(QStringLiteral("Das Buch ist als PDF-Datei gespeichert:\r\n") + QDir::toNativeSeparators(path),
                    {MessageIcon::Information}, QString(), owner);
    else
        ShowMessage(MessageWithDetail(123, error), {MessageIcon::Critical}, QString(), owner);
}

}

QString BackupFolder()
{
    // A stored folder is used only while it still exists as a directory. Otherwise the documents
    // folder is offered.
    const QString stored = ReadSetting(backupFolderKey);
    if (!stored.isEmpty() && QFileInfo(stored).isDir())
        return Dos::AddBackslash(stored);
    return documentsFolder();
}

void SavePdf(frmMain &main)
{
    // The command does nothing when no book is open.
    cBook *book = main.CurrentBook();
    if (!book || !main.BookIsOpen())
        return;
    // A failed save has shown its message; the PDF still holds the answer,
    // which is in the book in memory.
    main.SaveAnswer(false);
    const QString path = askPdfPath(&main, *book);
    if (path.isEmpty())
        return;
    const StatusLine status = statusOf(main);
    SetHourglass(true);
    QString error;
    // The book is first rendered as for an order. If that fails, message 132 is shown and no file
    // is written.
    const std::unique_ptr<BookPdfExport> rendered = RenderBookForOrder(*book, error, status);
    if (!rendered) {
        SetHourglass(false);
        // The status line is restored before the message box, so it never keeps showing a finished
        // step.
        show(status, QString());
        ShowMessage(MessageWithDetail(132, error), {MessageIcon::Critical}, QString(), &main);
        return;
    }
    show(status, QStringLiteral("Die PDF-Datei wird gespeichert …"));
    const bool written = rendered->exportPdf(path, {}, error);
    SetHourglass(false);
    show(status, QString());
    reportPdf(&main, written, path, error);
}

// This works from a document the caller has already rendered, so it neither saves the answer nor
// renders again.
void SaveRenderedPdf(QWidget *owner, RichText::RichTextDocument &doc, const cBook &book, const StatusLine &status)
{
    const QString path = askPdfPath(owner, book);
    if (path.isEmpty())
        return;
    SetHourglass(true);
    show(status, QStringLiteral("Die PDF-Datei wird gespeichert …"));
    QString error;
    const bool written = WriteBookPdf(doc, path, error);
    SetHourglass(false);
    show(status, QString());
    reportPdf(owner, written, path, error);
}

void BackupBook(frmMain &main)
{
    cBook *book = main.CurrentBook();
    if (!book || !main.BookIsOpen())
        return;
    // The archive takes the book file from the disk: the answer on screen
    // must be there first.
    if (!main.SaveAnswer(false))
        return;
    const QString folder = Global::BookPath;
    bool withVersions = false;
    {
        // The dialog is given the number of earlier versions. The inner block destroys it before
        // the file dialog opens.
        frmBackup dialog(int(BookVersions::copies(folder).size()), &main);
        dialog.adjustSize();
        CenterWindow(&dialog, &main);
        if (dialog.exec() != QDialog::Accepted)
            return;
        withVersions = dialog.withVersions();
    }
    // The suggested name comes from the book and today's date, in the remembered backup folder.
    const QString path = Dialogs::GetSaveFileName(&main, QStringLiteral("Buch sichern"),
                                                  BackupFolder() + BookBackup::backupFileName(*book, QDate::currentDate()),
                                                  QStringLiteral("Sicherungen (*.zip)"), QStringLiteral("zip"));
    if (path.isEmpty())
        return;
    // The chosen folder is remembered before writing, even if the backup then fails.
    WriteSetting(backupFolderKey, QFileInfo(path).absolutePath());
    const StatusLine status = statusOf(main);
    SetHourglass(true);
    show(status, QStringLiteral("Das Buch wird gesichert …"));
    int files = 0;
    QString error;
    // The progress callback rewrites the status line with the percentage done.
    const bool written = BookBackup::writeBackup(folder, path, withVersions, files, error, [&status](int percent) {
        show(status, QStringLiteral("Das Buch wird gesichert (%1 %) …").arg(percent));
    });
    SetHourglass(false);
    show(status, QString());
    if (written)
        ShowMessage(QStringLiteral("Das Buch ist gesichert in der Datei:\r\n") + QDir::toNativeSeparators(path),
                    {MessageIcon::Information}, QString(), &main);
    else
        ShowMessage(error, {MessageIcon::Critical}, QString(), &main);
}

bool OpenBackup(QWidget *owner, QString &folder, const StatusLine &status)
{
    // Both zip files and any other file may be chosen, and the choice of folder is remembered even
    // when the restore fails.
    const QString path = Dialogs::GetOpenFileName(owner, QStringLiteral("Sicherung öffnen"), BackupFolder(),
                                                  QStringLiteral("Sicherungen (*.zip);;Alle Dateien (*)"));
    if (path.isEmpty())
        return false;
    WriteSetting(backupFolderKey, QFileInfo(path).absolutePath());
    SetHourglass(true);
    show(status, QStringLiteral("Die Sicherung wird geöffnet …"));
    QString error;
    // The backup is restored into Global::BooksPath. folder is passed on to restoreBackup, and the
    // caller gets it back on success.
    const bool restored = BookBackup::restoreBackup(path, Global::BooksPath, folder, error, [&status](int percent) {
        show(status, QStringLiteral("Die Sicherung wird geöffnet (%1 %) …").arg(percent));
    });
    SetHourglass(false);
    show(status, QString());
    if (!restored) {
        ShowMessage(error, {MessageIcon::Critical}, QString(), owner);
        return false;
    }
    return true;
}

void EarlierVersion(frmMain &main)
{
    const QString folder = Global::BookPath;
    // Without a current book folder there are no versions to offer.
    if (folder.isEmpty())
        return;
    // The answer on screen goes into the present state, which is kept as a
    // version before anything is replaced; unsaved, it would be lost.
    if (main.BookIsOpen() && !main.SaveAnswer(false))
        return;
    // When there are no earlier versions yet, an explanation is shown instead of an empty dialog.
    if (BookVersions::copies(folder).isEmpty()) {
        ShowMessage(QStringLiteral("Von diesem Buch gibt es noch keine früheren Fassungen. "
                                   "Sie entstehen von selbst: Jeden Tag wird beim ersten Speichern festgehalten, "
                                   "wie das Buch bis dahin aussah."),
                    {MessageIcon::Information}, QString(), &main);
        return;
    }
    QString chosen;
    {
        // The hourglass covers building the dialog for the book folder and is turned off before
        // the dialog waits for the user.
        SetHourglass(true);
        frmVersions dialog(folder, &main);
        SetHourglass(false);
        CenterWindow(&dialog, &main);
        if (dialog.exec() != QDialog::Accepted)
            return;
        chosen = dialog.chosen();
    }
    // Accepting the dialog without a choice changes nothing.
    if (chosen.isEmpty())
        return;
    SetHourglass(true);
    QString error, warning;
    const bool restored = BookVersions::restore(folder, chosen, error, warning);
    SetHourglass(false);
    if (!restored) {
        ShowMessage(error, {MessageIcon::Critical}, QString(), &main);
        return;
    }
    // The book is reloaded from disk so that the restored version is what the window shows. Any
    // warning appears only after the reload.
    main.LoadBook(false);
    if (!warning.isEmpty())
        ShowMessage(QStringLiteral("Die frühere Fassung ist wiederhergestellt. ") + warning, {MessageIcon::Exclamation},
                    QString(), &main);
}

}
