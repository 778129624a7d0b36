/*
 * Registers "restore", which scans its arguments for one archive path and an optional --books
 * folder, calls BookBackup::restoreBackup and prints the new book folder. The books folder
 * defaults to Global::BooksPath; paths given on the command line are made absolute against the
 * current folder.
 */
#include "ToolCommand.h"

#include "core/backup/BookBackup.h"
#include "core/base/Dos.h"
#include "core/base/Globals.h"

#include <QDir>

// The headless form of "Sicherung öffnen…": an archive becomes a new book folder.
static ToolRegistration reg{ToolCommand{
    QStringLiteral("restore"),
    QStringLiteral("restore ARCHIVE [--books FOLDER]"),
    [](const QStringList &args, QTextStream &out, QTextStream &err) {
        QString archive;
        QString books = Global::BooksPath;
        for (int i = 0; i < args.size(); ++i) {
            // --books needs a value; as the last argument it falls to the else branch.
            if (args.at(i) == QLatin1String("--books") && i + 1 < args.size()) {
                books = QDir::current().absoluteFilePath(args.at(++i));
            } else if (archive.isEmpty() && !args.at(i).startsWith(QLatin1String("--"))) {
                archive = QDir::current().absoluteFilePath(args.at(i));
            } else {
                // A second archive, an unknown option or a dangling --books clears the archive and
                // stops the scan, so the emptiness test below turns every malformed command line
                // into the usage message.
                archive.clear();
                break;
            }
        }
        if (archive.isEmpty()) {
            err << "usage: kvendo-tool restore ARCHIVE [--books FOLDER]\n";
            return 1;
        }
        QString folder, error;
        // restoreBackup sets folder to the new book folder, or error to the reason when it returns
        // false.
        if (!BookBackup::restoreBackup(archive, books, folder, error)) {
            err << error << '\n';
            return 1;
        }
        // StripBackslash drops the trailing separator before the path is printed.
        out << "folder: " << Dos::StripBackslash(folder) << '\n';
        return 0;
    },
    QStringLiteral("Restore a book from a ZIP archive as a new book folder"),
    QStringLiteral(
        "Unpacks ARCHIVE (as written by \"backup\" or by the program's \"Buch sichern\") as a new book folder in the "
        "user's books folder, or in FOLDER with --books. The archive is checked before anything is kept: entries "
        "whose path leaves the folder (\"..\", absolute, a drive, a backslash), links, devices, encrypted entries, "
        "more than 10,000 entries, more than 4 GB unpacked, an entry packed more than 200:1, names that occur "
        "twice and a missing or unreadable book file are refused. The files are unpacked into a hidden temporary "
        "folder inside the books folder, which is removed on every failure; the finished folder is renamed to the "
        "book's usual name (\" - 2\" and so on when taken), never over an existing folder.\n"
        "Prints \"folder: PATH\", the new book folder. Exit code 0 on success; 1 with the reason in German on "
        "standard error.")}};
