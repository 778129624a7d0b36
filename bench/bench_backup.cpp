// Backs up and restores the reference book (110 questions with long answers,
// 60 photos of 1600 x 1200 pixels with their previews, the layout files of
// a book type) the way "Buch sichern" and "Sicherung öffnen" do, and the
// same folder with `zip -r` and `unzip`, each run as its own process under
// /usr/bin/time: best wall-clock time of three runs, and the peak resident
// memory. The archive is streamed, so the peak must not grow with the book:
// with EXTRA_MB a file of that many megabytes (random, as photos are) is
// added to the book to show it.
//
//   bench_backup [EXTRA_MB]   (default 0)

#include "core/base/Dos.h"
#include "core/book/TextCoder.h"

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int Questions = 110;
constexpr int Photos = 60;

// The answer cycles through the four sentences starting at an offset set by the question, so
// neighbouring answers differ; question 5 begins with sentence 1 (5 % 4), then 2, 3, 0 and so on,
// forty sentences in all.
QString answerText(int question)
{
    // The first four sentences of the reference book, forty times.
    QString text;
    for (int s = 0; s < 40; ++s)
        text += BenchSupport::memoirSentence((question + s) % 4);
    return text;
}

// The folder must end with a separator, because every file name is appended to it directly; false
// comes back if the layout, a photo, content.xml or the extra file cannot be written.
bool makeBook(const QString &folder, const QString &layout, qint64 extraMb)
{
    QDir().mkpath(folder);
    // A result of zero stops the build, so a book is never made without its layout files.
    if (Dos::FolderCopyFiles(layout, folder, QStringLiteral("*.*")) == 0)
        return false;
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n<book>\r\n  <style>1</style>\r\n  <name>Anna</name>\r\n"
                                 "  <coverimage></coverimage>\r\n  <covername></covername>\r\n  <content>\r\n");
    for (int i = 0; i < Questions; ++i) {
        QString image;
        // The two quotients differ only when question i crosses a multiple of 110 / 60, which
        // happens exactly 60 times over the 110 questions: question 0 gives 0 and 0 (no photo),
        // question 1 gives 0 and 1 (image-002.jpg).
        if (i * Photos / Questions != (i + 1) * Photos / Questions) {
            image = QStringLiteral("image-%1.jpg").arg(i + 1, 3, 10, QLatin1Char('0'));
            if (!BenchSupport::writePhoto(folder + image, i))
                return false;
            // 100 x 75 keeps the 4:3 shape of a 1600 x 1200 photo; the preview sits next to it as
            // image-NNN-preview.jpg.
            const QImage preview = QImage(folder + image).scaled(100, 75);
            preview.save(folder + QStringLiteral("image-%1-preview.jpg").arg(i + 1, 3, 10, QLatin1Char('0')), "JPEG");
        }
        // A question without a photo gets an empty image element.
        xml += QStringLiteral("    <question>\r\n      <style>1</style>\r\n      <title>Frage %1</title>\r\n      <answer>%2</answer>\r\n"
                              "      <image>%3</image>\r\n    </question>\r\n")
                   .arg(i + 1)
                   .arg(TextCoder::Encode(answerText(i)))
                   .arg(image);
    }
    xml += QStringLiteral("  </content>\r\n</book>\r\n");
    QFile f(folder + QStringLiteral("content.xml"));
    if (!f.open(QIODevice::WriteOnly) || f.write(xml.toUtf8()) <= 0)
        return false;
    // The extra file is named like a photo, and its random bytes leave a compressor nothing to
    // gain. It is written one megabyte at a time, so the benchmark's own memory stays small: with
    // EXTRA_MB 500 it makes 500 writes of 1048576 bytes, each refilled with 262144 random 32-bit
    // values.
    if (extraMb > 0) {
        QFile big(folder + QStringLiteral("image-999.jpg"));
        if (!big.open(QIODevice::WriteOnly))
            return false;
        QByteArray chunk(1024 * 1024, Qt::Uninitialized);
        for (qint64 i = 0; i < extraMb; ++i) {
            QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(chunk.data()), chunk.size() / 4);
            big.write(chunk);
        }
    }
    return true;
}

// Walks subfolders too; main divides the sum by 1e6 and prints it as MB.
qint64 folderBytes(const QString &folder)
{
    qint64 n = 0;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        n += it.fileInfo().size();
    }
    return n;
}

// seconds starts huge, so the first parsed time always replaces it through qMin; peakKb keeps the
// largest of the runs.
struct Run {
    double seconds = 1e9;
    long peakKb = 0;
    bool ok = true;
};

