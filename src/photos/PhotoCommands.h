#pragma once

class cBook;
class QWidget;

// What the main window's photo and cover commands do to the book, for the
// main window to call after its own questions (photo menu, message 133).
namespace PhotoCommands {

// Chooses and stores a new photo for question index (1-based). Only once
// the new photo is stored are the question's old photo files deleted and
// the new name put into the book. True when the book changed; the caller
// then shows the photo and saves the book.
bool ReplaceQuestionPhoto(QWidget *owner, cBook &book, int index);

// Deletes the question's photo files and clears its name in the book.
// True when there was a photo; the caller then clears the frame and saves.
bool RemoveQuestionPhoto(cBook &book, int index);

// The cover editor over owner for the book: centred, initialised, shown
// modally. Returns its Result: 1 OK (the book's cover name and photo
// changed; the caller saves the book), 2 Abbrechen.
int EditCover(QWidget *owner, cBook &book);

}
