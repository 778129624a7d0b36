/*
 * Writes a book folder into a ZIP archive with libzip, and restores such an archive into a new
 * book folder. writeBackup collects the folder's entries, sorts them, adds folders and then files
 * under the folder's own name, and leaves the actual writing to zip_close. restoreBackup reads
 * each entry's stat and Unix mode into Entry records and passes them to checkEntries. checkEntries
 * refuses links, devices, encrypted entries, escaping or duplicate names, oversized or overpacked
 * entries, and archives without content.xml. Restore then unpacks into a hidden temporary folder
 * inside booksPath, opens the book there to test it, and renames the folder to a free name without
 * replacing anything.
 */
#include "BookBackup.h"

#include "core/base/Dos.h"
#include "core/book/BookCreation.h"
#include "core/book/BookVersions.h"
#include "core/book/cBook.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <fcntl.h>
#include <sys/stat.h>
#include <zip.h>

namespace BookBackup {

namespace {

// The book file; its presence marks a folder, and an archive, as holding a book.
const QString bookFileName = QStringLiteral("content.xml");
// Hidden temporary folders of restores start with this; removeStaleRestores finds leftovers by it.
const QString restorePrefix = QStringLiteral(".kvendo-restore-");

// A name as a message shows it: no control characters, not endless.
QString shown(const QString &name)
{
    // Characters below 32 become U+FFFD; a name over 80 characters is cut to 77 plus "...", 80 in
    // all.
    QString s;
    for (const QChar c : name)
        s += c.unicode() < 32 ? QChar(0xFFFD) : c;
    if (s.size() > 80)
        s = s.left(77) + QStringLiteral("...");
    return QStringLiteral("„%1“").arg(s);
}

QString zipError(zip_t *za)
{
    return QString::fromLocal8Bit(zip_error_strerror(zip_get_error(za)));
}

QString zipOpenError(int code)
{
    // A zip_open error code is turned into text through a temporary zip_error_t, which is freed
    // before returning.
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&e));
    zip_error_fini(&e);
    return text;
}

// Owns an archive handle: on every early return it discards the archive, so nothing half-built is
// written; after a successful zip_close the handle is set to null so it is not discarded as well.
struct ZipCloser {
    zip_t *za = nullptr;
    ~ZipCloser()
    {
        if (za)
            zip_discard(za);
    }
};

// libzip reports 0.0 to 1.0; 0.427 becomes 42, clamped to 0..100. userData is the Progress
// registered in writeBackup.
void progressCallback(zip_t *, double done, void *userData)
{
    const auto *progress = static_cast<const Progress *>(userData);
    if (*progress)
        (*progress)(qBound(0, int(done * 100), 100));
}

// Text files are deflated, unless they would pack so well that a restore
// would take them for a bomb; photos and pictures are stored as they are
// (JPEG and PNG are packed already, and a plain bitmap of one colour packs
// far beyond MaxRatio).
zip_int32_t compressionFor(const QString &path)
{
    static const QStringList packed = {QStringLiteral("xml"), QStringLiteral("rtf"), QStringLiteral("txt"),
                                       QStringLiteral("tx"), QStringLiteral("tmp"), QStringLiteral("bak")};
    const QFileInfo info(path);
    // Only the listed suffixes can be deflated; empty files and files over 64 MiB are stored
    // without being read.
    if (!packed.contains(info.suffix().toLower()) || info.size() > 64 * 1024 * 1024 || info.size() == 0)
        return ZIP_CM_STORE;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return ZIP_CM_STORE;
    const QByteArray data = f.readAll();
    // The whole file is packed once in memory at level 6, only to measure its ratio.
    const qsizetype packedSize = qCompress(data, 6).size();
    // Integer ratio: 1000 bytes packing to 20 give 50, deflated only if 50 is below MaxRatio / 2;
    // a zero packed size stores.
    return packedSize > 0 && data.size() / packedSize < MaxRatio / 2 ? ZIP_CM_DEFLATE : ZIP_CM_STORE;
}

