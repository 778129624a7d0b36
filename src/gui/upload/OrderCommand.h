#pragma once

#include "core/render/BookPdfExport.h"

#include <QString>

#include <functional>
#include <memory>

class cBook;
class QWidget;

// Renders the book hidden, as for ordering. Returns the rendered book, or
// nullptr with the reason in error. The main window passes the renderer.
using RenderForOrder = std::function<std::unique_ptr<BookPdfExport>(cBook &book, QString &error)>;

// The order command after the main window has saved the answer: the
// questions about an incomplete book, the hidden rendering, the page limit
// and the order dialog. The rendered book is released before it returns;
// the caller restores its status line afterwards. Returns the question
// chosen in the dialog's list of findings (the main window then shows it),
// or 0.
int OrderBook(QWidget *mainWindow, cBook &book, const RenderForOrder &render);

// Books with more pages cannot be printed.
constexpr int MaxOrderPages = 300;
