/*
 * Keeps earlier states of a book in a subfolder of the book folder: the book file copied under
 * dated names, and photos moved there instead of being deleted. keepDailyCopy makes at most one
 * dated copy a day before a save, and keepCopy adds a numbered copy whenever it is called. prune
 * trims the copies to MaxCopies and then deletes put-aside photos that no remaining copy names.
 * restore first keeps the present file as a further copy, then puts the chosen copy in its place,
 * then moves photos both ways by comparing the picture names of the two states. Every copy name
 * takes its date from today(), which setToday can replace.
 */
#include "BookVersions.h"

#include "BookFiles.h"
#include "cBook.h"
#include "core/base/Dos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>

namespace BookVersions {

namespace {

// A function-local static, so the date source exists on first use; while it holds an empty
// function, today() uses the system date.
std::function<QDate()> &todayFunction()
{
    static std::function<QDate()> f;
    return f;
}

// retireFile refuses to move this name, and restore writes the chosen copy under it.
const QString bookFileName = QStringLiteral("content.xml");

// Sets a file's modification time. Qt sets file times only on an open
// file, and opening a photo for that is needless.
void setModified(const QString &path, const QDateTime &time)
{
    // utimensat takes a native path, so the name is encoded for the local file system first.
    const QByteArray name = QFile::encodeName(path);
    const qint64 ms = time.toMSecsSinceEpoch();
    timespec times[2];
    // Milliseconds are split into seconds and nanoseconds (1500 ms gives 1 s and 500000000 ns).
    // Access time and modification time both get this value.
    times[0].tv_sec = ms / 1000;
    times[0].tv_nsec = (ms % 1000) * 1000000;
    times[1] = times[0];
    ::utimensat(AT_FDCWD, name.constData(), times, 0);
}

// A real copy, not a second name for the same file: an editor that writes
// the book file in place must not change the kept state with it. The copy
// carries the time the original was written, which the list shows.
bool copyKeepingTime(const QString &source, const QString &target, QString &error)
{
    // error receives the copy's reason from Dos::DosLastError.
    if (!Dos::FileCopyTo(source, target)) {
        error = Dos::DosLastError;
        return false;
    }
    // The target gets the source's modification time, so a copy's time is when that state of the
    // book was written, not when it was copied.
    setModified(target, QFileInfo(source).lastModified());
    return true;
}

bool sameContent(const QString &a, const QString &b)
{
    QFile fa(a), fb(b);
    // Sizes are compared before any reading. A file that cannot be opened counts as different, so
    // retireFile leaves the source where it is.
    if (fa.size() != fb.size() || !fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
        return false;
    while (!fa.atEnd()) {
        // Both files have the same size, so they reach their end together, and block by block
        // comparison settles equality.
        if (fa.read(64 * 1024) != fb.read(64 * 1024))
            return false;
    }
    return true;
}

// Moves name from one folder to the other unless the target is taken.
bool moveFile(const QString &fromFolder, const QString &toFolder, const QString &name)
{
    const QString target = toFolder + name;
    // exists() follows links and reports false for a dangling link. Testing isSymLink as well
    // treats any link at the target as a taken name.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        return false;
    return QFile::rename(fromFolder + name, target);
}

QStringList withPreviews(const QStringList &names)
{
    QStringList out;
    // Each name is followed by its preview name. A name without a file name gives an empty
    // preview, which restore skips.
    for (const QString &n : names)
        out << n << GetPreviewName(n);
    return out;
}

}

QString folderName()
{
    return QStringLiteral("Versionen");
}

QString folder(const QString &bookFolder)
{
    // The result always ends in a separator, so callers append file names to it directly.
    return Dos::AddBackslash(bookFolder) + folderName() + QLatin1Char('/');
}

QString copyName(const QDate &day, int number)
{
    const QString date = day.toString(QStringLiteral("yyyy-MM-dd"));
    // Numbers 0 and 1 both give the plain dated name. Number 3 gives the same name with "-3"
    // before ".xml".
    if (number <= 1)
        return QStringLiteral("content-%1.xml").arg(date);
    return QStringLiteral("content-%1-%2.xml").arg(date).arg(number);
}

bool parseCopyName(const QString &fileName, Copy &copy)
{
    static const QRegularExpression pattern(QStringLiteral("^content-(\\d{4})-(\\d{2})-(\\d{2})(?:-(\\d{1,4}))?\\.xml$"));
    const QRegularExpressionMatch m = pattern.match(fileName);
    if (!m.hasMatch())
        return false;
    const QDate day(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const int number = m.captured(4).isEmpty() ? 1 : m.captured(4).toInt();
    // Rejects impossible dates (month 13 gives an invalid QDate) and a written "-1" or "-0". Each
    // copy therefore parses from only one name, the one copyName produces.
    if (!day.isValid() || number < 1 || (number == 1 && !m.captured(4).isEmpty()))
        return false;
    copy.fileName = fileName;
    copy.day = day;
    copy.number = number;
    return true;
}

QList<Copy> copies(const QString &bookFolder)
{
    QList<Copy> found;
    const QDir dir(folder(bookFolder));
    // Names that do not parse as copies are skipped here; prune treats those as put-aside photos.
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden)) {
        Copy c;
        if (parseCopyName(name, c))
            found << c;
    }
    std::sort(found.begin(), found.end(), [](const Copy &a, const Copy &b) {
        // Sorting by day and then by number puts "-10" after "-9", unlike plain name order.
        return a.day != b.day ? a.day < b.day : a.number < b.number;
    });
    return found;
}

void setToday(std::function<QDate()> today)
{
    todayFunction() = std::move(today);
}

QDate today()
{
    return todayFunction() ? todayFunction()() : QDate::currentDate();
}

bool keepDailyCopy(const QString &bookFolder, QString &error)
{
    const QString source = Dos::AddBackslash(bookFolder) + bookFileName;
    // With no book file yet there is nothing to keep, and that counts as success.
    if (!Dos::FileExists(source))
        return true;
    const QString target = folder(bookFolder) + copyName(today(), 1);
    // Only the day's first copy name is looked for; copies numbered by keepCopy do not prevent it
    // from being made.
    if (QFileInfo::exists(target))
        return true;
    Dos::FolderCreate(folder(bookFolder));
    if (!copyKeepingTime(source, target, error))
        return false;
    // Pruning runs only after a new copy was made.
    prune(bookFolder);
    return true;
}

bool keepCopy(const QString &bookFolder, QString &fileName, QString &error)
{
    const QString source = Dos::AddBackslash(bookFolder) + bookFileName;
    if (!Dos::FileExists(source)) {
        error = source + QStringLiteral(", File not found");
        return false;
    }
    Dos::FolderCreate(folder(bookFolder));
    const QDate day = today();
    int number = 1;
    // Takes the first free number: with the first copy and "-2" present, number 3 is used. There
    // is no pruning here, so the count can exceed MaxCopies until the next prune.
    while (QFileInfo::exists(folder(bookFolder) + copyName(day, number)))
        ++number;
    fileName = copyName(day, number);
    return copyKeepingTime(source, folder(bookFolder) + fileName, error);
}

void prune(const QString &bookFolder)
{
    const QString versions = folder(bookFolder);
    QList<Copy> kept = copies(bookFolder);
    while (kept.size() > MaxCopies) {
        // Copies are sorted oldest first, so takeFirst always drops the oldest.
        Dos::FileDelete(versions + kept.takeFirst().fileName);
    }
    // With no copies left, put-aside photos stay, since there is no oldest day to measure them
    // against.
    if (kept.isEmpty())
        return;

    QStringList others;
    const QDir dir(versions);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden)) {
        Copy c;
        if (!parseCopyName(name, c))
            others << name;
    }
    if (others.isEmpty())
        return;

    QSet<QString> named;
    for (const Copy &c : std::as_const(kept)) {
        cBook book;
        // A copy that cannot be read might name anything: then nothing goes.
        if (!book.BookRead(versions + c.fileName))
            return;
        for (const QString &n : withPreviews(pictureNames(book)))
            named.insert(n);
    }
    // A photo put aside before the oldest remaining copy's day and named by none goes. With the
    // oldest copy on day D, an unnamed photo put aside on D-1 is deleted, while one put aside on D
    // stays.
    const QDate oldest = kept.first().day;
    for (const QString &name : std::as_const(others)) {
        if (named.contains(name))
            continue;
        if (QFileInfo(versions + name).lastModified().date() < oldest)
            Dos::FileDelete(versions + name);
    }
}