bool isInside(const QString &path, const QString &folder)
{
    // Both paths are made canonical, so links and ".." cannot hide the archive's true place; the
    // archive's own folder is used, so the archive need not exist yet.
    const QString f = Dos::AddBackslash(QFileInfo(folder).canonicalFilePath());
    const QString p = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath() + QLatin1Char('/');
    // An empty result or the root folder never counts as a folder anything lies inside.
    return !f.isEmpty() && f != QLatin1String("/") && p.startsWith(f);
}

// The folder the archive holds is the book's own name; it comes from
// outside, so it is cleaned as a typed name is, and a name that would hide
// the folder (a leading dot) is not taken.
QString restoredName(const QString &topFolder, const cBook &book)
{
    // After cleaning, leading dots and spaces are stripped: "..Oma" becomes "Oma". If nothing
    // remains, the name comes from the book's type and first name, or is "Buch".
    QString name = Dos::MakeFolderName(topFolder);
    while (name.startsWith(QLatin1Char('.')) || name.startsWith(QLatin1Char(' ')))
        name.remove(0, 1);
    if (!name.isEmpty())
        return name;
    const QString type = BookTypeName(book.Style());
    return type.isEmpty() ? QStringLiteral("Buch") : BookCreation::BookFolderName(type, book.FirstName());
}

// Renames a finished folder into place without ever replacing what is
// there: rename() would put an empty folder of the same name aside
// silently, so the kernel is asked not to replace anything.
bool renameNoReplace(const QString &from, const QString &to, int &err)
{
    const QByteArray a = QFile::encodeName(from);
    const QByteArray b = QFile::encodeName(to);
    // With RENAME_NOREPLACE the call fails with EEXIST instead of replacing a target that exists.
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0)
        return true;
    err = errno;
    // Only EINVAL or ENOSYS, where the file system or kernel lacks the flag, lead to the fallback;
    // other errors are returned in err.
    if (err != EINVAL && err != ENOSYS)
        return false;
    // A file system that cannot promise it: the name was free a moment ago.
    if (QFileInfo::exists(to)) {
        // Reported as EEXIST, so the caller tries the next free name.
        err = EEXIST;
        return false;
    }
    if (::rename(a.constData(), b.constData()) == 0)
        return true;
    err = errno;
    return false;
}

// Restores that broke off (the program ended half-way) leave their hidden
// folder; a day later it is certainly nobody's any more.
void removeStaleRestores(const QString &booksPath)
{
    const QDir dir(booksPath);
    const QDateTime dayAgo = QDateTime::currentDateTime().addDays(-1);
    // Only hidden folders with the restore prefix are looked at.
    for (const QString &name : dir.entryList({restorePrefix + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QFileInfo info(dir.filePath(name));
        // Links are skipped, so removeRecursively never follows one out of the books folder; only
        // folders unchanged for a day are removed.
        if (!info.isSymLink() && info.lastModified() < dayAgo)
            QDir(info.filePath()).removeRecursively();
    }
}

}

QString bookTitle(const cBook &book)
{
    const QString name = book.FirstName().trimmed();
    QString title;
    // Style 5 gives "<name> erzählt", or "Ich erzähle" without a name; other styles with a type
    // name give "<type> erzählt - <name>". A style without a type name leaves the title empty, and
    // so "Buch".
    if (book.Style() == 5)
        title = name.isEmpty() ? QStringLiteral("Ich erzähle") : name + QStringLiteral(" erzählt");
    else if (!BookTypeName(book.Style()).isEmpty())
        title = BookTypeName(book.Style()) + QStringLiteral(" erzählt") + (name.isEmpty() ? QString() : QStringLiteral(" - ") + name);
    title = Dos::MakeFolderName(title);
    return title.isEmpty() ? QStringLiteral("Buch") : title;
}

QString backupFileName(const cBook &book, const QDate &day)
{
    // The result has the form "<title> - Sicherung yyyy-MM-dd.zip".
    return bookTitle(book) + QStringLiteral(" - Sicherung ") + day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".zip");
}

