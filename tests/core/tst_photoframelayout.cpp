/*
 * Checks PhotoFrameLayout::PictureRect, which places a picture of a given natural size inside the
 * photo frame, and GetPreviewName, which derives a preview file name from a photo path. Both are
 * driven by data rows.
 */
#include "core/photos/PhotoFrameLayout.h"
#include "core/book/BookFiles.h"

#include <QtTest>

using namespace Qt::StringLiterals;

// The photo frame's scaling and placing rules (twips) and the preview name.
class TestPhotoFrameLayout : public QObject
{
    Q_OBJECT

private slots:
    void pictureRect_data();
    void pictureRect();
    void previewName_data();
    void previewName();
};

void TestPhotoFrameLayout::pictureRect_data()
{
    QTest::addColumn<QSizeF>("natural");
    QTest::addColumn<QRectF>("expected");

    // In every row the box is 1470 twips square at 120, 120. Pictures at least as large as the box
    // shrink to fit it and sit at its top edge, with portrait ones centred across; smaller
    // pictures keep their size and are centred both ways.
    QTest::newRow("landscape 2:1, wider than the box: top of the box")
        << QSizeF(3000, 1500) << QRectF(120, 120, 1470, 735);
    QTest::newRow("landscape exactly the box's width") << QSizeF(1470, 1000) << QRectF(120, 120, 1470, 1000);
    // 1001 × 1470 / 1500 = 980.98, held as 981.
    QTest::newRow("height rounded to whole twips") << QSizeF(1500, 1001) << QRectF(120, 120, 1470, 981);
    // 1125 × 1470 / 1500 = 1102.5 gives 1103.
    QTest::newRow("question preview 100 x 75 px") << QSizeF(1500, 1125) << QRectF(120, 120, 1470, 1103);
    // The left edge is 120 + (1470 − 735) / 2 = 487.5, kept unrounded.
    QTest::newRow("portrait taller than the box: top 120, centred across")
        << QSizeF(1500, 3000) << QRectF(487.5, 120, 735, 1470);
    QTest::newRow("portrait, both sides too large: width from the natural size")
        << QSizeF(3000, 4500) << QRectF(365, 120, 980, 1470);
    QTest::newRow("portrait exactly the box's height") << QSizeF(1000, 1470) << QRectF(355, 120, 1000, 1470);
    QTest::newRow("square larger than the box") << QSizeF(3000, 3000) << QRectF(120, 120, 1470, 1470);
    // 120 + (1470 − 600) / 2 = 555 on both axes.
    QTest::newRow("small square: natural size, centred") << QSizeF(600, 600) << QRectF(555, 555, 600, 600);
    QTest::newRow("small landscape: centred, not at the top") << QSizeF(900, 600) << QRectF(405, 555, 900, 600);
    QTest::newRow("small portrait") << QSizeF(600, 900) << QRectF(555, 405, 600, 900);
    // An empty size gives a null rectangle.
    QTest::newRow("no picture") << QSizeF(0, 0) << QRectF();
}

void TestPhotoFrameLayout::pictureRect()
{
    QFETCH(QSizeF, natural);
    QFETCH(QRectF, expected);
    QCOMPARE(PhotoFrameLayout::PictureRect(natural), expected);
}

void TestPhotoFrameLayout::previewName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    // The extension after the last dot of the file name is replaced by "-preview.jpg", whatever
    // the photo's own format.
    QTest::newRow("png in a folder") << u"/home/u/Books/Oma/image-007.png"_s << u"/home/u/Books/Oma/image-007-preview.jpg"_s;
    QTest::newRow("bare name") << u"image-007.png"_s << u"image-007-preview.jpg"_s;
    QTest::newRow("jpg") << u"/b/image-012.jpg"_s << u"/b/image-012-preview.jpg"_s;
    QTest::newRow("no dot keeps the whole name") << u"/b/image"_s << u"/b/image-preview.jpg"_s;
    QTest::newRow("dot only in the folder") << u"/b.d/image"_s << u"/b.d/image-preview.jpg"_s;
    QTest::newRow("only the last dot ends the base name") << u"/b/a.b.jpeg"_s << u"/b/a.b-preview.jpg"_s;
    QTest::newRow("file in the root") << u"/image.bmp"_s << u"/image-preview.jpg"_s;
    // An empty path, or one ending in a slash, gives an empty name rather than a bare
    // "-preview.jpg".
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("folder without a file name") << u"/b/"_s << QString();
}

void TestPhotoFrameLayout::previewName()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(GetPreviewName(path), expected);
}

QTEST_GUILESS_MAIN(TestPhotoFrameLayout)
#include "tst_photoframelayout.moc"
