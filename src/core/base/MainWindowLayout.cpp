/*
 * Computes the editor and photo rectangles from the inner area's size alone, keeping no state; the
 * only rounding is WholeNumber's, halves to even.
 */
#include "MainWindowLayout.h"

#include "Utilities.h"

namespace MainWindowLayout {

namespace {

constexpr double EditorColumnLeft = 2760;
constexpr double PhotoGap = 300;
constexpr double RightMargin = 600;
constexpr double MaxEditorWidth = 8025;
constexpr double EditorTop = 300;
constexpr double VerticalMargins = 600;
constexpr double MaxEditorHeight = 10000;

}

Placement Place(double width, double height)
{
    Placement p{};
    double w = WholeNumber(width - EditorColumnLeft - PhotoFrameSize - RightMargin);
    double x = EditorColumnLeft;
    // Surplus width is split evenly on both sides: for width 20000, w = 20000 - 2760 - 1695 - 600
    // = 14945, so x = 2760 + 3460 = 6220 and w = 8025; photoLeft becomes 6220 + 8025 + 300 =
    // 14545.
    if (w > MaxEditorWidth) {
        x = EditorColumnLeft + WholeNumber((w - MaxEditorWidth) / 2);
        w = MaxEditorWidth;
    }
    double h = WholeNumber(height - VerticalMargins);
    double y = EditorTop;
    if (h > MaxEditorHeight) {
        y = EditorTop + WholeNumber((h - MaxEditorHeight) / 2);
        h = MaxEditorHeight;
    }
    p.editorLeft = x;
    p.editorTop = y;
    p.editorWidth = w;
    p.editorHeight = h;
    p.photoTop = y;
    p.photoLeft = x + w + PhotoGap;
    return p;
}

}