bool writeBackup(const QString &bookFolder, const QString &archivePath, bool withVersions, int &files, QString &error,
                 const Progress &progress)
{
    // files counts the file entries added so far; after a failure it may hold a partial count.
    files = 0;
    // The folder is absolute and ends in a separator, so relative paths are cut off at its length.
    const QString folder = Dos::AddBackslash(QDir(bookFolder).absolutePath());
    if (!Dos::FileExists(folder + bookFileName)) {
        error = QStringLiteral("Im Ordner %1 liegt kein Buch (die Datei „content.xml“ fehlt).").arg(shown(Dos::StripBackslash(folder)));
        return false;
    }
    if (isInside(archivePath, folder)) {
        error = QStringLiteral("Die Sicherung kann nicht im Ordner des Buches selbst gespeichert werden. "
                               "Bitte wählen Sie einen anderen Ort, zum Beispiel einen USB-Stick.");
        return false;
    }
    // The folder's own name becomes the one top folder of the archive, which checkEntries
    // recognises on restore.
    const QString top = QFileInfo(Dos::StripBackslash(folder)).fileName();

    // Collected first and sorted, so that the same folder gives the same archive.
    QStringList folders, filesFound;
    // Hidden and system entries are included; subfolders are walked recursively.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    const QString versions = BookVersions::folderName();
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString relative = info.filePath().mid(folder.size());
        // The versions folder and everything below it are left out unless withVersions is set.
        if (!withVersions && (relative == versions || relative.startsWith(versions + QLatin1Char('/'))))
            continue;
        // A link could lead anywhere on the computer; the archive holds only
        // what really lies in the book folder.
        if (info.isSymLink())
            continue;
        if (info.isDir())
            folders << relative;
        else if (info.isFile())
            filesFound << relative;
    }
    // Sorting makes the entry order independent of the order the directory is listed in.
    folders.sort();
    filesFound.sort();

    int openError = 0;
    // From here on every early return discards the archive through the closer.
    ZipCloser zip;
    // libzip writes the archive under a temporary name beside the target
    // and renames it into place in zip_close; ZIP_TRUNCATE starts an empty
    // archive without reading or touching a file already there.
    zip.za = zip_open(QFile::encodeName(archivePath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &openError);
    if (!zip.za) {
        error = QStringLiteral("Die Sicherung %1 kann nicht angelegt werden: %2").arg(shown(archivePath), zipOpenError(openError));
        return false;
    }
    // Sets the message and returns false, so each failure can be written as return failed(...).
    const auto failed = [&](const QString &what) {
        error = QStringLiteral("Die Sicherung konnte nicht geschrieben werden: %1").arg(what);
        return false;
    };
    zip_int64_t topIndex = zip_dir_add(zip.za, (top + QLatin1Char('/')).toUtf8().constData(), ZIP_FL_ENC_UTF_8);
    if (topIndex < 0)
        return failed(zipError(zip.za));
    // Unix mode sits in the top 16 bits of the external attributes: folders are marked S_IFDIR
    // 0755, files S_IFREG 0644. Restore reads their kind from these bits.
    zip_file_set_external_attributes(zip.za, zip_uint64_t(topIndex), 0, ZIP_OPSYS_UNIX, zip_uint32_t(S_IFDIR | 0755) << 16);
    for (const QString &relative : std::as_const(folders)) {
        const zip_int64_t index = zip_dir_add(zip.za, (top + QLatin1Char('/') + relative + QLatin1Char('/')).toUtf8().constData(), ZIP_FL_ENC_UTF_8);
        if (index < 0)
            return failed(zipError(zip.za));
        zip_file_set_external_attributes(zip.za, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, zip_uint32_t(S_IFDIR | 0755) << 16);
    }
    for (const QString &relative : std::as_const(filesFound)) {
        const QString path = folder + relative;
        // The file is opened and read only while the archive is written.
        zip_source_t *source = zip_source_file(zip.za, QFile::encodeName(path).constData(), 0, -1);
        // A null source aborts the backup with the file's name and libzip's error.
        if (!source)
            return failed(shown(path) + QStringLiteral(", ") + zipError(zip.za));
        const zip_int64_t index = zip_file_add(zip.za, (top + QLatin1Char('/') + relative).toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // The source is freed here only because adding failed; once added, the archive owns
            // it.
            zip_source_free(source);
            return failed(shown(path) + QStringLiteral(", ") + zipError(zip.za));
        }
        // The method is chosen per file; a text file up to 64 MiB is read once more to measure it.
        zip_set_file_compression(zip.za, zip_uint64_t(index), compressionFor(path), 6);
        zip_file_set_external_attributes(zip.za, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, zip_uint32_t(S_IFREG | 0644) << 16);
        ++files;
    }
    // Registered just before zip_close, since that is where the data is read and written; progress
    // outlives the call as a reference parameter.
    if (progress)
        zip_register_progress_callback_with_state(zip.za, 0.01, progressCallback, nullptr, const_cast<Progress *>(&progress));
    // On failure the closer discards the archive and error gets libzip's message.
    if (zip_close(zip.za) != 0) {
        failed(zipError(zip.za));
        return false;
    }
    // Cleared so the closer does not discard the archive that zip_close has already written.
    zip.za = nullptr;
    return true;
}

