/*
 * Checks the pictures that LoadResBitmap returns for a fixed set of numbers, and the icon, cursor
 * and logo from BitmapRes. bitmaps_data pairs each number with its size in device-independent
 * pixels. bitmaps checks that size, a transparent corner, enough covered pixels, and that the
 * images prepared for densities 1 and 2 match a fresh rendering. unknownNumbers checks that
 * numbers outside the set give a null pixmap. contactSheet only writes an overview picture when
 * the screenshot folder variable is set.
 */
#include "gui/base/BitmapRes.h"

#include <QPainter>
#include <QtTest>

// The program's pictures: every number the bar and the list ask for exists at
// its size with a transparent background, unknown numbers give nothing.
class TestCtlPictures : public QObject
{
    Q_OBJECT

private slots:
    void bitmaps_data();
    void bitmaps();
    void unknownNumbers();
    void iconAndCursor();
    void contactSheet();
};

void TestCtlPictures::bitmaps_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QSize>("size");
    for (int n : {101, 102, 103, 104, 105, 106, 108, 109, 110, 111, 112, 113, 114, 115, 116, 118})
        QTest::addRow("%d", n) << n << QSize(32, 32);
    for (int n : {125, 126})
        QTest::addRow("%d", n) << n << QSize(31, 32);
    // 125 and 126 are 31 by 32; 119 to 122 are 16 by 16; all others listed are 32 by 32.
    for (int n : {119, 120, 121, 122})
        QTest::addRow("%d", n) << n << QSize(16, 16);
}

void TestCtlPictures::bitmaps()
{
    QFETCH(int, number);
    QFETCH(QSize, size);
    const QPixmap p = LoadResBitmap(number);
    QVERIFY(!p.isNull());
    QCOMPARE(p.deviceIndependentSize().toSize(), size);
    const QImage img = p.toImage();
    QCOMPARE(img.pixelColor(0, 0).alpha(), 0); // no green (or any) background
    int drawn = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            drawn += img.pixelColor(x, y).alpha() > 0;
    // Counts pixels with any alpha. More than one eighth must be covered, for example over 128 of
    // the 1024 pixels of a 32 by 32 picture.
    QVERIFY2(drawn > img.width() * img.height() / 8, "picture nearly empty");

    // The pixels made at build time for densities 1 and 2 are the drawing
    // itself: same size, same pixels as the SVG drawn at a density just off.
    for (qreal ratio : {1.0, 2.0}) {
        const QImage made = LoadResBitmap(number, ratio).toImage();
        // A ratio 0.001 off the prepared one makes the picture be drawn now. Its ratio is then set
        // back, so the two images describe the same density.
        QImage drawnNow = LoadResBitmap(number, ratio + 0.001).toImage();
        drawnNow.setDevicePixelRatio(ratio);
        // At density 2 a 32 by 32 picture has 64 by 64 pixels.
        QCOMPARE(made.size(), size * int(ratio));
        QCOMPARE(made.size(), drawnNow.size());
        // Both are converted to ARGB32, so only pixel values are compared, not storage formats.
        QCOMPARE(made.convertToFormat(QImage::Format_ARGB32), drawnNow.convertToFormat(QImage::Format_ARGB32));
    }
}

void TestCtlPictures::unknownNumbers()
{
    // Includes the gaps between listed numbers, numbers below the range and a negative number.
    for (int n : {0, 1, 100, 107, 117, 123, 124, 127, -101})
        QVERIFY2(LoadResBitmap(n).isNull(), qPrintable(QString::number(n)));
}

void TestCtlPictures::iconAndCursor()
{
    const QIcon icon = BitmapRes::LoadResIcon(QStringLiteral("AAA"));
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.pixmap(16, 16).deviceIndependentSize().toSize(), QSize(16, 16));
    QVERIFY(BitmapRes::LoadResIcon(QStringLiteral("BBB")).isNull());
    const QCursor link = BitmapRes::LoadResCursor(1);
    QCOMPARE(link.shape(), Qt::BitmapCursor);
    // Cursor 1 is a bitmap cursor with its hot spot at 12, 1.
    QCOMPARE(link.hotSpot(), QPoint(12, 1));
    QVERIFY(!BitmapRes::LoadResLogo().isNull());
}

// Not a check: with KVENDO_SCREENSHOT_DIR set, writes every picture at its
// size and four times enlarged, for looking at them.
void TestCtlPictures::contactSheet()
{
    const QString dir = qEnvironmentVariable("KVENDO_SCREENSHOT_DIR");
    if (dir.isEmpty())
        QSKIP("KVENDO_SCREENSHOT_DIR not set");
    const QList<int> numbers = {101, 102, 103, 104, 105, 106, 125, 108, 109, 118, 110,
                                111, 112, 113, 114, 115, 116, 126, 119, 120, 121, 122};
    QImage sheet(12 * 140, 2 * 150 + 220, QImage::Format_ARGB32);
    sheet.fill(QColor(242, 242, 242));
    QPainter p(&sheet);
    for (int i = 0; i < numbers.size(); ++i) {
        const QPixmap pic = LoadResBitmap(numbers.at(i));
        // Eleven pictures per row, 140 pixels apart, in rows 150 pixels high; the 22 numbers fill
        // two rows.
        const int x = (i % 11) * 140 + 10;
        const int y = (i / 11) * 150 + 10;
        p.drawPixmap(x, y, pic);
        // Under each picture, a copy three times its size; the number is written to its right.
        p.drawPixmap(QRect(x, y + 40, pic.width() * 3, pic.height() * 3), pic);
        p.drawText(x + 40, y + 20, QString::number(numbers.at(i)));
    }
    const QIcon icon = BitmapRes::LoadResIcon(QStringLiteral("AAA"));
    p.drawPixmap(10, 320, icon.pixmap(16, 16));
    p.drawPixmap(40, 320, icon.pixmap(32, 32));
    p.drawPixmap(90, 320, icon.pixmap(128, 128));
    // A white square behind the cursor keeps its pixels visible against the grey sheet.
    p.fillRect(240, 320, 40, 40, Qt::white);
    p.drawPixmap(244, 324, BitmapRes::LoadResCursor(1).pixmap());
    p.drawPixmap(300, 320, BitmapRes::LoadResLogo());
    p.drawPixmap(QRect(420, 320, 300, 192), BitmapRes::LoadResLogo());
    p.end();
    QVERIFY(sheet.save(dir + QStringLiteral("/pictures.png")));
}

QTEST_MAIN(TestCtlPictures)
#include "tst_ctlpictures.moc"
