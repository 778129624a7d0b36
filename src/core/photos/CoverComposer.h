#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

// The front cover as the cover editor shows it and as its snapshot
// cover-preview.bmp keeps it: the book's cover background, the photo's
// preview in the middle and three title lines in white capitals. Places are
// twips inside the preview box; the picture is drawn at screen resolution.
namespace CoverComposer {

// The preview box and its inner area (the box without its 2-pixel border).
constexpr double BoxWidth = 4620;
constexpr double BoxHeight = 6480;
constexpr double LineWidth = 3885; // width of the top and bottom title lines
QSize InnerSize();

// Top, middle and bottom line for book type 1 to 5 and the first name as
// typed (trimmed and put in capitals here).
QStringList TitleLines(int style, const QString &name);
QFont TitleFont();
double TextWidthTwips(const QString &text);
// True while the middle line does not fit the width of the other two.
bool NameTooWide(const QStringList &lines);

// Where a preview of w × h pixels stands, in twips inside the box.
QRectF PhotoRect(const QSize &previewPixels);

// The inner area as shown: background at its natural size in the top left
// corner (none: the window colour), photo (may be null), title lines.
QImage Compose(const QImage &background, const QImage &photo, const QStringList &lines, const QColor &window);

// Writes cover-preview.bmp into the book folder, replacing the old one only
// once the new one is complete. 1 on success, 0 with error set.
int WriteSnapshot(const QString &bookPath, const QImage &image, QString &error);

}
