#pragma once

#include <QRectF>
#include <QSizeF>

// Where the photo frame puts a picture: the picture keeps its proportions and
// is made to fit a square box, then placed in the frame. All lengths are
// twips; the natural size is the picture's pixel size in twips at the
// screen's resolution.
namespace PhotoFrameLayout {

inline constexpr double BoxSize = 1470;   // the square the picture must fit
inline constexpr double FrameSize = 1710; // the frame it is centred in
inline constexpr double Margin = 120;     // from the frame's edge to the box

// The shown size: unchanged when the picture fits; otherwise the wider side
// becomes 1470 and the other one follows, rounded to whole twips. An empty
// size stays empty.
QSizeF ScaledSize(const QSizeF &natural);

// The shown rectangle inside the control. A landscape picture that fills the
// box's width sits at the top of the box; everything else is centred in the
// frame (a side of 1470 then starts at the margin).
QRectF PictureRect(const QSizeF &natural);

}
