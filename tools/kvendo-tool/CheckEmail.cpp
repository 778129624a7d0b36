/*
 * Registers "check-email", which passes its single argument to EmailAddressCheck::isValid and
 * prints the verdict.
 */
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
        // The exit code mirrors the verdict, so a script can test an address without reading the
        // output; a wrong argument count also gives 1 but prints only the usage.
        return valid ? 0 : 1;
    },
    QStringLiteral("Checks an e-mail address as the order does."),
    QStringLiteral("Applies the rule the order applies before it sends a book to ADDRESS and\n"
        "prints \"valid\" or \"invalid\".\n"
        "\n"
        "Exit code 0 when the address is valid, 1 when it is not.")}};
