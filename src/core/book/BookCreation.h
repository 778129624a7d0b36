#pragma once

#include <QString>
#include <QStringList>

// Creating a book folder from a type's template and listing the books, without
// any window: the dialogs of CreateBook and SelectBook and kvendo-tool's
// new-book share this.
namespace BookCreation {

// The longest first name the new-book dialog takes.
constexpr int MaxFirstNameLength = 32;

// The folder name a new book gets before the counter: the type word, or the
// type word, a blank and the cleaned first name.
QString BookFolderName(const QString &typeWord, const QString &firstName);

// booksPath + name, or the first of "name - 2", "name - 3" ... that is free.
// No trailing "/".
QString FreeBookFolder(const QString &booksPath, const QString &name);

// Makes the book folder of a new book of type style (1 to 5) for firstName
// in booksPath, copies templatePath's folder of that type into it and
// writes the first name into the book file. Returns true with folder set
// (ending in "/"), or false with lastError set; a folder that could not be
// made leaves folder as the path that was tried. Only the folder itself is
// checked:
// template files that cannot be copied or a name that cannot be filled in
// leave the book as it is, which opening it reports.
bool CreateBookFolder(const QString &booksPath, const QString &templatePath, int style, const QString &firstName,
                      QString &folder, QString &lastError);

// Puts the first name into the book file's empty "<name></name>" element.
// Any other spelling of the element is left alone.
QByteArray FillFirstName(const QByteArray &bookFile, const QString &firstName);

// The book folder names in booksPath, without the one whose path is openBookPath.
QStringList OtherBookNames(const QString &booksPath, const QString &openBookPath);

}
