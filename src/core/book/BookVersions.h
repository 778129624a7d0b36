#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class cBook;

// Earlier versions of a book, kept in the folder "Versionen" inside the book
// folder: a dated copy of the book file from the first save of each day
// ("content-2026-12-13.xml", a further one of the same day
// "content-2026-12-13-2.xml"), and the photos the user replaced or removed,
// each with its preview. At most MaxCopies copies stay, the oldest go first;
// a kept photo goes once no remaining copy names it.
//
// Nothing else of the program looks into that folder: book files name only
// bare file names of the book folder itself.
namespace BookVersions {

constexpr int MaxCopies = 30;

// "Versionen".
QString folderName();
// bookFolder's "Versionen/".
QString folder(const QString &bookFolder);

struct Copy {
    QString fileName;
    QDate day;
    int number = 1; // 1 for the day's first copy, 2, 3 ... for further ones
};

// The copies kept for a book, oldest first.
QList<Copy> copies(const QString &bookFolder);
// "content-" date ".xml", with "-" number before ".xml" from the second on.
QString copyName(const QDate &day, int number);
// True with copy set when fileName is a copy's name with a real date.
bool parseCopyName(const QString &fileName, Copy &copy);

// The day the daily copy is dated by; tests set their own (an empty
// function brings back the system's date).
void setToday(std::function<QDate()> today);
QDate today();

// Before a save: keeps the book file as it is now as today's copy, unless
// today already has one or there is no book file yet; then removes what
// the limit says. False with error only when a copy was due and could not
// be made; the save itself does not depend on it.
bool keepDailyCopy(const QString &bookFolder, QString &error);
// Keeps the book file as it is now as a further copy of today, whatever
// copies there are; fileName receives the copy's name.
bool keepCopy(const QString &bookFolder, QString &fileName, QString &error);
// Removes the oldest copies beyond MaxCopies, then the kept photos that no
// remaining copy names and that were put aside before the oldest remaining
// copy's day (so a photo removed on the day it was added stays as long as
// the copies of that day).
void prune(const QString &bookFolder);

// Moves a file of the book folder (a photo or its preview) into
// "Versionen" instead of deleting it. True when it was moved or was not
// there; false with error when it stays where it is (an unlike file of the
// same name is kept there already, or the move failed).
bool retireFile(const QString &bookFolder, const QString &name, QString &error);

// The bare picture names a book file names: the questions' photos and the
// cover photo, each once, in book order.
QStringList pictureNames(const cBook &book);

struct Summary {
    bool readable = false;
    int answered = 0;  // questions with an answer
    int photos = 0;    // pictures named (questions and cover)
    QDateTime saved;   // when that state of the book was written
    QString error;     // why it cannot be read
};
Summary describe(const QString &bookFolder, const Copy &copy);

// Puts a kept copy back as the book file: the present book file is kept as
// a further copy of today first, then the chosen one replaces it safely; its
// photos come back from "Versionen", and photos only the present state
// named go there. False with error when the book file was not replaced
// (nothing changed then but an extra copy); true otherwise, with warning
// set when some photo could not be moved (it is still in one of the two
// folders).
bool restore(const QString &bookFolder, const QString &copyFileName, QString &error, QString &warning);

}
