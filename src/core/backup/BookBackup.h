#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class cBook;

// A book folder as one ZIP archive that any unzip program opens, and back.
// The archive holds one folder named like the book folder with everything
// in it; a restore also takes archives whose files lie at the top.
namespace BookBackup {

// What a restore refuses beyond.
constexpr int MaxEntries = 10000;
constexpr qint64 MaxUnpackedBytes = 4LL * 1024 * 1024 * 1024;
constexpr int MaxRatio = 200;

// Progress in percent, 0 to 100.
using Progress = std::function<void(int percent)>;

// Writes bookFolder (with "Versionen" only when withVersions) as a ZIP
// archive at archivePath. The files are streamed from disk, and the archive
// is written under a temporary name beside the target and renamed over it
// only when complete, so an earlier file there stays whole until then.
// True with files set to the number of files archived; false with error.
bool writeBackup(const QString &bookFolder, const QString &archivePath, bool withVersions, int &files,
                 QString &error, const Progress &progress = {});

// One entry of an archive as the checks see it.
struct Entry {
    enum Kind { File, Folder, Link, Device };
    QString name;  // as the archive gives it
    Kind kind = File;
    qint64 size = 0;            // unpacked
    qint64 compressedSize = 0;
    bool encrypted = false;
};

// Checks an archive's entries before anything is unpacked. True with
// paths[i] the place of entry i inside the new book folder ("" for the top
// folder's own entry); false with the German reason. Refused: more than
// MaxEntries entries, a path leaving the folder ("..", absolute, a drive,
// a backslash), links, devices, encrypted entries, more than
// MaxUnpackedBytes in all, an entry packed more than MaxRatio : 1, a name
// twice, and an archive without the book file.
// topFolder receives the name of the one folder around everything, if so.
bool checkEntries(const QList<Entry> &entries, QStringList &paths, QString &error, QString *topFolder = nullptr);

// Unpacks archivePath as a new book into booksPath: into a temporary folder
// inside booksPath first, which every failure removes again; then the book
// file is read, and the folder is renamed to the name of the folder the
// archive holds (else the name a new book of that type and first name
// gets), with " - 2" and so on when taken; never over an existing folder. True with
// folder set (ending in "/"); false with the German reason.
bool restoreBackup(const QString &archivePath, const QString &booksPath, QString &folder, QString &error,
                   const Progress &progress = {});

// The book's title for file names: "Oma erzählt - Anna" (the first name
// left out when there is none; "Anna erzählt" and "Ich erzähle" for the
// book type "Du"), cleaned for a file name.
QString bookTitle(const cBook &book);
// The suggested archive name: the title, " - Sicherung " and the day.
QString backupFileName(const cBook &book, const QDate &day);

}
