/*
 * Registers "check-book", which opens a book with cBook::BookOpen, prints its question count and
 * caption, and on request writes it back with BookSave. Every failure prints the book's LastError
 * on standard error and gives exit code 1.
 */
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
        // The flag is removed wherever it stands; what remains must be the single folder argument.
        const bool resave = rest.removeAll(QStringLiteral("--resave")) > 0;
        if (rest.size() != 1) {
            err << "usage: kvendo-tool check-book FOLDER [--resave]\n";
            return 1;
        }
        cBook book;
        // A relative FOLDER is resolved against the current folder before the book is opened.
        if (!book.BookOpen(QDir(rest.first()).absolutePath())) {
            err << book.LastError() << '\n';
            return 1;
        }
        out << "questions: " << book.ContentCount() << '\n';
        out << "caption: " << book.Caption() << '\n';
        // Saving comes only after both lines are printed, so a failed save still leaves them on
        // standard output while the exit code becomes 1.
        if (resave && !book.BookSave()) {
            err << book.LastError() << '\n';
            return 1;
        }
        return 0;
    },
    QStringLiteral("Opens a book and reports what it holds."),
    QStringLiteral("Opens the book in FOLDER as Kvendo does and prints \"questions: \" with the\n"
        "number of its questions and \"caption: \" with its title.\n"
        "\n"
        "--resave\n"
        "    Writes the book back afterwards, which brings its file into the\n"
        "    program's own layout; the answers stay as they are.\n"
        "\n"
        "Exit code 0 when the book opened (and was written back), 1 when it could not\n"
        "be opened or written, with the reason on standard error.")}};