// Runs the command three times under /usr/bin/time; before each run, clean
// removes what the last one made.
Run measure(const QString &program, const QStringList &args, const QString &workDir, const std::function<void()> &clean)
{
    Run best;
    for (int i = 0; i < 3; ++i) {
        clean();
        QProcess p;
        p.setWorkingDirectory(workDir);
        // GNU time writes "TIME", the elapsed seconds (%e) and the maximum resident size in KB
        // (%M) to stderr, after anything the program itself printed there.
        p.start(QStringLiteral("/usr/bin/time"), QStringList{QStringLiteral("-f"), QStringLiteral("TIME %e %M"), program} + args);
        // The wait is 600000 ms, ten minutes; a timeout or a nonzero exit code ends all runs at
        // once with ok false.
        if (!p.waitForFinished(600000) || p.exitCode() != 0) {
            std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), p.readAllStandardError().constData());
            best.ok = false;
            return best;
        }
        // Only the last stderr line is read, because the command's own messages come before it.
        // "TIME 1.23 45678" gives 1.23 s and 45678 KB; a line of any other shape leaves that run
        // out of the figures.
        const QList<QByteArray> lines = p.readAllStandardError().trimmed().split('\n');
        const QList<QByteArray> f = lines.last().split(' ');
        if (f.size() == 3 && f[0] == "TIME") {
            best.seconds = qMin(best.seconds, f[1].toDouble());
            best.peakKb = qMax(best.peakKb, f[2].toLong());
        }
    }
    return best;
}

void report(const char *what, const Run &r)
{
    // Kilobytes divided by 1024: 45678 KB prints as 44.6 MB.
    std::printf("%-34s %7.2f s   peak %6.1f MB\n", what, r.seconds, r.peakKb / 1024.0);
}

}

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    // An argument that is not a number parses as 0, so no extra file is added.
    const qint64 extraMb = argc > 1 ? QByteArray(argv[1]).toLongLong() : 0;
    const QString bin = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/");
    const QString layout = bin + QStringLiteral("Template/Oma/");
    if (!QFileInfo::exists(bin + QStringLiteral("kvendo-tool")) || !QFileInfo::exists(layout + QStringLiteral("template.rtf"))) {
        std::fprintf(stderr, "build kvendo-tool and kvendo_data first\n");
        return 1;
    }
    QTemporaryDir tmp;
    const QString home = tmp.path() + QStringLiteral("/home");
    QDir().mkpath(home + QStringLiteral("/Documents"));
    // HOME points to a fresh folder with Documents, and the child processes inherit it, so every
    // tool run starts from the same empty home.
    qputenv("HOME", home.toUtf8());
    const QString books = tmp.path() + QStringLiteral("/Books");
    const QString book = books + QStringLiteral("/Oma Anna/");
    if (!makeBook(book, layout, extraMb)) {
        std::fprintf(stderr, "cannot write the book\n");
        return 1;
    }
    std::printf("book: %d questions, %d photos of 1600 x 1200 with previews, layout Oma%s; %.1f MB\n", Questions, Photos,
                extraMb > 0 ? qPrintable(QStringLiteral(", one extra file of %1 MB").arg(extraMb)) : "",
                folderBytes(book) / 1e6);

    const QString tool = bin + QStringLiteral("kvendo-tool");
    const QString ours = tmp.path() + QStringLiteral("/kvendo.zip");
    const QString theirs = tmp.path() + QStringLiteral("/zip.zip");
    const QString restored = tmp.path() + QStringLiteral("/Restored");
    const QString unzipped = tmp.path() + QStringLiteral("/Unzipped");
    // Backup must run before restore and zip before unzip, because each restore reads the archive
    // left by the last backup run. zip runs inside Books with the relative name, so its entries
    // begin with "Oma Anna/". Each clean step removes the previous output, so zip never adds to an
    // old archive.
    const Run backup = measure(tool, {QStringLiteral("backup"), book, ours}, tmp.path(), [&] { QFile::remove(ours); });
    const Run zip = measure(QStringLiteral("zip"), {QStringLiteral("-r"), QStringLiteral("-q"), theirs, QStringLiteral("Oma Anna")}, books,
                            [&] { QFile::remove(theirs); });
    const Run restore = measure(tool, {QStringLiteral("restore"), ours, QStringLiteral("--books"), restored}, tmp.path(),
                                [&] { QDir(restored).removeRecursively(); });
    const Run unzip = measure(QStringLiteral("unzip"), {QStringLiteral("-q"), theirs, QStringLiteral("-d"), unzipped}, tmp.path(),
                              [&] { QDir(unzipped).removeRecursively(); });
    if (!backup.ok || !zip.ok || !restore.ok || !unzip.ok)
        return 1;
    report("kvendo-tool backup", backup);
    report("zip -r", zip);
    report("kvendo-tool restore", restore);
    report("unzip", unzip);
    // These sizes come from the archives left by the third run of each command.
    std::printf("archive: kvendo %.1f MB, zip -r %.1f MB\n", QFileInfo(ours).size() / 1e6, QFileInfo(theirs).size() / 1e6);
    return 0;
}