bool checkEntries(const QList<Entry> &entries, QStringList &paths, QString &error, QString *topFolder)
{
    // The count is checked before any entry is looked at.
    if (entries.size() > MaxEntries) {
        error = QStringLiteral("Die Sicherung enthält mehr als %1 Einträge. So viele Dateien hat kein Buch; "
                               "die Datei wird nicht geöffnet.").arg(QLocale(QLocale::German).toString(MaxEntries));
        return false;
    }
    QList<QStringList> parts;
    qint64 total = 0;
    for (const Entry &e : entries) {
        if (e.kind == Entry::Link) {
            error = QStringLiteral("Die Sicherung enthält eine Verknüpfung (%1). Verknüpfungen gehören nicht zu einem Buch; "
                                   "die Datei wird nicht geöffnet.").arg(shown(e.name));
            return false;
        }
        if (e.kind == Entry::Device) {
            error = QStringLiteral("Die Sicherung enthält einen Eintrag, der keine gewöhnliche Datei ist (%1); "
                                   "die Datei wird nicht geöffnet.").arg(shown(e.name));
            return false;
        }
        if (e.encrypted) {
            error = QStringLiteral("Die Sicherung ist verschlüsselt (%1). Verschlüsselte Sicherungen kann das Programm nicht öffnen.").arg(shown(e.name));
            return false;
        }
        QString name = e.name;
        // A folder is known by its kind or a trailing slash; the slash is dropped before
        // splitting, so "Buch/bilder/" gives ["Buch", "bilder"].
        const bool isFolder = e.kind == Entry::Folder || name.endsWith(QLatin1Char('/'));
        if (name.endsWith(QLatin1Char('/')))
            name.chop(1);
        const QStringList segments = name.split(QLatin1Char('/'));
        // An entry escapes if it starts with "/", holds a backslash, starts with a drive letter
        // such as "C:", or has any ".." segment.
        const bool leaves = e.name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
            || (name.size() >= 2 && name.at(1) == QLatin1Char(':') && name.at(0).isLetter())
            || segments.contains(QStringLiteral(".."));
        if (leaves) {
            error = QStringLiteral("Die Sicherung enthält den Eintrag %1, der aus dem Ordner des Buches hinausführt. "
                                   "Die Datei wird nicht geöffnet.").arg(shown(e.name));
            return false;
        }
        const bool oddSegment = segments.contains(QStringLiteral(".")) || segments.contains(QString());
        for (const QChar c : name) {
            // Each character fails the entry when a segment is "." or empty, as in "a//b", or when
            // it is below 32 or DEL.
            if (oddSegment || c.unicode() < 32 || c == QChar(0x7F)) {
                error = QStringLiteral("Die Sicherung enthält den Eintrag %1, der kein gültiger Dateiname ist. "
                                       "Die Datei wird nicht geöffnet.").arg(shown(e.name));
                return false;
            }
        }
        // restoreBackup sets sizes beyond qint64 to -1, so they are refused here.
        if (e.size < 0 || e.compressedSize < 0) {
            error = QStringLiteral("Die Sicherung ist beschädigt: Der Eintrag %1 hat keine gültige Größe.").arg(shown(e.name));
            return false;
        }
        total += e.size;
        // The total is checked after each entry, so the refusal comes at the first entry that
        // crosses MaxUnpackedBytes.
        if (total > MaxUnpackedBytes) {
            error = QStringLiteral("Die Sicherung wäre ausgepackt größer als 4 GB. So groß ist kein Buch; die Datei wird nicht geöffnet.");
            return false;
        }
        // The ratio is compared in integers without multiplying: with a packed size of 10, 10 *
        // MaxRatio bytes pass and 10 * MaxRatio + 1 are refused. Data with no packed bytes is
        // refused too.
        if (!isFolder && e.size > 0 && (e.compressedSize == 0 || e.size / MaxRatio > e.compressedSize
                                        || (e.size / MaxRatio == e.compressedSize && e.size % MaxRatio > 0))) {
            error = QStringLiteral("Der Eintrag %1 der Sicherung ist ungewöhnlich stark gepackt (mehr als %2 : 1). "
                                   "Solche Dateien können den Rechner lahmlegen; die Datei wird nicht geöffnet.").arg(shown(e.name)).arg(MaxRatio);
            return false;
        }
        // Folders get an empty last segment as a marker, so the next pass can tell them from files
        // after the top folder is removed.
        parts << (isFolder ? segments + QStringList{QString()} : segments);
    }

    // One folder around everything (as the program writes it, and as most
    // programs pack a folder) is the book folder itself.
    bool oneTop = !parts.isEmpty();
    for (const QStringList &p : std::as_const(parts)) {
        if (p.size() < 2 || p.first() != parts.first().first()) {
            oneTop = false;
            break;
        }
    }
    paths.clear();
    QSet<QString> seen;
    bool hasBook = false;
    // paths stays parallel to entries, one per index; the top folder's own entry gives an empty
    // path, which restore skips.
    for (qsizetype i = 0; i < parts.size(); ++i) {
        QStringList p = parts.at(i);
        if (oneTop)
            p.removeFirst();
        const bool isFolder = !p.isEmpty() && p.last().isEmpty();
        if (isFolder)
            p.removeLast();
        const QString path = p.join(QLatin1Char('/'));
        if (!path.isEmpty()) {
            // Duplicates are found after the top folder is removed: the file "a/x" and the folder
            // "a/x/" both give "x" and are refused.
            if (seen.contains(path)) {
                error = QStringLiteral("Der Eintrag %1 kommt in der Sicherung mehr als einmal vor. "
                                       "Die Datei wird nicht geöffnet.").arg(shown(entries.at(i).name));
                return false;
            }
            seen.insert(path);
        }
        // content.xml counts only as a file directly in the book folder.
        hasBook = hasBook || (!isFolder && path == bookFileName);
        paths << path;
    }
    if (!hasBook) {
        error = QStringLiteral("Die Datei enthält kein Buch: Die Buchdatei „content.xml“ fehlt in der Sicherung.");
        return false;
    }
    if (topFolder)
        *topFolder = oneTop ? parts.first().first() : QString();
    return true;
}

