/*
 * Checks the photo frame ctlFoto and the tiled background ctlBackground by rendering them with
 * grab and reading pixel colours. writeImage saves a plain picture with a darker top quarter into
 * a temporary folder that lives as long as the test object, so each slot can make real files for
 * the widgets to load. Frame expectations are in pixels inside the 113 by 113 control. They are
 * compared with pictureRectTwips divided by 15, which is why initTestCase requires 15 twips per
 * pixel.
 */
#include "TestSupport.h"
#include "core/base/Twips.h"
#include "gui/controls/ctlBackground.h"
#include "gui/controls/ctlFoto.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

// The photo frame and the tiled background on real widgets.
class TestCtlFoto : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void framePlacesPicture_data();
    void framePlacesPicture();
    void previewPreferred();
    void unreadableFileLeavesFrameEmpty();
    void clearShowsPlaceholder();
    void click();
    void backgroundTilesOncePerPath();
    void backgroundCoversLargeWindow();
    void screenshot();

private:
    // Returns an empty path when saving fails. With a null format, QImage::save picks the format
    // from the file suffix.
    QString writeImage(const QString &name, QSize size, QColor colour, const char *format = nullptr);
    // One folder for the whole run; QTemporaryDir removes it when the test object is destroyed.
    QTemporaryDir m_dir;
};

void TestCtlFoto::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The pixel figures below assume the usual 15 twips per pixel.
    QCOMPARE(Twips::perPixelX(), 15.0);
}

QString TestCtlFoto::writeImage(const QString &name, QSize size, QColor colour, const char *format)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(colour);
    // A darker band at the top shows which way up the picture is drawn.
    QPainter(&img).fillRect(0, 0, size.width(), size.height() / 4, colour.darker(160));
    const QString path = m_dir.filePath(name);
    if (!img.save(path, format))
        return {};
    return path;
}

void TestCtlFoto::framePlacesPicture_data()
{
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<QRect>("shown"); // in pixels inside the control
    // A large picture is scaled into the 98 by 98 box at 8, 8, top-aligned and centred across. 300
    // by 600 becomes 49 by 98, with x = 8 + (98 - 49) / 2 = 32.5, shown as 33. A small one keeps
    // its size and is centred both ways: 40 by 20 gives x = 8 + 29 = 37 and y = 8 + 39 = 47.
    QTest::newRow("twice as wide as high: 98 x 49 at the top of the box") << QSize(200, 100) << QRect(8, 8, 98, 49);
    QTest::newRow("portrait: 98 high at the top, centred across") << QSize(300, 600) << QRect(33, 8, 49, 98);
    QTest::newRow("square") << QSize(400, 400) << QRect(8, 8, 98, 98);
    QTest::newRow("small: natural size, centred") << QSize(40, 20) << QRect(37, 47, 40, 20);
}

void TestCtlFoto::framePlacesPicture()
{
    QFETCH(QSize, pixels);
    QFETCH(QRect, shown);
    const QString file = writeImage(u"place-%1x%2.png"_s.arg(pixels.width()).arg(pixels.height()), pixels, Qt::blue);
    ctlFoto foto;
    foto.ShowPicture(file);
    QCOMPARE(foto.shownFile(), file);
    QVERIFY(!foto.placeholderVisible());

    const QImage img = foto.grab().toImage();
    const QColor grey(234, 234, 234);
    // Inside the shown rectangle: the picture; just outside it: no picture.
    QVERIFY(img.pixelColor(shown.center()).blue() > 100);
    QVERIFY(img.pixelColor(shown.center()).red() < 50);
    // A pixel one column left of the rectangle, and one two rows below it, must have red above
    // 200, which rules out the blue picture. Each check is skipped when the rectangle is too close
    // to the image edge.
    if (shown.left() > 1)
        QVERIFY(img.pixelColor(shown.left() - 1, shown.center().y()).red() > 200);
    if (shown.bottom() < img.height() - 3)
        QVERIFY(img.pixelColor(shown.center().x(), shown.bottom() + 2).red() > 200);
    QVERIFY(img.pixelColor(shown.center()) != grey);
    // Twips are divided by 15 and rounded, so the picture rectangle must match the pixel rectangle
    // expected in the row.
    const QRectF t = foto.pictureRectTwips();
    QCOMPARE(QRect(qRound(t.left() / 15), qRound(t.top() / 15), qRound(t.width() / 15), qRound(t.height() / 15)),
             shown);
}

