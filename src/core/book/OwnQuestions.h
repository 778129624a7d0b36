#pragma once

#include <QString>

class cBook;

// The user's own questions and chapters, and changes to the wording of the
// catalogue's questions. Everything is kept as ordinary question entries of
// the book file (style 1, the title as typed, a chapter title on a chapter's
// first entry), so a book with own questions reads in any build as an
// ordinary book. Nothing here writes the file and nothing here ever drops an
// answer or a photo: an entry goes only while it has neither.
namespace OwnQuestions {

inline constexpr int MaxQuestionLength = 500;
inline constexpr int MaxChapterNameLength = 80;

// A question is cleaned exactly as an answer is (line breaks allowed).
QString CleanQuestion(const QString &text);
// A chapter name is one line: control characters and line breaks become
// blanks, runs of blanks one blank, none at the ends.
QString CleanChapterName(const QString &text);

// Why a cleaned text cannot be taken, in German for the user; "" when it can.
QString QuestionProblem(const QString &cleanQuestion);
QString ChapterNameProblem(const QString &cleanName);

// The entry that opens the chapter of entry index (0 for entries before the
// first chapter title), and the last entry of that chapter.
int ChapterStart(const cBook &book, int index);
int ChapterEnd(const cBook &book, int index);
// Whether the book's chapter titles read "Kapitel N" + line feed + name, as
// the catalogues' do; a new chapter then gets that form too.
bool NumbersChapters(const cBook &book);
// Gives every chapter title of the form "Kapitel N" + line feed + name the
// number of its chapter in the book, counting every chapter title.
void RenumberChapters(cBook &book);

// A new ordinary question right after entry after, in its chapter. The new
// entry's number, or 0 with error.
int InsertQuestion(cBook &book, int after, const QString &question, QString &error);
// A new chapter after the chapter of entry index: its first entry, an own
// question, carries the chapter title. Chapter numbers after it move up.
// The new entry's number, or 0 with error.
int InsertChapter(cBook &book, int index, const QString &chapterName, const QString &question, QString &error);
// New wording for an ordinary question (style 1), the catalogue's or one's
// own. History entries keep theirs: year and events belong to the catalogue.
bool ChangeQuestion(cBook &book, int index, const QString &question, QString &error);

enum class Removal { Allowed, NoSuchQuestion, OnlyQuestion, HasAnswer, HasPhoto, HasAnswerAndPhoto };
Removal CanRemove(const cBook &book, int index);
QString RemovalRefusal(Removal why);
// True when entry index is the only entry of its chapter, so that the chapter
// goes with it.
bool IsOnlyEntryOfChapter(const cBook &book, int index);
// Takes out an entry that has neither answer nor photo. A chapter title on
// it moves to the chapter's next entry; a chapter left without entries goes,
// and the chapter numbers after it move down.
bool RemoveQuestion(cBook &book, int index, QString &error);

}
