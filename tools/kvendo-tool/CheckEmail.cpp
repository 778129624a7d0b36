#include "ToolCommand.h"

#include "core/upload/EmailAddressCheck.h"

// Applies the program's e-mail address rule, as the upload does before it
// sends a book.
static ToolRegistration reg{ToolCommand{
    QStringLiteral("check-email"),
    QStringLiteral("check-email ADDRESS"),
    [](const QStringList &args, QTextStream &out, QTextStream &err) {
        if (args.size() != 1) {
            err << "usage: kvendo-tool check-email ADDRESS\n";
            return 1;
        }
        const bool valid = EmailAddressCheck::isValid(args.first());
        out << (valid ? "valid" : "invalid") << '\n';
        return valid ? 0 : 1;
    }}};
