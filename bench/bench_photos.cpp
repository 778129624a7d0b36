// Importing a 24-megapixel camera JPEG (6000 × 4000) the way the program
// does: read for the crop window, then store the photo (fit to 1600, JPEG
// quality 90) and its preview. Prints the time of each way tried and, from a
// fresh child process per way, the peak memory.
//
//   bench_photos [FOLDER]        all ways, picture made in FOLDER (default: temp)
//   bench_photos --one WAY FILE  one way in this process (used for memory)
#include "core/photos/PhotoLoader.h"
#include "core/photos/PhotoStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "BenchSupport.h"

using namespace BenchSupport;

namespace {

// Something with the detail and noise of a photo, so the decoder has as much
// to do as with a real one (about 9 MB at quality 92).
void makePicture(const QString &path)
{
    QImage img(6000, 4000, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 6000, 4000);
    g.setColorAt(0, QColor(60, 110, 180));
    g.setColorAt(1, QColor(210, 180, 120));
    p.fillRect(img.rect(), g);
    for (int i = 0; i < 400; ++i) {
        p.setPen(QPen(QColor::fromHsv((i * 37) % 360, 160, 200), 3 + i % 9));
        p.drawEllipse(QPoint((i * 7919) % 6000, (i * 104729) % 4000), 40 + i % 300, 30 + i % 200);
    }
    p.end();
    quint32 seed = 12345;
    for (int y = 0; y < img.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int n = int(seed >> 28) - 8;
            const QRgb c = line[x];
            line[x] = qRgb(qBound(0, qRed(c) + n, 255), qBound(0, qGreen(c) + n, 255), qBound(0, qBlue(c) + n, 255));
        }
    }
    QImageWriter writer(path, "jpeg");
    writer.setQuality(92);
    writer.write(img);
}

// The program's own path: the picture as the crop window holds it, then
// stored as OK stores it.
bool programPath(const QString &file, const QString &folder)
{
    PhotoLoader loader;
    Photo photo;
    if (!loader.Load(file, photo))
        return false;
    photo.makeOpaque();
    PhotoStore store;
    return store.Store(photo, folder, 1) == 1;
}

// The program's path with a crop of the middle quarter, which needs more
// pixels than the window holds: the crop window reads that part again.
bool cropPath(const QString &file, const QString &folder)
{
    PhotoLoader loader;
    Photo photo;
    if (!loader.Load(file, photo))
        return false;
    photo.makeOpaque();
    Photo part = photo.cropped(QRect(1500, 1000, 3000, 2000));
    loader.refine(part);
    PhotoStore store;
    return store.Store(part, folder, 1) == 1;
}

// What was tried first: held at twice the stored size for the crop window.
bool working3200Path(const QString &file, const QString &folder)
{
    PhotoLoader loader;
    Photo photo;
    if (!loader.Load(file, photo, 3200))
        return false;
    PhotoStore store;
    return store.Store(photo, folder, 1) == 1;
}

// For comparison: the whole picture decoded before anything else.
bool fullDecodePath(const QString &file, const QString &folder)
{
    PhotoLoader loader;
    Photo photo;
    if (!loader.Load(file, photo, 100000))
        return false;
    PhotoStore store;
    return store.Store(photo, folder, 1) == 1;
}

using Way = bool (*)(const QString &, const QString &);
struct Named {
    const char *name;
    Way way;
};
// Parts of the program's path on their own.
bool decodeOnly(const QString &file, const QString &)
{
    PhotoLoader loader;
    Photo photo;
    return loader.Load(file, photo);
}

bool storeOnly(const QString &file, const QString &folder)
{
    static Photo held;
    if (held.isNull()) {
        PhotoLoader loader;
        loader.Load(file, held);
    }
    PhotoStore store;
    return store.Store(held, folder, 1) == 1;
}

const Named ways[] = {{"program", programPath}, {"full-decode", fullDecodePath}, {"crop-half", cropPath}, {"working-3200", working3200Path}, {"decode-only", decodeOnly}, {"store-only", storeOnly}};

// Peak signal-to-noise ratio between two pictures of one size, in dB.
double psnr(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    if (x.size() != y.size())
        return 0;
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const QRgb *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            const int dr = qRed(p[col]) - qRed(q[col]), dg = qGreen(p[col]) - qGreen(q[col]), db = qBlue(p[col]) - qBlue(q[col]);
            sum += dr * dr + dg * dg + db * db;
        }
    }
    const double mse = sum / (3.0 * x.width() * x.height());
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

double cpuMs()
{
    timespec ts {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

void clearFolder(const QString &folder)
{
    QDir dir(folder);
    for (const QString &f : dir.entryList({QStringLiteral("image-*")}, QDir::Files))
        dir.remove(f);
}

}

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args.at(1) == QLatin1String("--one")) {
        const QString folder = QFileInfo(args.at(3)).absolutePath() + QStringLiteral("/out-one/");
        QDir().mkpath(folder);
        clearFolder(folder);
        const long before = peakKb();
        for (const Named &w : ways)
            if (args.at(2) == QLatin1String(w.name) && !w.way(args.at(3), folder))
                return 1;
        std::printf("%ld %ld\n", before, peakKb());
        return 0;
    }

    QTemporaryDir temp(args.size() > 1 ? args.at(1) + QStringLiteral("/bench-XXXXXX") : QString());
    const QString file = temp.path() + QStringLiteral("/camera-6000x4000.jpg");
    makePicture(file);
    const QString folder = temp.path() + QStringLiteral("/book/");
    QDir().mkpath(folder);
    std::printf("picture: 6000 x 4000, %.1f MB\n", QFileInfo(file).size() / 1e6);

    QImage programResult, fullResult;
    for (const Named &w : ways) {
        // Wall time and the process's CPU time: on a busy machine the CPU
        // time is the steadier figure.
        double best = 1e300, bestCpu = 1e300;
        for (int run = 0; run < 5; ++run) {
            clearFolder(folder);
            QElapsedTimer t;
            t.start();
            const double cpu0 = cpuMs();
            if (!w.way(file, folder)) {
                std::printf("%s: failed\n", w.name);
                break;
            }
            best = std::min(best, t.nsecsElapsed() / 1e6);
            bestCpu = std::min(bestCpu, cpuMs() - cpu0);
        }
        if (w.way == decodeOnly || w.way == storeOnly) {
            std::printf("%-12s best of 5: %7.1f ms (cpu %6.1f ms)\n", w.name, best, bestCpu);
            continue;
        }
        const QImage result(folder + QStringLiteral("image-001.jpg"));
        if (w.way == programPath)
            programResult = result;
        if (w.way == fullDecodePath)
            fullResult = result;
        const QSize stored = result.size();
        const QSize preview = QImageReader(folder + QStringLiteral("image-001-preview.jpg")).size();

        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--one"), QString::fromLatin1(w.name), file});
        child.waitForFinished(120000);
        const QList<QByteArray> kb = child.readAllStandardOutput().trimmed().split(' ');
        const double startMb = kb.size() == 2 ? kb.at(0).toLong() / 1024.0 : 0;
        const double peakMb = kb.size() == 2 ? kb.at(1).toLong() / 1024.0 : 0;
        std::printf("%-12s best of 5: %7.1f ms (cpu %6.1f ms)   stored %dx%d, preview %dx%d   peak memory %.0f MB (process at start %.0f MB)\n",
                    w.name, best, bestCpu, stored.width(), stored.height(), preview.width(), preview.height(), peakMb, startMb);
    }
    std::printf("program path against the full decode: PSNR %.1f dB\n", psnr(programResult, fullResult));
    return 0;
}
