#pragma once

#include <QString>

class QWidget;

// The new-book and choose-book dialogs with what follows them. Both return
// true with folder set (ending in "/") when the user created or chose a book.
// owner nullptr: centred over the desktop, as during the start.
bool CreateBook(QString &folder, QWidget *owner);
bool SelectBook(QString &folder, QWidget *owner);
