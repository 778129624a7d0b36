/*
 * Builds the program's pictures from SVG resources. A numbered table gives each bitmap's file and
 * nominal size, and LoadResBitmap looks the number up and renders it at the screen's pixel ratio.
 * The link cursor and the logo use the same renderer, while the icon loads its SVG directly. An
 * unknown number or name yields a null pixmap or icon, and the cursor falls back to the system
 * pointing hand.
 */
#include "BitmapRes.h"

#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>

using namespace Qt::StringLiterals;

namespace BitmapRes {

namespace {

// Number is the key LoadResBitmap searches for, file the base name under :/bitmaps/ without .svg,
// and width and height the size in device-independent pixels.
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
    // At ratio 2 a 32 by 32 picture gets 64 by 64 device pixels; setting the ratio afterwards
    // makes it measure 32 by 32 again.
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
    // Without a QGuiApplication object the ratio is 1.0.
    return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
}

}

QPixmap LoadResBitmap(int number)
{
    for (const Picture &p : Pictures) {
        if (p.number == number)
            return render(u":/bitmaps/"_s + QLatin1String(p.file) + u".svg"_s,
                          QSize(p.width, p.height), screenRatio());
    }
    return {};
}

QIcon LoadResIcon(const QString &name)
{
    if (name != u"AAA"_s)
        return {};
    // The scalable picture lets the icon engine draw every size itself.
    return QIcon(u":/icons/kvendo.svg"_s);
}

QCursor LoadResCursor(int number)
{
    if (number == 1) {
        const QPixmap hand = render(u":/cursors/link.svg"_s, QSize(32, 32), screenRatio());
        if (!hand.isNull())
            return QCursor(hand, 12, 1); // the tip of the finger
    }
    return QCursor(Qt::PointingHandCursor);
}

QPixmap LoadResLogo()
{
    return render(u":/logo.svg"_s, QSize(100, 64), screenRatio());
}

}
