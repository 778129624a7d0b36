#pragma once

#include "core/render/BookRenderer.h"

#include <functional>

class QWidget;
class cBook;
class frmMain;
class frmRender;

// The print preview command: render the book, warn about its length, show
// the preview with the remembered rectangle and zoom, remember them again.
namespace PreviewCommand {

// Page counts from which the preview warns (message 111) and above which a
// book cannot be printed (message 112).
constexpr int WarnPages = 252;
constexpr int MaxPages = 300;

struct Hooks {
    // The main window's status line: the progress while rendering; an
    // empty text gives it back its question counter.
    BookRenderer::StatusLine statusLine;
    // Called with the loaded window just before it is shown modally (tests).
    std::function<void(frmRender &window)> beforeShow;
};

// Everything after the main window stored the answer and marked the
// bookmark: render with the scroll to the bookmark, the page-limit
// messages, the window modally, its rectangle and zoom written back.
// Returns the question chosen in the check before printing (the main
// window then shows it), or 0.
int Run(QWidget *mainWindow, cBook &book, const Hooks &hooks = {});

// The main window's print preview command, complete: the answer saved, the
// question on screen bookmarked, then Run with the main window's status line.
void ShowPreview(frmMain &main);

// "PreviewZoom" as the preview starts with it, read with the program's
// number rule ("125.0" is 125, text that is no number 0): below 25 gives
// 75, above 200 gives 200.
QString StartZoom(const QString &setting);

}
