/*
 * Registers the "backup" sub-command, which turns its two path arguments into absolute paths,
 * hands them to BookBackup::writeBackup and reports the archive written and its file count. The
 * registration object is built during static initialisation, and the lambda runs only when the
 * command is chosen.
 */
#include "ToolCommand.h"

#include "core/backup/BookBackup.h"

#include <QDir>

// The headless form of "Buch sichern…": a book folder as one ZIP archive.
static ToolRegistration reg{ToolCommand{
    QStringLiteral("backup"),
    QStringLiteral("backup BOOKFOLDER OUT.zip [--with-versions]"),
    [](const QStringList &args, QTextStream &out, QTextStream &err) {
        QStringList rest = args;
        // removeAll strips every occurrence of the flag wherever it stands, so it may come before,
        // between or after the paths, and giving it twice still counts once.
        const bool withVersions = rest.removeAll(QStringLiteral("--with-versions")) > 0;
        // With the flag gone exactly the folder and the archive must remain; a misspelt option
        // stays in rest and makes the count wrong.
        if (rest.size() != 2) {
            err << "usage: kvendo-tool backup BOOKFOLDER OUT.zip [--with-versions]\n";
            return 1;
        }
        const QDir start = QDir::current();
        // A relative argument is resolved against the current folder, and absolutePath then yields
        // a full path without redundant "." or ".." parts.
        const QString folder = QDir(start.absoluteFilePath(rest.at(0))).absolutePath();
        const QString archive = start.absoluteFilePath(rest.at(1));
        // writeBackup sets files to the number of files archived and error to the reason when it
        // returns false; files starts at zero so it is defined either way.
        int files = 0;
        QString error;
        if (!BookBackup::writeBackup(folder, archive, withVersions, files, error)) {
            err << error << '\n';
            return 1;
        }
        out << "archive: " << archive << '\n';
        out << "files: " << files << '\n';
        return 0;
    },
    QStringLiteral("Back up a book folder as one ZIP archive"),
    QStringLiteral(
        "Writes the book folder BOOKFOLDER (book file, photos and previews, cover, layout files) as one ZIP archive "
        "OUT.zip that any unzip program opens, inside a folder named like the book folder. The files are streamed "
        "from disk, and the archive is written under a temporary name beside OUT.zip and renamed over it only when "
        "complete. The earlier versions in the book's \"Versionen\" folder are left out unless --with-versions is "
        "given; links in the book folder are never followed.\n"
        "Prints \"archive: PATH\" (the archive written) and \"files: N\" (the number of files in it). "
        "Exit code 0 on success; 1 with the reason in German on standard error.")}};
