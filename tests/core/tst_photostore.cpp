/*
 * Exercises PhotoLoader, which reads a picture file into a Photo, and PhotoStore, which writes a
 * Photo and its JPEG preview into a book folder under the next free "image-NNN" name. Pictures are
 * either generated by makePicture in a temporary folder or taken from fixtures, and storeFile runs
 * them through load and then store, making question photos (type 1) opaque first. Each test that
 * stores asks newFolder for a folder of its own, so numbering starts again at image-001. The tests
 * then read the files back without EXIF turning and compare sizes, formats, pixels, resolutions
 * and the files left in the folder, including after failed loads and failed writes.
 */
#include "core/photos/Photo.h"
#include "core/photos/PhotoLoader.h"
#include "core/photos/PhotoStore.h"
#include "core/book/BookFiles.h"

#include "TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Reading pictures, storing photos and previews into a book folder: the
// sizes, names, formats and resolutions the book relies on, and refusing
// files that are not sound pictures without storing anything.
class TestPhotoStore : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Counts the folders handed out; each call creates book1/, book2/ and so on, ending in a slash
    // so that file names can be appended directly.
    int m_folders = 0;

    QString newFolder()
    {
        const QString folder = m_dir.path() + QStringLiteral("/book%1/").arg(++m_folders);
        QDir().mkpath(folder);
        return folder;
    }

    // Splits a "|"-separated list of file names, used for the files already present in the
    // numbering rows.
    static QStringList files(const char *names)
    {
        return QString::fromLatin1(names).split(QLatin1Char('|'));
    }

    static QString fixture(const QString &name)
    {
        return TestSupport::fixturePath(QStringLiteral("photos/") + name);
    }

    // A picture of the size with a red top left quarter, written in format.
    QString makePicture(const QSize &size, const char *format, int dpi = 96)
    {
        QImage img(size, QImage::Format_RGB32);
        img.fill(Qt::darkCyan);
        QPainter(&img).fillRect(0, 0, size.width() / 2, size.height() / 2, Qt::red);
        // The resolution is stored as dots per metre: 96 / 0.0254 ≈ 3779.5, which rounds to 3780.
        img.setDotsPerMeterX(qRound(dpi / 0.0254));
        img.setDotsPerMeterY(qRound(dpi / 0.0254));
        // Size, dpi and format are all part of the file name, so equal arguments give the same
        // path and the file is simply written again.
        const QString path = m_dir.path() + QStringLiteral("/in-%1x%2-%3.%4").arg(size.width()).arg(size.height()).arg(dpi).arg(QString::fromLatin1(format));
        QImageWriter writer(path, format);
        // A failed write only warns; the test that uses the path then fails when it loads the
        // file.
        if (!writer.write(img))
            qWarning() << writer.errorString();
        return path;
    }

    static QImage readBack(const QString &path, QByteArray *format = nullptr)
    {
        QImageReader reader(path);
        reader.setAutoTransform(false); // what is on disk, without any turning
        if (format)
            *format = reader.format();
        return reader.read();
    }

    static int storeFile(const QString &file, const QString &folder, int imageType, PhotoStore &store)
    {
        PhotoLoader loader;
        Photo photo;
        if (!loader.Load(file, photo)) {
            qWarning() << loader.LastError();
            return 0;
        }
        // Question photos lose their transparency before storing, which is why a question's
        // transparent pixel reads back white further below.
        if (imageType == 1)
            photo.makeOpaque();
        // Store returns 1 on success and 0 on failure, as the tests compare; a failed load also
        // yields 0 here.
        return store.Store(photo, folder, imageType);
    }

