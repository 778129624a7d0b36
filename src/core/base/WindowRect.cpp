#include "WindowRect.h"

#include "Utilities.h"

QString FormatWindowRect(const WinRect &r)
{
    return QStringLiteral("%1,%2,%3,%4").arg(r.left).arg(r.top).arg(r.right).arg(r.bottom);
}

WinRect ParseWindowRect(const QString &text)
{
    int pos = 1;
    const QString sep = QStringLiteral(",");
    WinRect r;
    r.left = ReadNumber(NextToken(pos, text, sep));
    r.top = ReadNumber(NextToken(pos, text, sep));
    r.right = ReadNumber(NextToken(pos, text, sep));
    r.bottom = ReadNumber(NextToken(pos, text, sep));
    return r;
}

void ClampToScreen(WinRect &r, const QSize &screen)
{
    const int sw = screen.width();
    const int sh = screen.height();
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