bool retireFile(const QString &bookFolder, const QString &name, QString &error)
{
    QString source;
    // Only bare names of the book folder pass BookFilePath, and the book file itself is never
    // moved away.
    if (!BookFilePath(bookFolder, name, source) || name == bookFileName) {
        error = name + QStringLiteral(", kein Dateiname im Buchordner");
        return false;
    }
    // A file that is already gone counts as retired.
    if (!Dos::FileExists(source))
        return true;
    const QString versions = folder(bookFolder);
    Dos::FolderCreate(versions);
    const QString target = versions + name;
    if (QFileInfo::exists(target)) {
        // The same file kept twice is kept once; a different one of the same
        // name stays where it is rather than take the other's place.
        if (sameContent(source, target)) {
            Dos::FileDelete(source);
            return true;
        }
        error = source + QStringLiteral(", in \"%1\" liegt schon eine andere Datei dieses Namens").arg(folderName());
        return false;
    }
    // This also fails when the target is a symbolic link, leaving the file in the book folder.
    if (!moveFile(Dos::AddBackslash(bookFolder), versions, name)) {
        error = source + QStringLiteral(", konnte nicht nach \"%1\" verschoben werden").arg(folderName());
        return false;
    }
    // The day it was put aside decides how long it stays when no copy names
    // it; it is the day the copies are dated by.
    setModified(target, QDateTime(today(), QTime::currentTime()));
    return true;
}

