#pragma once

#include <QSize>
#include <QString>

// A window's outer rectangle as the settings file stores it: left, top,
// right, bottom in screen pixels (right and bottom exclusive, so a window at
// 120, 80 of 900 × 650 is "120,80,1020,730").
struct WinRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const WinRect &) const = default;
};

QString FormatWindowRect(const WinRect &r);
// Missing or non-numeric pieces read as 0; numbers are bounded to
// +-1,000,000, far beyond any screen.
WinRect ParseWindowRect(const QString &text);

// Keeps a rectangle usable on a screen of the given size: at least 100
// pixels of a window that lay off to the right or below stay reachable, a
// window off to the left or above starts one pixel inside.
void ClampToScreen(WinRect &r, const QSize &screen);

// The rectangle of a window of the given size centred over owner, clamped.
WinRect CenteredRect(const QSize &window, const WinRect &owner, const QSize &screen);
