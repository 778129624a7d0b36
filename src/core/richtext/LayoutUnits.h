#pragma once

#include <QPaintDevice>

class QTextDocument;

namespace RichText {

// Every conversion between the document's units (twips, points) and the
// layout device lives here. Pages are laid out once against one fixed
// high-resolution device, so preview and PDF get the same line heights and
// the same page breaks whatever screen or printer they end up on.
//
// Qt's text layout scales some lengths by the device's resolution and leaves
// others alone (measured on Qt 6.4): frame margins, padding and borders, block
// top and bottom margins, fixed, minimum and added line heights, tab
// positions and table cell spacing are taken as pixels of the screen's
// default resolution and scaled; page size, block left and right margins and
// the first-line indent are taken as device pixels. convertForLayout() writes
// each kind the way Qt reads it.
namespace Units {

// Resolution of the layout device; one device pixel is two twips.
constexpr int LayoutDpi = 720;

QPaintDevice *layoutDevice();

inline double twipsToDevice(double twips) { return twips * LayoutDpi / 1440.0; }
inline double deviceToTwips(double device) { return device * 1440.0 / LayoutDpi; }
inline double pointsToDevice(double points) { return points * LayoutDpi / 72.0; }
inline double deviceToPoints(double device) { return device * 72.0 / LayoutDpi; }
inline double twipsToPoints(double twips) { return twips / 20.0; }
// For any other paint device (a continuous editor on the screen).
inline double twipsToPixels(double twips, double dpi) { return twips * dpi / 1440.0; }

// The factor by which Qt multiplies the "scaled" lengths above on the layout
// device. Measured once, because it depends on the screen Qt takes as default.
double qtScaleFactor();

// Rewrites every length of a layout copy from points to what Qt's layout
// expects on the layout device. The copy is never saved.
void convertForLayout(QTextDocument *layoutCopy);

// Rewrites every length of a document that a text view shows without a
// paint device of its own (Qt then takes each length as a screen pixel)
// from points to pixels at dpi, so that indents and paragraph spacing show
// at their true size beside the fonts. Spaces after and before paragraphs
// add up, as in convertForLayout.
void convertForScreen(QTextDocument *document, double dpi);

}

}
