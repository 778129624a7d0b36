#pragma once

#include <QList>

class cBook;

// How far a book has come: answered questions and photos, per chapter and
// for the whole book, and how many pages the printed book will have.
namespace BookProgress {

struct Chapter {
    int start = 0;     // the entry that carries the chapter title
    int questions = 0; // entries of the chapter, the first one included
    int answered = 0;
};

struct Figures {
    int questions = 0;
    int answered = 0; // entries with an answer
    int photos = 0;   // entries with a photo the book would print
    QList<Chapter> chapters;
};

Figures Count(const cBook &book);

// A quick estimate of the printed pages from the length of the texts and
// the number of photos, laid out as the book's design sets them (page,
// type size, line spacing, a new page for each chapter). It reads no file
// and takes well under a millisecond for a catalogue.
double QuickEstimate(const cBook &book);

struct Pages {
    int pages = 0;
    // True when the figure comes from the book's last rendering; exact as
    // long as nothing changed since, otherwise that count moved on by what
    // the quick estimate says changed.
    bool fromRendering = false;
    bool exact = false;
};
Pages PrintedPages(const cBook &book);

}
