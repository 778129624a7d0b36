#pragma once

#include <QString>
#include <QStringList>

// The user's own word list: words the spell check accepts and the hyphenation
// never splits (names above all). A UTF-8 text file in the user folder, one
// word a line, so the user can also read and edit it with any text editor.
namespace PersonalWords {

// UserPath + "Wörterbuch.txt".
QString filePath();

// The words of the file, in file order, without empty lines, surrounding
// white space or repeats. A missing or unreadable file gives no words.
QStringList load(const QString &path = filePath());

// Writes the words as the whole new file through a temporary file and a
// rename, so a crash leaves the old list or the new one. False with the
// reason in error when it could not be written.
bool save(const QStringList &words, QString *error = nullptr, const QString &path = filePath());

}
