#pragma once

#include <QString>

#include <functional>

class QWidget;
class cBook;
class frmMain;

namespace RichText {
class RichTextDocument;
}

// The commands that keep a book safe and let it leave the computer: the
// PDF for home, the one-file backup and its restore, and the earlier
// versions. src/main.cpp hands them to the main window.
namespace BackupCommands {

// Writes the main window's status line; "" gives it back its question counter.
using StatusLine = std::function<void(const QString &text)>;

// "Als PDF speichern…" of the command menu: the answer saved, the place
// asked for, the book rendered as for an order and written there.
void SavePdf(frmMain &main);
// The same for a document already rendered (the print preview's button).
void SaveRenderedPdf(QWidget *owner, RichText::RichTextDocument &doc, const cBook &book, const StatusLine &status = {});

// "Buch sichern…": the backup dialog, the place, the archive.
void BackupBook(frmMain &main);

// "Sicherung öffnen…": the archive asked for and restored as a new book in
// the books folder; true with its folder (ending in "/"). Failures are
// shown; the caller opens the book.
bool OpenBackup(QWidget *owner, QString &folder, const StatusLine &status = {});

// "Frühere Fassung…": the list of kept versions; the chosen one restored
// and the book shown again from its first question.
void EarlierVersion(frmMain &main);

// The folder the backup dialogs start in: the last one used ("BackupFolder"
// in the settings), else the documents folder.
QString BackupFolder();

}