void TestCtlFoto::previewPreferred()
{
    const QString photo = writeImage(u"image-001.png"_s, QSize(1600, 1200), Qt::red);
    ctlFoto foto;
    foto.ShowPicture(photo);
    QCOMPARE(foto.shownFile(), photo);

    // The preview (100 x 75 px) is shown instead, scaled to the same box.
    const QString preview = writeImage(u"image-001-preview.jpg"_s, QSize(100, 75), Qt::green, "JPG");
    // Asked again once the "-preview.jpg" file exists next to the photo, the frame shows the
    // preview. The lookup therefore happens on every call.
    foto.ShowPicture(photo);
    QCOMPARE(foto.shownFile(), preview);
    // The preview is scaled to 98 pixels wide, which is 1470 twips. Its height is 98 × 75 / 100 =
    // 73.5 pixels, or 1102.5 twips, and it is expected as 1103.
    QCOMPARE(foto.pictureRectTwips(), QRectF(120, 120, 1470, 1103));
    QVERIFY(foto.grab().toImage().pixelColor(50, 40).green() > 150);
}

void TestCtlFoto::unreadableFileLeavesFrameEmpty()
{
    ctlFoto foto;
    foto.ShowPicture(writeImage(u"good.png"_s, QSize(50, 50), Qt::blue));
    QFile bad(m_dir.filePath(u"bad.jpg"_s));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("no picture");
    bad.close();
    // A file that does not decode clears the previous picture: no shown file, no placeholder and
    // an empty rectangle.
    foto.ShowPicture(bad.fileName());
    QVERIFY(foto.shownFile().isEmpty());
    QVERIFY(!foto.placeholderVisible());
    QVERIFY(foto.pictureRectTwips().isEmpty());
    foto.ShowPicture(m_dir.filePath(u"missing.png"_s));
    QVERIFY(foto.shownFile().isEmpty());
    const QImage img = foto.grab().toImage();
    // After a missing file the centre shows the palette's base colour, not the placeholder grey.
    QCOMPARE(img.pixelColor(56, 56), foto.palette().color(QPalette::Base));
}

void TestCtlFoto::clearShowsPlaceholder()
{
    ctlFoto foto;
    QVERIFY(foto.placeholderVisible());
    // The control starts with the placeholder and is 113 by 113 pixels.
    QCOMPARE(foto.size(), QSize(113, 113));
    foto.ShowPicture(writeImage(u"clear.png"_s, QSize(50, 50), Qt::blue));
    QVERIFY(!foto.placeholderVisible());
    foto.Clear();
    QVERIFY(foto.placeholderVisible());
    QVERIFY(foto.shownFile().isEmpty());
    const QImage img = foto.grab().toImage();
    // The placeholder grey covers the centre and reaches 8, 8. At 4, 4 the base colour shows
    // between the placeholder and the frame, and column 0 is the frame, in the palette's dark
    // colour.
    QCOMPARE(img.pixelColor(56, 56), QColor(234, 234, 234));
    QCOMPARE(img.pixelColor(8, 8), QColor(234, 234, 234));
    QCOMPARE(img.pixelColor(4, 4), foto.palette().color(QPalette::Base));
    QCOMPARE(img.pixel(0, 56), foto.palette().color(QPalette::Dark).rgb()); // the frame
}

void TestCtlFoto::click()
{
    ctlFoto foto;
    foto.ShowPicture(writeImage(u"click.png"_s, QSize(50, 50), Qt::blue));
    QSignalSpy spy(&foto, &ctlFoto::Click);
    QTest::mouseClick(&foto, Qt::LeftButton, {}, QPoint(56, 56)); // on the photo
    QTest::mouseClick(&foto, Qt::LeftButton, {}, QPoint(3, 3));   // on the frame
    QTest::mouseClick(&foto, Qt::RightButton, {}, QPoint(56, 56));
    // Left clicks emit Click both on the photo and on the frame; the right click does not, which
    // gives a count of 2.
    QCOMPARE(spy.count(), 2);
}