QStringList pictureNames(const cBook &book)
{
    QStringList names;
    // Names that are not bare file names are skipped, so they never enter prune's keep list or
    // restore's move lists.
    for (int i = 1; i <= book.ContentCount(); ++i) {
        cContent *entry = nullptr;
        if (book.GetContent(i, entry) && entry && IsBareFileName(entry->Image) && !names.contains(entry->Image))
            names << entry->Image;
    }
    if (IsBareFileName(book.CoverImage()) && !names.contains(book.CoverImage()))
        names << book.CoverImage();
    return names;
}

Summary describe(const QString &bookFolder, const Copy &copy)
{
    Summary s;
    const QString path = folder(bookFolder) + copy.fileName;
    // Read before parsing the copy, so saved is set even when the copy cannot be read.
    s.saved = QFileInfo(path).lastModified();
    cBook book;
    if (!book.BookRead(path)) {
        s.error = book.LastError();
        return s;
    }
    s.readable = true;
    for (int i = 1; i <= book.ContentCount(); ++i) {
        cContent *entry = nullptr;
        if (book.GetContent(i, entry) && entry && !entry->Answer.isEmpty())
            ++s.answered;
    }
    s.photos = int(pictureNames(book).size());
    return s;
}

bool restore(const QString &bookFolder, const QString &copyFileName, QString &error, QString &warning)
{
    const QString book = Dos::AddBackslash(bookFolder);
    const QString versions = folder(bookFolder);
    Copy copy;
    cBook chosen;
    // Parsing first means only a file named like a copy can be put back as the book file.
    if (!parseCopyName(copyFileName, copy) || !chosen.BookRead(versions + copyFileName)) {
        error = QStringLiteral("Diese frühere Fassung lässt sich nicht lesen.");
        if (!chosen.LastError().isEmpty())
            error += QStringLiteral("\r\n") + chosen.LastError();
        return false;
    }
    // What the present book file names; a file that cannot be read names nothing.
    cBook present;
    // Only a return value of 1 counts as read. An unread present file names no photos, so none are
    // retired below.
    const bool presentRead = present.BookRead(book + bookFileName) == 1;

    // The present state is never given up: without its copy nothing changes.
    if (Dos::FileExists(book + bookFileName)) {
        QString kept, keepError;
        if (!keepCopy(bookFolder, kept, keepError)) {
            error = QStringLiteral("Der jetzige Stand des Buches konnte nicht aufbewahrt werden.\r\n") + keepError;
            return false;
        }
    }
    const QString temp = book + QStringLiteral("content.tmp");
    // The chosen copy is first duplicated into a temporary file in the book folder, and that file
    // replaces the book file. The copy itself stays in the versions folder.
    if (!Dos::FileCopyTo(versions + copyFileName, temp) || !Dos::FileReplace(book + bookFileName, temp, false)) {
        error = QStringLiteral("Die frühere Fassung konnte nicht an ihren Platz gebracht werden.\r\n") + Dos::DosLastError;
        Dos::FileDelete(temp);
        return false;
    }

    QStringList notMoved;
    const QStringList wanted = withPreviews(pictureNames(chosen));
    for (const QString &name : wanted) {
        // Skips empty preview names, pictures already in the book folder and pictures the versions
        // folder does not hold.
        if (name.isEmpty() || Dos::FileExists(book + name) || !Dos::FileExists(versions + name))
            continue;
        if (!moveFile(versions, book, name))
            notMoved << name;
    }
    if (presentRead) {
        // Photos only the present state names are moved aside, not deleted. A failure is reported
        // in the warning instead of undoing the restore.
        for (const QString &name : withPreviews(pictureNames(present))) {
            QString retireError;
            if (!name.isEmpty() && !wanted.contains(name) && !retireFile(bookFolder, name, retireError))
                notMoved << name;
        }
    }
    // Runs after the extra copy and the photo moves, so the limit and the photo rule see the final
    // state.
    prune(bookFolder);
    if (!notMoved.isEmpty())
        warning = QStringLiteral("Diese Fotos konnten nicht verschoben werden: ") + notMoved.join(QStringLiteral(", "));
    return true;
}

}
