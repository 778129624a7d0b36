#pragma once

// Layout lengths inside the windows are twips (1/1440 inch); widgets are
// placed in pixels. The conversion uses the primary screen's logical DPI,
// so at 96 DPI one pixel is 15 twips, and the layout grows with the user's
// text scaling the way the original twip layouts did.
namespace Twips {

double perPixelX();
double perPixelY();

// Rounded to the nearest pixel.
int toPixelsX(double twips);
int toPixelsY(double twips);

double fromPixelsX(int pixels);
double fromPixelsY(int pixels);

}
