#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The program's file-system and path helpers. Functions that report errors
// leave the failure in DosLastError ("path, reason"); a success leaves it as
// it was, so callers copy it right after the failing call. Folder paths that
// these functions return end in "/" unless empty.
namespace Dos {

extern QString DosLastError;

QString AddBackslash(const QString &path);
QString StripBackslash(const QString &path);
void SplitPath(const QString &path, QString &folder, QString &fileName, QString &baseName, QString &extension);
QString ChangeExtension(const QString &fileName, const QString &extension);
QString SplitFirst(QString &text, QChar delimiter);
QString MakeFolderName(const QString &text);

bool FileExists(const QString &path);
bool FolderExists(const QString &path);
bool FileDelete(const QString &path);

// Reads the whole file as bytes. Files larger than maxBytes fail, so a
// broken or hostile file cannot exhaust memory.
int FileReadText(const QString &path, QByteArray &text, qint64 maxBytes = 512 * 1024 * 1024);
// Writes the bytes as the whole new content of path. With sync the data is
// forced to disk before the function returns.
int FileWriteText(const QString &path, const QByteArray &text, bool sync = false);
int FileCopyTo(const QString &source, const QString &target);
int FileReplace(const QString &target, const QString &newFile, bool keepBackup);

void FolderCreate(const QString &path);
int FolderCopyFiles(const QString &source, const QString &target, const QString &pattern);
int FolderList(const QString &folder, QStringList &names);

// Shell folder id 5 is the user's documents folder; other ids give "".
QString SpecialFolder(int id);

}
