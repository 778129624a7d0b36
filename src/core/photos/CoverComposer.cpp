/*
 * Builds the cover preview image: a background, a photo scaled into a fixed frame and three white
 * title lines. Everything is placed by twip positions converted to pixels of the box's inner area.
 * TitleLines() chooses the lines from the book style and name, while TitleFont() and
 * TextWidthTwips() measure them. Compose() paints the result, and WriteSnapshot() stores it as a
 * BMP file in the book folder by way of a temporary file.
 */
#include "CoverComposer.h"

#include "core/base/Dos.h"
#include "core/base/StrRes.h"
#include "core/base/Twips.h"
#include "core/book/cBook.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImageWriter>
#include <QPainter>

namespace CoverComposer {

namespace {

constexpr double topLineLeft = 570, topLineTop = 480;
constexpr double middleCentre = 2512.5, middleTop = 990, lineHeight = 540;
constexpr double bottomLineLeft = 660, bottomLineTop = 1530;
constexpr double photoMaxWidth = 3435, photoMaxHeight = 2805;
constexpr double photoCentreX = 2545, photoCentreY = 4430;
constexpr double fontTwips = 23.25 * 20;

// Places inside the box count from the corner of its inner area, the area
// inside its border, which is exactly what the snapshot keeps.
QPointF toInner(double x, double y)
{
    return QPointF(Twips::toPixelsX(x), Twips::toPixelsY(y));
}

QRectF toInner(const QRectF &twips)
{
    const QPointF tl = toInner(twips.left(), twips.top());
    return QRectF(tl, QSizeF(Twips::toPixelsX(twips.width()), Twips::toPixelsY(twips.height())));
}

}

QSize InnerSize()
{
    // The inner area is the box size in pixels, less four on each axis.
    return QSize(Twips::toPixelsX(BoxWidth) - 4, Twips::toPixelsY(BoxHeight) - 4);
}

QStringList TitleLines(int style, const QString &name)
{
    // There are always three lines. The first is empty for style 5 and whenever the name is empty,
    // and a given name is always the middle line.
    const QString shownName = name.trimmed().toUpper();
    const QString told = GetMessageText(114).toUpper();
    if (style == 5) {
        if (shownName.isEmpty())
            return {QString(), GetMessageText(116).toUpper(), GetMessageText(115).toUpper()};
        return {QString(), shownName, told};
    }
    const QString type = BookTypeName(style).toUpper();
    if (shownName.isEmpty())
        return {QString(), type, told};
    return {type, shownName, told};
}

QFont TitleFont()
{
    QFont font(QStringLiteral("Times New Roman"));
    // The pixel size is at least 1, so a tiny conversion still gives a usable font.
    font.setPixelSize(qMax(1, Twips::toPixelsY(fontTwips)));
    font.setBold(true);
    return font;
}

double TextWidthTwips(const QString &text)
{
    // The advance is rounded up to whole pixels before converting back, so the width does not fall
    // below the drawn text in pixels.
    return Twips::fromPixelsX(qCeil(QFontMetricsF(TitleFont()).horizontalAdvance(text)));
}

bool NameTooWide(const QStringList &lines)
{
    // Only the middle line, the name, is checked against LineWidth. A list of one line is never
    // too wide.
    return lines.size() > 1 && TextWidthTwips(lines.at(1)) > LineWidth;
}

QRectF PhotoRect(const QSize &previewPixels)
{
    double w = Twips::fromPixelsX(previewPixels.width());
    double h = Twips::fromPixelsY(previewPixels.height());
    // Shrinks while keeping the aspect ratio, width first and then height, and never enlarges. For
    // example, 6870 by 2000 twips becomes 3435 by 1000, which then fits the height.
    if (w > photoMaxWidth) {
        h = h * photoMaxWidth / w;
        w = photoMaxWidth;
    }
    if (h > photoMaxHeight) {
        w = w * photoMaxHeight / h;
        h = photoMaxHeight;
    }
    return QRectF(photoCentreX - w / 2, photoCentreY - h / 2, w, h);
}

QImage Compose(const QImage &background, const QImage &photo, const QStringList &lines, const QColor &window)
{
    QImage out(InnerSize(), QImage::Format_RGB32);
    out.fill(window);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::TextAntialiasing);
    if (!background.isNull())
        p.drawImage(toInner(0, 0), background);
    if (!photo.isNull())
        p.drawImage(toInner(PhotoRect(photo.size())), photo);

    p.setFont(TitleFont());
    p.setPen(Qt::white);
    const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;
    // Text is drawn only when exactly three lines are given. Otherwise the image holds just the
    // background and the photo.
    if (lines.size() == 3) {
        p.drawText(toInner(QRectF(topLineLeft, topLineTop, LineWidth, lineHeight)), flags, lines.at(0));
        // The middle line's width follows its text around the shared centre.
        const double middleWidth = TextWidthTwips(lines.at(1));
        p.drawText(toInner(QRectF(middleCentre - middleWidth / 2, middleTop, middleWidth, lineHeight)), flags, lines.at(1));
        p.drawText(toInner(QRectF(bottomLineLeft, bottomLineTop, LineWidth, lineHeight)), flags, lines.at(2));
    }
    return out;
}

int WriteSnapshot(const QString &bookPath, const QImage &image, QString &error)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    // The image is encoded in memory first, so a failure here writes no file.
    if (!writer.write(image)) {
        error = writer.errorString();
        return 0;
    }
    const QString path = bookPath + QStringLiteral("cover-preview.bmp");
    const QString temporary = path + QStringLiteral(".tmp");
    // On either failure, the error text comes from Dos::DosLastError, the temporary file is
    // deleted and 0 is returned. A result of 1 means both steps succeeded.
    if (!Dos::FileWriteText(temporary, bytes, true) || !Dos::FileReplace(path, temporary, false)) {
        error = Dos::DosLastError;
        Dos::FileDelete(temporary);
        return 0;
    }
    return 1;
}

}
