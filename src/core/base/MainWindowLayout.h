#pragma once

// Where the main window puts the answer editor and the photo frame: the
// editor column grows with the window up to a largest size and is then
// centred; the photo frame stands to its right. All lengths are twips.
namespace MainWindowLayout {

inline constexpr double PhotoFrameSize = 1695;

struct Placement {
    double editorLeft, editorTop, editorWidth, editorHeight;
    double photoLeft, photoTop;
};

// The placement in an inner area of width x height twips. Sizes may come
// out negative for a window made very small; the caller skips those.
Placement Place(double width, double height);

}
