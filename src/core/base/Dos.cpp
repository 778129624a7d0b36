#include "Dos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Dos {

QString DosLastError;

namespace {

void setError(const QString &path, const QString &reason)
{
    DosLastError = path + QStringLiteral(", ") + reason;
}

QString errnoText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

// fsync on a folder makes a rename inside it durable; Qt offers no call for it.
void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

QString folderOf(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

}

QString AddBackslash(const QString &path)
{
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')))
        return path;
    return path + QLatin1Char('/');
}

QString StripBackslash(const QString &path)
{
    return path.endsWith(QLatin1Char('/')) ? path.chopped(1) : path;
}

void SplitPath(const QString &path, QString &folder, QString &fileName, QString &baseName, QString &extension)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0) {
        fileName = path.mid(slash + 1);
        // "/" is this platform's drive root: a file directly in it keeps it as its folder.
        folder = slash == 0 ? QStringLiteral("/") : AddBackslash(path.left(slash));
    } else {
        fileName = path;
    }
    if (fileName.isEmpty())
        return;
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) {
        baseName = fileName;
    } else {
        baseName = fileName.left(dot);
        extension = fileName.mid(dot + 1);
    }
}

QString ChangeExtension(const QString &fileName, const QString &extension)
{
    if (fileName.isEmpty())
        return QString();
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return fileName + QLatin1Char('.') + extension;
    return fileName.left(dot + 1) + extension;
}

QString SplitFirst(QString &text, QChar delimiter)
{
    const qsizetype at = text.indexOf(delimiter);
    if (at < 0) {
        const QString all = text;
        text.clear();
        return all;
    }
    const QString head = text.left(at + 1);
    text = text.mid(at + 1);
    return head;
}

QString MakeFolderName(const QString &text)
{
    QString s = text.trimmed().left(200);
    static const QString forbidden = QStringLiteral("\\/:*?<>|,\"");
    for (QChar &c : s) {
        if (c.unicode() < 32 || forbidden.contains(c))
            c = QLatin1Char(' ');
    }
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        out.append(s.at(i));
        if (s.at(i) == QLatin1Char(' ') && i + 1 < s.size() && s.at(i + 1) == QLatin1Char(' '))
            ++i; // a pair collapses to one blank; the scan goes on after the pair
    }
    return out.trimmed();
}

bool FileExists(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

bool FolderExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool FileDelete(const QString &path)
{
    if (path.isEmpty())
        return true;
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    if (info.isDir())
        return false;
    QFile::remove(path);
    const QFileInfo after(path);
    return !after.exists() && !after.isSymLink();
}

int FileReadText(const QString &path, QByteArray &text, qint64 maxBytes)
{
    if (!FileExists(path)) {
        setError(path, QStringLiteral("File not found"));
        return 0;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(path, file.errorString());
        return 0;
    }
    const qint64 size = file.size();
    if (size > maxBytes) {
        setError(path, QStringLiteral("Datei zu groß (%1 Bytes)").arg(size));
        return 0;
    }
    QByteArray data(size, Qt::Uninitialized);
    const qint64 got = file.read(data.data(), size);
    if (got < 0) {
        setError(path, file.errorString());
        return 0;
    }
    data.truncate(got);
    text = std::move(data);
    return 1;
}

int FileWriteText(const QString &path, const QByteArray &text, bool sync)
{
    FileDelete(path);
    QFile file(path);
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    ok = ok && file.write(text) == text.size();
    ok = ok && file.flush();
    if (ok && sync && ::fsync(file.handle()) != 0) {
        setError(path, errnoText(errno));
        file.close();
        FileDelete(path);
        return 0;
    }
    if (!ok) {
        setError(path, file.errorString());
        file.close();
        FileDelete(path);
        return 0;
    }
    file.close();
    return 1;
}

int FileCopyTo(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        setError(source, FileExists(source) ? in.errorString() : QStringLiteral("File not found"));
        return 0;
    }
    // QSaveFile replaces the target only once the copy is complete, so a
    // failed copy never leaves a truncated target behind.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        setError(source, out.errorString());
        return 0;
    }
    char buffer[64 * 1024];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0) {
            setError(source, in.errorString());
            out.cancelWriting();
            return 0;
        }
        if (n == 0)
            break;
        if (out.write(buffer, n) != n) {
            setError(source, out.errorString());
            out.cancelWriting();
            return 0;
        }
    }
    if (!out.commit()) {
        setError(source, out.errorString());
        return 0;
    }
    return 1;
}

int FileReplace(const QString &target, const QString &newFile, bool keepBackup)
{
    // The target is never moved away: the backup is a second name for the old
    // file (or a copy where the file system has no hard links), and the new
    // file takes the target's name in one atomic rename. So at every instant
    // the target holds either the complete old or the complete new content.
    const QString backup = ChangeExtension(target, QStringLiteral("bak"));
    const QByteArray targetName = QFile::encodeName(target);
    const QByteArray backupName = QFile::encodeName(backup);
    const bool hadTarget = FileExists(target);
    if (hadTarget) {
        FileDelete(backup);
        if (::link(targetName.constData(), backupName.constData()) != 0) {
            const int linkErr = errno;
            if (FileCopyTo(target, backup) == 0) {
                setError(target, errnoText(linkErr));
                return 0;
            }
        }
    }
    if (::rename(QFile::encodeName(newFile).constData(), targetName.constData()) != 0) {
        const int err = errno;
        if (hadTarget)
            FileDelete(backup);
        setError(newFile, errnoText(err));
        return 0;
    }
    syncFolder(folderOf(target));
    // Without an old file there is nothing to back up, and a backup left
    // from some earlier file would pass for the previous version.
    if (!hadTarget || !keepBackup)
        FileDelete(backup);
    return 1;
}

void FolderCreate(const QString &path)
{
    if (!path.isEmpty())
        QDir().mkpath(path);
}

int FolderCopyFiles(const QString &source, const QString &target, const QString &pattern)
{
    FolderCreate(target);
    // Windows' "*.*" also matches names without a dot.
    const QString filter = pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern;
    const QDir dir(source);
    const QStringList entries = dir.entryList({filter}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : entries) {
        if (QFileInfo(AddBackslash(source) + name).isDir())
            continue; // the copy is not recursive
        FileCopyTo(AddBackslash(source) + name, AddBackslash(target) + name);
    }
    return int(entries.size());
}

int FolderList(const QString &folder, QStringList &names)
{
    const QDir dir(AddBackslash(folder));
    const QStringList found = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::LocaleAware);
    if (found.isEmpty())
        return 0;
    names = found;
    return int(found.size());
}

QString SpecialFolder(int id)
{
    if (id != 5)
        return QString();
    return AddBackslash(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

}
