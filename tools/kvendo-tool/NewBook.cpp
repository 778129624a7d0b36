/*
 * Registers "new-book", which parses its options by hand, turns the type into a style number with
 * parseType, trims the first name to the dialog's limit and calls BookCreation::CreateBookFolder
 * with the books and template folders held in Global. --templates replaces Global::TemplatePath
 * for this run before the book is created.
 */
#include "ToolCommand.h"

#include "core/base/Dos.h"
#include "core/base/Globals.h"
#include "core/base/StrRes.h"
#include "core/book/BookCreation.h"
#include "core/book/cBook.h"

#include <QDir>

namespace {

// "Oma" ... "Du" (any letter case) or the type number 1 to 5; 0 for anything else.
int parseType(const QString &text)
{
    // Each style matches either its name from BookTypeName, ignoring case, or its own digit, so
    // "mama", "MAMA" and that style's number all give the same result.
    for (int style = 1; style <= 5; ++style) {
        if (text.compare(BookTypeName(style), Qt::CaseInsensitive) == 0 || text == QString::number(style))
            return style;
    }
    // 0 is no style in the loop's range, so the caller treats it as an unknown type.
    return 0;
}

}

// Creates a book in the user's books folder the way the new-book dialog
// does, for scripts and tests that need a book without a person at the screen.
static ToolRegistration reg{ToolCommand{
    QStringLiteral("new-book"),
    QStringLiteral("new-book --type Oma|Opa|Mama|Papa|Du [--name FIRSTNAME] [--templates FOLDER]"),
    [](const QStringList &args, QTextStream &out, QTextStream &err) {
        int style = 0;
        QString name;
        bool typeGiven = false;
        for (int i = 0; i < args.size(); ++i) {
            const QString &a = args.at(i);
            // An option counts only when a value follows it; "--type" as the last argument falls
            // to the usage error instead of reading past the end of args.
            const bool hasValue = i + 1 < args.size();
            if (a == QLatin1String("--type") && hasValue) {
                // typeGiven is set even when parseType returns 0, so an unknown value gives the
                // type message rather than the usage text.
                style = parseType(args.at(++i));
                typeGiven = true;
            } else if (a == QLatin1String("--name") && hasValue) {
                name = args.at(++i);
            } else if (a == QLatin1String("--templates") && hasValue) {
                // Changing the global here means CreateBookFolder below uses the given folder in
                // place of the default one.
                Global::TemplatePath = Dos::AddBackslash(QDir(args.at(++i)).absolutePath());
            } else {
                // Any unknown word or an option without its value ends the command here; a
                // repeated option with a value simply overwrites the earlier one.
                err << "usage: kvendo-tool new-book --type Oma|Opa|Mama|Papa|Du [--name FIRSTNAME] [--templates FOLDER]\n";
                return 1;
            }
        }
        // A missing --type and an unrecognised value are reported the same way.
        if (!typeGiven || style == 0) {
            err << "unknown book type; use Oma, Opa, Mama, Papa or Du\n";
            return 1;
        }
        // The dialog's name field takes no more than this.
        name = name.trimmed().left(BookCreation::MaxFirstNameLength).trimmed();
        QString folder, error;
        // CreateBookFolder sets folder to the new book's path, or error to the reason, which is
        // put into the text of message 102 before printing.
        if (!BookCreation::CreateBookFolder(Global::BooksPath, Global::TemplatePath, style, name, folder, error)) {
            err << FillPlaceholders(GetMessageText(102), error) << '\n';
            return 1;
        }
        // StripBackslash drops the trailing separator the folder path carries.
        out << "folder: " << Dos::StripBackslash(folder) << '\n';
        return 0;
    },
    QStringLiteral("Creates a new book in the user folder."),
    QStringLiteral("Creates a book in the \"Books\" folder of the user folder as the new-book\n"
        "dialog does, from the book type's template. Prints \"folder: \" and the new\n"
        "book's folder.\n"
        "\n"
        "--type Oma|Opa|Mama|Papa|Du\n"
        "    The book type, in any letter case, or its number 1 to 5.\n"
        "--name FIRSTNAME\n"
        "    The first name in the book's title, cut to the 32 characters the dialog\n"
        "    takes.\n"
        "--templates FOLDER\n"
        "    Takes the book types from FOLDER instead of the program folder's\n"
        "    \"Template\".\n"
        "\n"
        "Exit code 0 when the book was created, 1 on an unknown type or when the\n"
        "book's folder could not be made, with the reason on standard error.")}};