private slots:
    // After the book names a new photo, the old one's files go only when
    // they are really the book's and not the new photo's own.
    void replacedPhotoGoes_data()
    {
        QTest::addColumn<QString>("oldName");
        QTest::addColumn<QString>("newName");
        QTest::addColumn<bool>("goes");
        QTest::newRow("another photo") << QStringLiteral("image-001.jpg") << QStringLiteral("image-002.jpg") << true;
        QTest::newRow("removed") << QStringLiteral("image-001.jpg") << QString() << true;
        QTest::newRow("the same") << QStringLiteral("image-001.jpg") << QStringLiteral("image-001.jpg") << false;
        // Both names give the preview "image-001-preview.jpg", so removing the old photo's files
        // would take the new photo's preview as well.
        QTest::newRow("shares the preview") << QStringLiteral("image-001.jpg") << QStringLiteral("image-001.png") << false;
        QTest::newRow("none before") << QString() << QStringLiteral("image-001.jpg") << false;
        // Names that leave the folder, whether through ".." or a drive, are never removed.
        QTest::newRow("outside the book") << QStringLiteral("../x.jpg") << QStringLiteral("image-001.jpg") << false;
        QTest::newRow("drive") << QStringLiteral("C:\\x.jpg") << QStringLiteral("image-001.jpg") << false;
    }
    void replacedPhotoGoes()
    {
        QFETCH(QString, oldName);
        QFETCH(QString, newName);
        QFETCH(bool, goes);
        QCOMPARE(PhotoStore::replacedPhotoGoes(oldName, newName), goes);
    }

    void fitSize_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("side");
        QTest::addColumn<QSize>("fitted");
        QTest::newRow("camera 4:3") << QSize(4000, 3000) << 1600 << QSize(1600, 1200);
        // 4000 × 1600 / 6000 = 1066.67, rounded to 1067.
        QTest::newRow("6000x4000 rounds up") << QSize(6000, 4000) << 1600 << QSize(1600, 1067);
        QTest::newRow("portrait") << QSize(800, 2400) << 1600 << QSize(533, 1600);
        QTest::newRow("exactly the limit") << QSize(1600, 1600) << 1600 << QSize(1600, 1600);
        // Pictures within the limit are not enlarged.
        QTest::newRow("small stays") << QSize(120, 80) << 1600 << QSize(120, 80);
        // 1 × 1600 / 5000 = 0.32 would round to 0, but at least one pixel is kept.
        QTest::newRow("thin line keeps a pixel") << QSize(5000, 1) << 1600 << QSize(1600, 1);
        QTest::newRow("question preview") << QSize(1600, 1200) << 100 << QSize(100, 75);
        QTest::newRow("cover preview") << QSize(1600, 1200) << 300 << QSize(300, 225);
        // 533 × 100 / 1600 = 33.3 gives 33.
        QTest::newRow("portrait preview") << QSize(533, 1600) << 100 << QSize(33, 100);
    }
    void fitSize()
    {
        QFETCH(QSize, size);
        QFETCH(int, side);
        QFETCH(QSize, fitted);
        QCOMPARE(PhotoStore::fitSize(size, side), fitted);
    }

    void names()
    {
        // The number is padded to three digits and grows beyond three when needed.
        QCOMPARE(PhotoStore::photoName(7, QStringLiteral("jpg")), QStringLiteral("image-007.jpg"));
        QCOMPARE(PhotoStore::photoName(1000, QStringLiteral("png")), QStringLiteral("image-1000.png"));
    }

    void storesBySizeAndFormat_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("imageType");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QSize>("stored");
        QTest::addColumn<QSize>("preview");
        // A question photo gets a 100-pixel preview and a cover a 300-pixel one, both fitted from
        // the stored size.
        QTest::newRow("jpeg 4000x3000 question") << makePicture({4000, 3000}, "jpg") << 1 << "image-001.jpg" << QByteArray("jpeg") << QSize(1600, 1200) << QSize(100, 75);
        QTest::newRow("jpeg 4000x3000 cover") << makePicture({4000, 3000}, "jpg") << 2 << "image-001.jpg" << QByteArray("jpeg") << QSize(1600, 1200) << QSize(300, 225);
        QTest::newRow("png portrait") << makePicture({800, 2400}, "png") << 1 << "image-001.png" << QByteArray("png") << QSize(533, 1600) << QSize(33, 100);
        QTest::newRow("jpeg 1600 square unchanged") << makePicture({1600, 1600}, "jpg") << 1 << "image-001.jpg" << QByteArray("jpeg") << QSize(1600, 1600) << QSize(100, 100);
        // BMP and GIF are stored as PNG while JPEG stays JPEG, and the preview is a JPEG in every
        // row.
        QTest::newRow("bmp becomes png") << fixture(QStringLiteral("small.bmp")) << 1 << "image-001.png" << QByteArray("png") << QSize(40, 30) << QSize(40, 30);
        QTest::newRow("gif becomes png") << fixture(QStringLiteral("animated.gif")) << 2 << "image-001.png" << QByteArray("png") << QSize(20, 10) << QSize(20, 10);
        // At 120 × 80 the photo needs no reduction; its preview is 80 × 100 / 120 = 66.7 high,
        // rounded to 67.
        QTest::newRow("small jpeg") << fixture(QStringLiteral("landscape.jpg")) << 1 << "image-001.jpg" << QByteArray("jpeg") << QSize(120, 80) << QSize(100, 67);
        QTest::newRow("exif turned upright") << fixture(QStringLiteral("exif-rotated.jpg")) << 1 << "image-001.jpg" << QByteArray("jpeg") << QSize(80, 120) << QSize(67, 100);
    }
    void storesBySizeAndFormat()
    {
        QFETCH(QString, file);
        QFETCH(int, imageType);
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        QFETCH(QSize, stored);
        QFETCH(QSize, preview);
        const QString folder = newFolder();
        PhotoStore store;
        QCOMPARE(storeFile(file, folder, imageType, store), 1);
        QCOMPARE(store.ImageFile(), name);
        QVERIFY(store.previewError().isEmpty());
        QByteArray written;
        const QImage photo = readBack(folder + name, &written);
        QCOMPARE(written, format);
        QCOMPARE(photo.size(), stored);
        QByteArray previewFormat;
        const QImage small = readBack(GetPreviewName(folder + name), &previewFormat);
        QCOMPARE(previewFormat, QByteArray("jpeg"));
        QCOMPARE(small.size(), preview);
        // Nothing else is left in the folder: no temporary files.
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 2);
    }

    void picturesKeepTheirLook()
    {
        // Upright: the EXIF-turned picture has its blue quarter (stored bottom
        // left) at the top left, read without any turning.
        const QString folder = newFolder();
        PhotoStore store;
        // The same folder and store serve all the checks below, so each stored photo takes the
        // next number and is found through ImageFile.
        QCOMPARE(storeFile(fixture(QStringLiteral("exif-rotated.jpg")), folder, 1, store), 1);
        const QImage upright = readBack(folder + store.ImageFile());
        QVERIFY(qBlue(upright.pixel(5, 5)) > 200 && qRed(upright.pixel(5, 5)) < 60);
        // Also when it is read reduced: the reduction is asked for in the
        // file's own orientation and the result still stands upright.
        PhotoLoader loader;
        Photo reduced;
        // Loading with a limit of 40 keeps size at the upright natural 80 × 120, while the image
        // is reduced to 40 high: 80 × 40 / 120 = 26.7, held as 27 wide.
        QCOMPARE(loader.Load(fixture(QStringLiteral("exif-rotated.jpg")), reduced, 40), 1);
        QCOMPARE(reduced.size, QSize(80, 120));
        QCOMPARE(reduced.image.size(), QSize(27, 40));
        QVERIFY(qBlue(reduced.image.pixel(2, 2)) > 200 && qRed(reduced.image.pixel(2, 2)) < 60);

        // A CMYK JPEG (as Photoshop writes them) keeps its colours: cyan, magenta.
        QCOMPARE(storeFile(fixture(QStringLiteral("cmyk.jpg")), folder, 1, store), 1);
        const QImage cmyk = readBack(folder + store.ImageFile());
        // Two sample points, one expected cyan and the other magenta.
        QVERIFY(qRed(cmyk.pixel(3, 8)) < 30 && qGreen(cmyk.pixel(3, 8)) > 225 && qBlue(cmyk.pixel(3, 8)) > 225);
        QVERIFY(qRed(cmyk.pixel(12, 8)) > 225 && qGreen(cmyk.pixel(12, 8)) < 30 && qBlue(cmyk.pixel(12, 8)) > 225);

        // An animated GIF gives its first frame (red).
        QCOMPARE(storeFile(fixture(QStringLiteral("animated.gif")), folder, 2, store), 1);
        // The first frame is compared exactly against pure red.
        QCOMPARE(readBack(folder + store.ImageFile()).pixel(3, 3), qRgb(255, 0, 0));

        // Transparency: kept in a cover PNG, white in its JPEG preview; a
        // question's photo is white there already.
        QCOMPARE(storeFile(fixture(QStringLiteral("transparent.png")), folder, 2, store), 1);
        // Pixel 32, 24 of the fixture must read back fully transparent in the stored cover.
        QCOMPARE(qAlpha(readBack(folder + store.ImageFile()).pixel(32, 24)), 0);
        const QImage coverPreview = readBack(GetPreviewName(folder + store.ImageFile()));
        QVERIFY(qGray(coverPreview.pixel(32, 24)) > 245);
        QCOMPARE(storeFile(fixture(QStringLiteral("transparent.png")), folder, 1, store), 1);
        // storeFile makes a question photo opaque before storing, so the same pixel reads back
        // white.
        QCOMPARE(readBack(folder + store.ImageFile()).pixel(32, 24), qRgb(255, 255, 255));
    }

    void resolution_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("dpi");
        // Below 72 dpi the stored resolution is raised to 72; higher ones are kept, also when the
        // picture is reduced to 1600 pixels.
        QTest::newRow("60 dpi jpeg raised") << makePicture({200, 100}, "jpg", 60) << 72;
        QTest::newRow("60 dpi png raised") << makePicture({200, 100}, "png", 60) << 72;
        QTest::newRow("300 dpi png kept") << makePicture({200, 100}, "png", 300) << 300;
        QTest::newRow("300 dpi jpeg kept") << makePicture({200, 100}, "jpg", 300) << 300;
        QTest::newRow("300 dpi kept through the reduction") << makePicture({4000, 3000}, "jpg", 300) << 300;
        QTest::newRow("300 dpi png kept through the reduction") << makePicture({3000, 2000}, "png", 300) << 300;
    }
    void resolution()
    {
        QFETCH(QString, file);
        QFETCH(int, dpi);
        const QString folder = newFolder();
        PhotoStore store;
        QCOMPARE(storeFile(file, folder, 1, store), 1);
        const QImage photo = readBack(folder + store.ImageFile());
        // Dots per metre are turned back into dpi; for example, 2835 × 0.0254 = 72.01 rounds to
        // 72.
        QCOMPARE(qRound(photo.dotsPerMeterX() * 0.0254), dpi);
        QCOMPARE(qRound(photo.dotsPerMeterY() * 0.0254), dpi);
    }

    void numbering_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("name");
        // Both pictures are written once and serve all the rows.
        const QString png = makePicture({30, 20}, "png");
        const QString jpg = makePicture({30, 20}, "jpg");
        QTest::newRow("empty folder") << QStringList() << jpg << "image-001.jpg";
        // A number counts as taken whatever its extension, so a PNG after a JPEG pair gets 002.
        QTest::newRow("after a jpeg pair") << files("image-001.jpg|image-001-preview.jpg") << png << "image-002.png";
        // A preview on its own also takes its number.
        QTest::newRow("orphaned preview") << files("image-001-preview.jpg") << jpg << "image-002.jpg";
        QTest::newRow("png without preview") << files("image-001.png") << jpg << "image-002.jpg";
        // The lowest free number is used, even when it lies below one already taken.
        QTest::newRow("gap is reused") << files("image-002.jpg|image-002-preview.jpg") << jpg << "image-001.jpg";
    }
    void numbering()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, file);
        QFETCH(QString, name);
        const QString folder = newFolder();
        for (const QString &p : present) {
            QFile f(folder + p);
            // Placeholder files hold "old", so any overwrite shows up in the check below.
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old");
        }
        PhotoStore store;
        QCOMPARE(storeFile(file, folder, 1, store), 1);
        QCOMPARE(store.ImageFile(), name);
        for (const QString &p : present) { // nothing present was touched
            QFile f(folder + p);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("old"));
        }
    }

    void refusesUnsoundFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reason");
        // Each reason is a substring of the German error message the loader reports, checked with
        // contains.
        QTest::newRow("text named .jpg") << fixture(QStringLiteral("not-a-picture.jpg")) << "kein Bild";
        QTest::newRow("truncated jpeg") << fixture(QStringLiteral("truncated.jpg")) << "unvollständig";
        QTest::newRow("jpeg of 5000 scans") << fixture(QStringLiteral("many-scans.jpg")) << "beschädigt";
        QTest::newRow("truncated bmp") << fixture(QStringLiteral("truncated.bmp")) << "unvollständig";
        QTest::newRow("truncated gif") << fixture(QStringLiteral("truncated.gif")) << "unvollständig";
        QTest::newRow("truncated png") << fixture(QStringLiteral("truncated.png")) << "beschädigt";
        QTest::newRow("3.6 gigapixels claimed") << fixture(QStringLiteral("hostile-dimensions.png")) << "zu groß";
        QTest::newRow("missing file") << m_dir.path() + QStringLiteral("/nothing.jpg") << "nicht gefunden";
        // A folder path fails in the same way as a missing file.
        QTest::newRow("a folder") << m_dir.path() << "nicht gefunden";
    }
    void refusesUnsoundFiles()
    {
        QFETCH(QString, file);
        QFETCH(QString, reason);
        PhotoLoader loader;
        Photo photo;
        QCOMPARE(loader.Load(file, photo), 0);
        QVERIFY2(loader.LastError().contains(reason), qPrintable(loader.LastError()));
        // A failed load leaves the Photo null, so nothing half-read can be stored.
        QVERIFY(photo.isNull());
    }

    void largePhotosImport()
    {
        // 48 megapixels: above Qt's own default decoding limit of 128 MB.
        const QString file = makePicture({8000, 6000}, "jpg");
        PhotoLoader loader;
        Photo photo;
        QCOMPARE(loader.Load(file, photo), 1);
        // size keeps the natural dimensions, while the working image is held at most WorkingSide
        // wide.
        QCOMPARE(photo.size, QSize(8000, 6000));
        QVERIFY(photo.image.width() <= PhotoLoader::WorkingSide);
        const QString folder = newFolder();
        PhotoStore store;
        QCOMPARE(store.Store(photo, folder, 1), 1);
        // The stored size follows the fitSize rule: 8000 × 6000 gives 1600 × 1200.
        QCOMPARE(readBack(folder + store.ImageFile()).size(), QSize(1600, 1200));
    }

    void cropOfAReducedPictureIsReadAgain()
    {
        // Held at 40 pixels wide, the green top right quarter of the 120 × 80
        // picture is stored at its own 60 × 40 pixels, read from the file.
        PhotoLoader loader;
        Photo photo;
        QCOMPARE(loader.Load(fixture(QStringLiteral("landscape.jpg")), photo, 40), 1);
        QVERIFY(photo.isReduced());
        // Crop rectangles are given in the picture's natural pixels, not in those of the 40-pixel
        // working image.
        const Photo part = photo.cropped(QRect(60, 0, 60, 40));
        QCOMPARE(part.size, QSize(60, 40));
        QCOMPARE(part.sourceRect, QRect(60, 0, 60, 40));
        // A crop of a crop adds the offsets: 60 + 10 = 70 and 0 + 10 = 10.
        const Photo inner = part.cropped(QRect(10, 10, 20, 20));
        QCOMPARE(inner.sourceRect, QRect(70, 10, 20, 20));
        // Refined, the part holds its own 60 × 40 pixels, all green.
        Photo refined = part;
        // refine reads the part again at full resolution and returns 1 on success.
        QCOMPARE(loader.refine(refined), 1);
        QCOMPARE(refined.image.size(), QSize(60, 40));
        QVERIFY(qGreen(refined.image.pixel(1, 1)) > 200 && qRed(refined.image.pixel(1, 1)) < 60);
        const QString folder = newFolder();
        PhotoStore store;
        // The unrefined part is stored, yet the stored file has its full 60 × 40 pixels.
        QCOMPARE(store.Store(part, folder, 1), 1);
        const QImage stored = readBack(folder + store.ImageFile());
        QCOMPARE(stored.size(), QSize(60, 40));
        // All four corners must be green, so no pixels from outside the crop are stored.
        for (const QPoint &p : {QPoint(2, 2), QPoint(57, 2), QPoint(2, 37), QPoint(57, 37)})
            QVERIFY2(qGreen(stored.pixel(p)) > 200 && qRed(stored.pixel(p)) < 60, "only the green quarter");
    }

    void failedSaveLeavesNothingAndKeepsTheOldPhoto()
    {
        const QString folder = newFolder();
        PhotoStore store;
        QCOMPARE(storeFile(fixture(QStringLiteral("landscape.jpg")), folder, 1, store), 1);
        const QString old = store.ImageFile();
        // The old photo's bytes are captured so the test can show that the failed store leaves
        // them untouched.
        const QByteArray oldBytes = [&] { QFile f(folder + old); f.open(QIODevice::ReadOnly); return f.readAll(); }();

        // The temporary file of the next photo cannot be written.
        QVERIFY(QDir().mkpath(folder + QStringLiteral("image-002.jpg.tmp")));
        QCOMPARE(storeFile(fixture(QStringLiteral("landscape.jpg")), folder, 1, store), 0);
        // failedFile names the final path, not the temporary one.
        QCOMPARE(store.failedFile(), folder + QStringLiteral("image-002.jpg"));
        QVERIFY(!store.LastError().isEmpty());
        // After a failure ImageFile is empty, so the caller cannot pick up a name for a file that
        // does not exist.
        QVERIFY(store.ImageFile().isEmpty());
        QVERIFY(!QFile::exists(folder + QStringLiteral("image-002.jpg")));
        QVERIFY(!QFile::exists(folder + QStringLiteral("image-002-preview.jpg")));
        QFile f(folder + old);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), oldBytes);
        QVERIFY(QFile::exists(GetPreviewName(folder + old)));
    }

    void failedPreviewKeepsThePhoto()
    {
        const QString folder = newFolder();
        // A folder at the preview's temporary name makes only the preview fail.
        QVERIFY(QDir().mkpath(folder + QStringLiteral("image-001-preview.jpg.tmp")));
        PhotoStore store;
        // The photo is still stored and Store returns 1; the preview failure shows only in
        // previewError.
        QCOMPARE(storeFile(fixture(QStringLiteral("portrait.png")), folder, 1, store), 1);
        QCOMPARE(store.ImageFile(), QStringLiteral("image-001.png"));
        // previewFile holds the full path the preview should have had.
        QCOMPARE(store.previewFile(), folder + QStringLiteral("image-001-preview.jpg"));
        QVERIFY(!store.previewError().isEmpty());
        QVERIFY(QFile::exists(folder + QStringLiteral("image-001.png")));
        QVERIFY(!QFile::exists(folder + QStringLiteral("image-001-preview.jpg")));
    }

    void toolImportsAsTheProgramDoes()
    {
        const QString folder = newFolder();
        // Runs the tool's import-photo command, waits up to 60 s, fills out and err, and returns
        // the exit code.
        auto run = [&](const QStringList &args, QByteArray &out, QByteArray &err) {
            QProcess tool;
            tool.start(TestSupport::binPath(QStringLiteral("kvendo-tool")), QStringList{QStringLiteral("import-photo")} + args);
            tool.waitForFinished(60000);
            out = tool.readAllStandardOutput();
            err = tool.readAllStandardError();
            return tool.exitCode();
        };
        QByteArray out, err;
        // With --cover the EXIF-turned fixture is stored upright, as 80 × 120, under the first
        // free name.
        QCOMPARE(run({folder, fixture(QStringLiteral("exif-rotated.jpg")), QStringLiteral("--cover")}, out, err), 0);
        QCOMPARE(out, QByteArray("stored: image-001.jpg\n"));
        QCOMPARE(readBack(folder + QStringLiteral("image-001.jpg")).size(), QSize(80, 120));
        // A refused file gives exit code 1, nothing on standard output and an error line that
        // names the file in its local 8-bit encoding.
        QCOMPARE(run({folder, fixture(QStringLiteral("hostile-dimensions.png"))}, out, err), 1);
        QVERIFY(out.isEmpty());
        QVERIFY2(err.contains("Fehler beim Laden der Datei " + QFile::encodeName(fixture(QStringLiteral("hostile-dimensions.png"))) + "\n"), err.constData());
        // The failed import leaves only the first photo and its preview in the folder.
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 2);
    }

    void deletesOnlyInsideTheFolder()
    {
        const QString folder = newFolder();
        PhotoStore store;
        QCOMPARE(storeFile(fixture(QStringLiteral("landscape.jpg")), folder, 1, store), 1);
        QFile outside(m_dir.path() + QStringLiteral("/keep.jpg"));
        QVERIFY(outside.open(QIODevice::WriteOnly));
        outside.close();
        // A name that reaches outside the folder is ignored, and the file outside survives.
        PhotoStore::deletePhoto(folder, QStringLiteral("../keep.jpg"));
        QVERIFY(outside.exists());
        PhotoStore::deletePhoto(folder, store.ImageFile());
        // Deleting the stored photo removes its preview too, which leaves the folder empty.
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 0);
    }
};

QTEST_MAIN(TestPhotoStore)
#include "tst_photostore.moc"