bool restoreBackup(const QString &archivePath, const QString &booksPath, QString &folder, QString &error,
                   const Progress &progress)
{
    if (!QFileInfo(archivePath).isFile()) {
        error = QStringLiteral("Die Sicherung %1 wurde nicht gefunden.").arg(shown(archivePath));
        return false;
    }
    const auto damaged = [&](const QString &detail) {
        error = QStringLiteral("Die Datei ist keine lesbare Sicherung: Sie ist beschädigt oder keine ZIP-Datei.\r\n") + detail;
        return false;
    };
    int openError = 0;
    ZipCloser zip;
    // ZIP_CHECKCONS has libzip check the archive's consistency on opening.
    zip.za = zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &openError);
    // The consistency check refuses a name that occurs twice without saying
    // which; opened without it, the entry checks below name it.
    if (!zip.za && openError == ZIP_ER_EXISTS)
        zip.za = zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &openError);
    if (!zip.za)
        return damaged(zipOpenError(openError));
    const zip_int64_t count = zip_get_num_entries(zip.za, 0);
    if (count < 0)
        return damaged(zipError(zip.za));

    QList<Entry> entries;
    QList<zip_stat_t> stats;
    // More than the limit is refused without looking at each entry.
    const zip_int64_t looked = qMin<zip_int64_t>(count, MaxEntries + 1);
    for (zip_int64_t i = 0; i < looked; ++i) {
        zip_stat_t st;
        if (zip_stat_index(zip.za, zip_uint64_t(i), 0, &st) != 0)
            return damaged(zipError(zip.za));
        if (!(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_COMP_SIZE))
            return damaged(QStringLiteral("Ein Eintrag hat keinen Namen oder keine Größe."));
        Entry e;
        e.name = QString::fromUtf8(st.name);
        // Sizes too large for qint64 become -1, which checkEntries refuses.
        e.size = st.size > zip_uint64_t(std::numeric_limits<qint64>::max()) ? -1 : qint64(st.size);
        e.compressedSize = st.comp_size > zip_uint64_t(std::numeric_limits<qint64>::max()) ? -1 : qint64(st.comp_size);
        e.encrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(zip.za, zip_uint64_t(i), 0, &system, &attributes) != 0)
            return damaged(zipError(zip.za));
        // The Unix mode is in the top 16 bits; it is used only when the entry comes from Unix and
        // has type bits, otherwise the trailing slash decides.
        const mode_t mode = mode_t(attributes >> 16);
        if (system == ZIP_OPSYS_UNIX && (mode & S_IFMT) != 0) {
            switch (mode & S_IFMT) {
            case S_IFLNK: e.kind = Entry::Link; break;
            case S_IFDIR: e.kind = Entry::Folder; break;
            // A regular-file mode with a trailing slash is still taken as a folder.
            case S_IFREG: e.kind = e.name.endsWith(QLatin1Char('/')) ? Entry::Folder : Entry::File; break;
            default: e.kind = Entry::Device; break;
            }
        } else {
            e.kind = e.name.endsWith(QLatin1Char('/')) ? Entry::Folder : Entry::File;
        }
        entries << e;
        stats << st;
    }
    QStringList paths;
    QString topFolder;
    if (!checkEntries(entries, paths, error, &topFolder))
        return false;

    // Unpacked where the book will live, so that the finished folder only
    // needs a rename, and hidden, so that no book list shows it meanwhile.
    Dos::FolderCreate(booksPath);
    removeStaleRestores(booksPath);
    // XXXXXX becomes a unique name; the folder is removed when temp goes out of scope, so every
    // failure below leaves nothing behind.
    QTemporaryDir temp(Dos::AddBackslash(booksPath) + restorePrefix + QStringLiteral("XXXXXX"));
    if (!temp.isValid()) {
        error = QStringLiteral("Im Ordner der Bücher kann die Sicherung nicht ausgepackt werden: %1").arg(temp.errorString());
        return false;
    }
    const QString root = Dos::AddBackslash(temp.path());
    // The total of the stated sizes is the base for the percentages.
    qint64 total = 0;
    for (const Entry &e : std::as_const(entries))
        total += e.size;
    qint64 done = 0;
    // One 256 KiB buffer serves all entries, so memory does not grow with the size of the files.
    QByteArray buffer(256 * 1024, Qt::Uninitialized);
    const auto writeFailed = [&](const QString &path, const QString &reason) {
        error = QStringLiteral("Beim Auspacken konnte %1 nicht geschrieben werden: %2").arg(shown(path), reason);
        return false;
    };
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString &relative = paths.at(i);
        // An empty path is the top folder's own entry, whose folder temp already is.
        if (relative.isEmpty())
            continue;
        const QString target = root + relative;
        if (entries.at(i).kind == Entry::Folder) {
            if (!QDir().mkpath(target))
                return writeFailed(relative, QStringLiteral("Der Ordner kann nicht angelegt werden."));
            continue;
        }
        // Parent folders are made for each file, since an archive may list a file before its
        // folder or without one.
        if (!QDir().mkpath(QFileInfo(target).absolutePath()))
            return writeFailed(relative, QStringLiteral("Der Ordner kann nicht angelegt werden."));
        QFile out(target);
        // NewOnly: each name is written once, into a folder only this restore fills.
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return writeFailed(relative, out.errorString());
        // A null handle means the entry's data cannot be read; the archive is reported as damaged.
        zip_file_t *in = zip_fopen_index(zip.za, zip_uint64_t(i), 0);
        if (!in)
            return damaged(shown(entries.at(i).name) + QStringLiteral(", ") + zipError(zip.za));
        qint64 written = 0;
        for (;;) {
            const zip_int64_t n = zip_fread(in, buffer.data(), zip_uint64_t(buffer.size()));
            if (n < 0) {
                const QString reason = QString::fromLocal8Bit(zip_file_strerror(in));
                zip_fclose(in);
                return damaged(shown(entries.at(i).name) + QStringLiteral(", ") + reason);
            }
            if (n == 0)
                break;
            written += n;
            // The checks trusted the stated size; the data must keep to it.
            if (written > entries.at(i).size) {
                // Reading stops as soon as the data exceeds the stated size, so the size checks
                // keep holding.
                zip_fclose(in);
                return damaged(shown(entries.at(i).name) + QStringLiteral(" ist größer, als die Sicherung angibt."));
            }
            if (out.write(buffer.constData(), n) != n) {
                zip_fclose(in);
                return writeFailed(relative, out.errorString());
            }
            done += n;
            // done counts bytes over all entries: 30 MB of 120 MB report 25.
            if (progress && total > 0)
                progress(int(done * 100 / total));
        }
        zip_fclose(in);
        // Data that ends before the stated size also counts as damage.
        if (written != entries.at(i).size)
            return damaged(shown(entries.at(i).name) + QStringLiteral(" ist kürzer, als die Sicherung angibt."));
        // Flushed and synced before the rename, so the restored book is on disk once it appears
        // under its name.
        if (!out.flush() || ::fsync(out.handle()) != 0)
            return writeFailed(relative, out.errorString());
        // The earlier versions show when each state was written.
        if (stats.at(i).valid & ZIP_STAT_MTIME)
            out.setFileTime(QDateTime::fromSecsSinceEpoch(stats.at(i).mtime), QFileDevice::FileModificationTime);
        // The modification time is set before the file is closed.
        out.close();
    }

    // The book is opened from the temporary folder, so an unreadable book never gets a place among
    // the books.
    cBook book;
    if (!book.BookOpen(root)) {
        error = QStringLiteral("Das Buch in der Sicherung lässt sich nicht lesen.\r\n") + book.LastError();
        return false;
    }
    const QString name = restoredName(topFolder, book);
    // FreeBookFolder proposes a name; if it is taken before the rename (EEXIST or ENOTEMPTY), the
    // next attempt asks again, up to 100 times.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString place = BookCreation::FreeBookFolder(booksPath, name);
        int err = 0;
        if (renameNoReplace(temp.path(), place, err)) {
            // The folder now lives on under its new name, so temp must not remove it.
            temp.setAutoRemove(false);
            // The new book folder takes the books folder's permissions instead of those it had as
            // a temporary folder.
            QFile::setPermissions(place, QFileInfo(booksPath).permissions());
            folder = Dos::AddBackslash(place);
            return true;
        }
        if (err != EEXIST && err != ENOTEMPTY) {
            error = QStringLiteral("Der Ordner des Buches %1 konnte nicht angelegt werden: %2")
                        .arg(shown(place), QString::fromLocal8Bit(std::strerror(err)));
            return false;
        }
    }
    // Reached only when all 100 names were taken in turn.
    error = QStringLiteral("Für das Buch ist im Ordner der Bücher kein freier Name zu finden.");
    return false;
}

}
