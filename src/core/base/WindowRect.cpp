/*
 * Converts window rectangles to and from the settings text and keeps them on screen; CenteredRect
 * places by arithmetic and leaves the reachability rule to ClampToScreen.
 */
#include "WindowRect.h"

#include "Utilities.h"

#include <algorithm>

QString FormatWindowRect(const WinRect &r)
{
    return QStringLiteral("%1,%2,%3,%4").arg(r.left).arg(r.top).arg(r.right).arg(r.bottom);
}

WinRect ParseWindowRect(const QString &text)
{
    // Far beyond any screen, yet small enough that widths, heights and the
    // sums of placing the window stay within int for any file's numbers.
    constexpr int limit = 1'000'000;
    // NextToken is one-based, so reading starts at 1; once the text runs out each further piece is
    // empty and reads 0, so "10,20" gives 10, 20, 0, 0.
    int pos = 1;
    const QString sep = QStringLiteral(",");
    const auto next = [&] { return std::clamp(ReadNumber(NextToken(pos, text, sep)), -limit, limit); };
    WinRect r;
    r.left = next();
    r.top = next();
    r.right = next();
    r.bottom = next();
    return r;
}

void ClampToScreen(WinRect &r, const QSize &screen)
{
    const int sw = screen.width();
    const int sh = screen.height();
    // Sizes are capped at the screen's before a moved window's far edge is set: a 2000-wide window
    // at left -50 on a 1600-wide screen becomes 1 to 1601.
    const int w = qMin(r.width(), sw);
    const int h = qMin(r.height(), sh);
    if (r.left < 0) {
        r.left = 1;
        r.right = r.left + w;
    } else if (r.left > sw - 100) {
        r.left = sw - 100;
        r.right = r.left + w;
    }
    if (r.top < 0) {
        r.top = 1;
        r.bottom = r.top + h;
    } else if (r.top > sh - 100) {
        r.top = sh - 100;
        r.bottom = r.top + h;
    }
}

WinRect CenteredRect(const QSize &window, const WinRect &owner, const QSize &screen)
{
    WinRect r;
    r.left = owner.left + owner.width() / 2 - window.width() / 2;
    r.top = owner.top + owner.height() / 2 - window.height() / 2;
    r.right = r.left + window.width();
    r.bottom = r.top + window.height();
    ClampToScreen(r, screen);
    return r;
}
