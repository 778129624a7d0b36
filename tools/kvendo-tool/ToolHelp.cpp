#include "ToolHelp.h"

using namespace Qt::StringLiterals;

namespace {

// One line for the manual page's NAME section (and the whatis database).
const QString oneLine = u"Kvendo's books, photos and PDFs from the command line"_s;

// What the tool is and how every command behaves; the start of the
// overview and the manual page's description.
const QString overview = uR"(kvendo-tool does on the command line what Kvendo does in its windows: it
creates, checks and renders books, stores photos, writes the print-ready
PDF and sends a book to the publisher, with the program's own code. Scripts
and tests use it where nobody sits at the screen.

It reads the program's files from the folder its executable is in (in the
package /usr/lib/kvendo, which /usr/bin/kvendo-tool links to) and works on
the same user folder as Kvendo: "Kvendo" in the documents folder (normally
~/Documents/Kvendo), or ~/.local/share/Kvendo when there is no documents
folder. A command that runs creates the user folder and its "Books" folder
when they are missing; --help and --version create nothing.

Results are printed on standard output as "word: value" lines, errors on
standard error in the program's own German words. The exit code is 0 on
success and 1 on a failure or a wrong command line.)"_s;

const QString usageLines = uR"(usage: kvendo-tool COMMAND [ARGUMENTS]
       kvendo-tool [COMMAND] --help
       kvendo-tool --version)"_s;

// Paragraphs of a text; each paragraph keeps its lines.
QList<QStringList> paragraphs(const QString &text)
{
    QList<QStringList> result;
    QStringList current;
    for (const QString &line : text.split(u'\n')) {
        if (line.trimmed().isEmpty()) {
            if (!current.isEmpty())
                result << current;
            current.clear();
        } else {
            current << line;
        }
    }
    if (!current.isEmpty())
        result << current;
    return result;
}

// Text as troff takes it literally: a backslash printed, a hyphen as the
// minus sign a shell needs when the line is copied, and no line read as a
// request because of its first character. Letters beyond ASCII ("ö" in
// "Wörterbuch.txt") are written as groff's named code points: a page's
// encoding is only guessed by man and preconv, the escape is always read.
QString troff(const QString &text)
{
    QString t = text;
    t.replace(u'\\', u"\\e"_s);
    t.replace(u'-', u"\\-"_s);
    if (t.startsWith(u'.') || t.startsWith(u'\''))
        t.prepend(u"\\&"_s);
    QString ascii;
    for (const QChar c : std::as_const(t)) {
        if (c.unicode() < 0x80)
            ascii += c;
        else
            ascii += u"\\[u"_s + QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0') + u']';
    }
    return ascii;
}

void appendTroffText(QString &page, const QString &text)
{
    for (const QStringList &para : paragraphs(text)) {
        // An explained item: a line followed by lines indented by four spaces.
        const bool item = para.size() > 1 && para.at(1).startsWith(u"    "_s) && !para.at(0).startsWith(u' ');
        if (!item) {
            page += u".PP\n"_s;
            for (const QString &line : para)
                page += troff(line.trimmed()) + u'\n';
            continue;
        }
        for (const QString &line : para) {
            if (line.startsWith(u"    "_s))
                page += troff(line.trimmed()) + u'\n';
            else
                page += u".TP\n\\fB"_s + troff(line.trimmed()) + u"\\fR\n"_s;
        }
    }
}

}

namespace ToolHelp {

void printOverview(const QList<ToolCommand> &commands, QTextStream &out)
{
    out << usageLines << "\n\n" << overview << "\n\nCommands:\n";
    for (const ToolCommand &c : commands) {
        out << "  " << c.usage << '\n';
        if (!c.summary.isEmpty())
            out << "      " << c.summary << '\n';
    }
    out << "\n\"kvendo-tool COMMAND --help\" explains a command.\n";
}

void printCommand(const ToolCommand &command, QTextStream &out)
{
    out << "usage: kvendo-tool " << command.usage << '\n';
    if (!command.summary.isEmpty())
        out << '\n' << command.summary << '\n';
    if (!command.description.isEmpty())
        out << '\n' << command.description << '\n';
}

QString manualPage(const QList<ToolCommand> &commands, const QString &date)
{
    QString page;
    page += u".\\\" Written by kvendo-tool from its own help texts; edit those, not this page.\n"_s;
    page += u".TH KVENDO\\-TOOL 1 \""_s + date + u"\" \"Kvendo "_s + QStringLiteral(KVENDO_VERSION) + u"\" \"User Commands\"\n"_s;
    page += u".SH NAME\nkvendo\\-tool \\- "_s + troff(oneLine) + u'\n';
    page += u".SH SYNOPSIS\n"_s;
    page += u".B kvendo\\-tool\n.I COMMAND\n.RI [ ARGUMENTS ]\n.br\n"_s;
    page += u".B kvendo\\-tool\n.RI [ COMMAND ]\n.B \\-\\-help\n.br\n"_s;
    page += u".B kvendo\\-tool \\-\\-version\n"_s;
    page += u".SH DESCRIPTION\n"_s;
    appendTroffText(page, overview);
    page += u".SH COMMANDS\n"_s;
    for (const ToolCommand &c : commands) {
        page += u".SS "_s + troff(c.name) + u'\n';
        page += u".PP\n\\fBkvendo\\-tool\\fR "_s + troff(c.usage) + u'\n';
        appendTroffText(page, c.summary);
        appendTroffText(page, c.description);
    }
    page += u".SH FILES\n"_s;
    page += u".TP\n.I /usr/lib/kvendo\n"_s
            u"The program folder: the book types' templates in \"Template\", the book typeface in \"fonts\", "_s
            u"the publisher's configuration.\n"_s;
    page += u".TP\n.I ~/Documents/Kvendo\n"_s
            u"The user folder: \"settings.ini\" and one folder per book in \"Books\".\n"_s;
    page += u".SH SEE ALSO\n.BR kvendo (1)\n"_s;
    return page;
}

}
