#include "BitmapRes.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>

#include <cstring>

using namespace Qt::StringLiterals;

namespace BitmapRes {

namespace {

struct Picture {
    int number;
    const char *file;
    int width;
    int height;
};

constexpr Picture Pictures[] = {
    {101, "101-next-question", 32, 32},
    {102, "102-previous-question", 32, 32},
    {103, "103-all-questions", 32, 32},
    {104, "104-add-photo", 32, 32},
    {105, "105-edit-cover", 32, 32},
    {106, "106-print-preview", 32, 32},
    {108, "108-new-book", 32, 32},
    {109, "109-change-book", 32, 32},
    {110, "110-close", 32, 32},
    {111, "111-next-question-disabled", 32, 32},
    {112, "112-previous-question-disabled", 32, 32},
    {113, "113-all-questions-disabled", 32, 32},
    {114, "114-add-photo-disabled", 32, 32},
    {115, "115-edit-cover-disabled", 32, 32},
    {116, "116-print-preview-disabled", 32, 32},
    {118, "118-help", 32, 32},
    {119, "119-list-chapter", 16, 16},
    {120, "120-list-unanswered", 16, 16},
    {121, "121-list-answered", 16, 16},
    {122, "122-list-photo", 16, 16},
    {125, "125-order-book", 31, 32},
    {126, "126-order-book-disabled", 31, 32},
};

// Renders at the screen's pixel density so that the pictures stay sharp on
// high-density screens; the pixmap still measures its nominal size.
QPixmap render(const QString &resource, QSize size, qreal ratio)
{
    QSvgRenderer svg(resource);
    if (!svg.isValid())
        return {};
    QPixmap pixmap(size * ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter);
    painter.end();
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

qreal screenRatio()
{
    return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
}

// Raw pixels made at build time (premultiplied ARGB, rows top to bottom);
// a null image when the resource is missing or not of that size.
QImage readRaw(const QString &resource, QSize pixels)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    const qsizetype rowBytes = qsizetype(pixels.width()) * 4;
    if (bytes.size() != rowBytes * pixels.height())
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < pixels.height(); ++y)
        std::memcpy(image.scanLine(y), bytes.constData() + y * rowBytes, size_t(rowBytes));
    return image;
}

// The picture "name" (its path below the resources, without ".svg") at the
// screen's density: the raw pixels made for one or two pixels per point,
// else the SVG drawn for the density at hand.
QPixmap picture(const QString &name, QSize size, qreal ratio)
{
    if (ratio == 1.0 || ratio == 2.0) {
        const QImage raw = readRaw(u":/raw/"_s + name + (ratio == 1.0 ? u"-1x.argb"_s : u"-2x.argb"_s),
                                   size * int(ratio));
        if (!raw.isNull()) {
            QPixmap pixmap = QPixmap::fromImage(raw);
            pixmap.setDevicePixelRatio(ratio);
            return pixmap;
        }
    }
    return render(u":/"_s + name + u".svg"_s, size, ratio);
}

}

QPixmap LoadResBitmap(int number)
{
    return LoadResBitmap(number, screenRatio());
}

QPixmap LoadResBitmap(int number, qreal pixelRatio)
{
    for (const Picture &p : Pictures) {
        if (p.number == number)
            return picture(u"bitmaps/"_s + QLatin1String(p.file), QSize(p.width, p.height), pixelRatio);
    }
    return {};
}

QIcon LoadResIcon(const QString &name)
{
    if (name != u"AAA"_s)
        return {};
    // The scalable picture lets the icon engine draw every size itself, and
    // only when a size is asked for.
    return QIcon(u":/icons/kvendo.svg"_s);
}

QCursor LoadResCursor(int number)
{
    if (number == 1) {
        const QPixmap hand = picture(u"cursors/link"_s, QSize(32, 32), screenRatio());
        if (!hand.isNull())
            return QCursor(hand, 12, 1); // the tip of the finger
    }
    return QCursor(Qt::PointingHandCursor);
}

QPixmap LoadResLogo()
{
    return picture(u"logo"_s, QSize(100, 64), screenRatio());
}

}