void TestCtlFoto::backgroundTilesOncePerPath()
{
    ctlBackground bg;
    bg.resize(200, 150);
    // With no image set, the background is a plain 224 grey.
    QCOMPARE(bg.grab().toImage().pixelColor(10, 10), QColor(224, 224, 224));

    const QString a = writeImage(u"background.bmp"_s, QSize(16, 16), QColor(200, 180, 120), "BMP");
    bg.BackgroundImage(a);
    QCOMPARE(bg.BackgroundImage(), a);
    const QImage first = bg.grab().toImage();
    // The top-left pixel is the tile's darker top band, so the tile is drawn the right way up from
    // the corner.
    QCOMPARE(first.pixel(0, 0), QColor(200, 180, 120).darker(160).rgb());
    // 80 and 48 are multiples of 16, so this point is the top-left of another tile.
    QCOMPARE(first.pixelColor(16 * 5, 16 * 3), first.pixelColor(0, 0)); // repeated from the top left

    // The same path again does not load again, even when the file changed.
    writeImage(u"background.bmp"_s, QSize(16, 16), QColor(20, 40, 200), "BMP");
    bg.BackgroundImage(a);
    // The file now holds a blue tile, but the grab is unchanged. The tile is remembered by its
    // path and not reread.
    QCOMPARE(bg.grab().toImage(), first);
    // An empty path is not kept and changes nothing.
    bg.BackgroundImage(QString());
    QCOMPARE(bg.BackgroundImage(), a);
    QCOMPARE(bg.grab().toImage(), first);
    // A tile that cannot be loaded leaves the old tiles.
    bg.BackgroundImage(m_dir.filePath(u"none.bmp"_s));
    QCOMPARE(bg.grab().toImage(), first);
    // A new path tiles anew.
    const QString b = writeImage(u"other.bmp"_s, QSize(10, 10), QColor(90, 160, 90), "BMP");
    bg.BackgroundImage(b);
    // In a 10 by 10 tile the darker band covers rows 0 and 1 (10 / 4 = 2), so row 9 shows the
    // plain colour of the new tile.
    QCOMPARE(bg.grab().toImage().pixelColor(5, 9), QColor(90, 160, 90));
}

void TestCtlFoto::backgroundCoversLargeWindow()
{
    ctlBackground bg;
    bg.BackgroundImage(writeImage(u"big.bmp"_s, QSize(30, 20), QColor(60, 120, 180), "BMP"));
    bg.resize(4000, 2600); // larger than the screen
    const QImage img = bg.grab().toImage();
    // 3999 mod 30 = 9 and 2599 mod 20 = 19, which lies below the tile's five-row dark band. The
    // plain colour shows that tiling reaches the far corner of a widget larger than the screen.
    QCOMPARE(img.pixelColor(3999, 2599), QColor(60, 120, 180));
    QCOMPARE(img.pixelColor(3990, 2580), img.pixelColor(0, 0)); // 3990 = 133 tiles, 2580 = 129 tiles
}

void TestCtlFoto::screenshot()
{
    const QString dir = qEnvironmentVariable("KVENDO_SCREENSHOT_DIR");
    if (dir.isEmpty())
        QSKIP("KVENDO_SCREENSHOT_DIR not set");
    // A landscape and a portrait photo with a sky and a ground, and the
    // empty frame, side by side on the background.
    auto photo = [this](const QString &name, QSize size) {
        QImage img(size, QImage::Format_RGB32);
        QPainter p(&img);
        QLinearGradient sky(0, 0, 0, size.height());
        sky.setColorAt(0, QColor(110, 160, 220));
        sky.setColorAt(1, QColor(220, 235, 250));
        p.fillRect(img.rect(), sky);
        p.fillRect(0, size.height() * 2 / 3, size.width(), size.height(), QColor(90, 140, 70));
        p.setBrush(QColor(250, 210, 80));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPoint(size.width() / 4, size.height() / 4), size.height() / 8, size.height() / 8);
        p.end();
        const QString path = m_dir.filePath(name);
        img.save(path);
        return path;
    };
    // The background and the three frames are children of host and are deleted with it.
    QWidget host;
    host.resize(420, 300);
    auto *bg = new ctlBackground(&host);
    bg->setGeometry(host.rect());
    // The template's own tile, as the program shows it.
    bg->BackgroundImage(TestSupport::binPath(u"Template/Oma/background.bmp"_s));
    // Makes sure the tile from the program's template folder was actually loaded before the
    // capture.
    QVERIFY(!bg->tile().isNull());
    auto *landscape = new ctlFoto(&host);
    landscape->move(20, 20);
    landscape->ShowPicture(photo(u"landscape.jpg"_s, QSize(800, 500)));
    auto *portrait = new ctlFoto(&host);
    portrait->move(150, 20);
    portrait->ShowPicture(photo(u"portrait.jpg"_s, QSize(450, 700)));
    auto *empty = new ctlFoto(&host);
    empty->move(280, 20);
    QVERIFY(host.grab().save(dir + u"/photoframe.png"_s));
}

QTEST_MAIN(TestCtlFoto)
#include "tst_ctlfoto.moc"
