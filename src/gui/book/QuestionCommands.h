#pragma once

#include <functional>

class QWidget;
class cBook;

// The commands for own questions, as the question list and the main
// window's command menu run them: the dialog, the checks with their
// messages, the change of the book in memory and the save right after it.
namespace QuestionCommands {

// Writes the book file through the safe save; false after a failure, which
// it has shown to the user. The book in memory keeps the change either way
// and the next save writes it.
using SaveBook = std::function<bool()>;

// What a command did to the numbers of the book's entries.
struct Change {
    bool changed = false;
    int select = 0; // the entry to show or select now: the new, changed or following one
    int at = 0;     // where an entry came in (shift +1) or went (shift -1)
    int shift = 0;
    int count = 0;  // entries after the command

    // The number that an entry had before the command has now; a removed
    // entry's place goes to the one that followed it (the one before it
    // when it was the last).
    int adjust(int index) const
    {
        if (shift > 0 && index >= at)
            return index + 1;
        if (shift < 0 && index > at)
            return index - 1;
        if (shift < 0 && index == at)
            return index > count ? count : index;
        return index;
    }
};

// "Eigene Frage einfügen…": a new question after entry after.
Change InsertQuestion(QWidget *owner, cBook &book, int after, const SaveBook &save);
// "Neues Kapitel…": a new chapter after the chapter of entry index.
Change NewChapter(QWidget *owner, cBook &book, int index, const SaveBook &save);
// "Frage ändern…": new wording for entry index.
Change ChangeQuestion(QWidget *owner, cBook &book, int index, const SaveBook &save);
// "Frage entfernen": entry index, after a question, only while it has
// neither answer nor photo.
Change RemoveQuestion(QWidget *owner, cBook &book, int index, const SaveBook &save);

}
