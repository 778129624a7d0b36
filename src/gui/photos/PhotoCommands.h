#pragma once

#include <QString>

class cBook;
class QWidget;

// The entries the main window's commands call into this part of the
// program (see also SelectImage).
namespace PhotoCommands {

// The cover editor over owner for the book: centred, initialised, shown
// modally. Returns its Result: 1 OK (the book's cover name and photo
// changed; the caller saves the book), 2 Abbrechen.
int EditCover(QWidget *owner, cBook &book);

// SelectImage for a question's photo, in the form the main window takes.
bool SelectQuestionImage(QWidget *owner, QString &sImageFile);

}
