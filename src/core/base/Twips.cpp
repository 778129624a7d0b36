/*
 * Converts twips to pixels and back using the primary screen's logical DPI, asked afresh on every
 * call, so nothing is cached.
 */
#include "Twips.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace Twips {

namespace {

constexpr double TwipsPerInch = 1440.0;
constexpr double FallbackDpi = 96.0; // no screen yet (headless tools)

double dpi(bool horizontal)
{
    const QScreen *screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    if (!screen)
        return FallbackDpi;
    const double d = horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY();
    return d > 0 ? d : FallbackDpi;
}

}

double perPixelX() { return TwipsPerInch / dpi(true); }
double perPixelY() { return TwipsPerInch / dpi(false); }

// Example at 120 DPI: one pixel is 12 twips, so 1695 twips is 141.25 and rounds to 141 pixels.
int toPixelsX(double twips) { return int(std::lround(twips / perPixelX())); }
int toPixelsY(double twips) { return int(std::lround(twips / perPixelY())); }

double fromPixelsX(int pixels) { return pixels * perPixelX(); }
double fromPixelsY(int pixels) { return pixels * perPixelY(); }

}
