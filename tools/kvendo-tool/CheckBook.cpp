#include "ToolCommand.h"

#include "core/base/Dos.h"
#include "core/base/Globals.h"
#include "core/book/cBook.h"

#include <QDir>

// Opens a book folder as the program does and reports what it found; with
// --resave it writes the book back, which normalises the file's layout.
static ToolRegistration reg{ToolCommand{
    QStringLiteral("check-book"),
    QStringLiteral("check-book FOLDER [--resave]"),
    [](const QStringList &args, QTextStream &out, QTextStream &err) {
        QStringList rest = args;
        const bool resave = rest.removeAll(QStringLiteral("--resave")) > 0;
        if (rest.size() != 1) {
            err << "usage: kvendo-tool check-book FOLDER [--resave]\n";
            return 1;
        }
        cBook book;
        if (!book.BookOpen(QDir(rest.first()).absolutePath())) {
            err << book.LastError() << '\n';
            return 1;
        }
        out << "questions: " << book.ContentCount() << '\n';
        out << "caption: " << book.Caption() << '\n';
        if (resave && !book.BookSave()) {
            err << book.LastError() << '\n';
            return 1;
        }
        return 0;
    }}};
