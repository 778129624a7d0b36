/*
 * Registers "preflight": opens the book, renders it with RenderedBook and passes the book, the
 * rendered document's page setup and its page count to Preflight::check. Each finding prints its
 * own toolLine, followed by a count line. Font substitutes are installed before anything is opened
 * or rendered, and findings never change the exit code.
 */
#include "ToolCommand.h"

#include "core/base/FontSubstitutes.h"
#include "core/base/StrRes.h"
#include "core/book/cBook.h"
#include "core/render/Preflight.h"
#include "core/render/RenderedBook.h"
#include "core/richtext/RichTextDocument.h"

#include <QDir>

// Renders a book folder as the order command does and lists what the check
// before ordering finds in it.
static ToolRegistration reg{ToolCommand{
    QStringLiteral("preflight"),
    QStringLiteral("preflight BOOKFOLDER"),
    [](const QStringList &args, QTextStream &out, QTextStream &err) {
        if (args.size() != 1) {
            err << "usage: kvendo-tool preflight BOOKFOLDER\n";
            return 1;
        }
        // Resolving against the current folder and then calling absolutePath yields a full path
        // without "." or ".." parts even for a relative argument.
        const QString folder = QDir(QDir::current().absoluteFilePath(args.at(0))).absolutePath();
        // Installed before opening and rendering, so the layout is made with the substitute fonts
        // in place.
        FontSubstitutes::install();
        cBook book;
        if (!book.BookOpen(folder)) {
            err << MessageWithDetail(100, book.LastError()) << '\n';
            return 1;
        }
        RenderedBook rendered;
        // Render produces the document and page count that check needs; on failure its LastError
        // goes under message 132 and nothing is checked.
        if (!rendered.Render(book)) {
            err << MessageWithDetail(132, rendered.LastError()) << '\n';
            return 1;
        }
        // The page setup and page count come from the rendered result, so the findings reflect the
        // layout actually produced.
        const QList<Preflight::Finding> findings
            = Preflight::check(book, rendered.document()->pageSetup(), rendered.pageCount());
        for (const Preflight::Finding &finding : findings)
            out << finding.toolLine() << '\n';
        out << "findings: " << findings.size() << '\n';
        // Exit 0 whatever the number of findings; only opening or rendering decides failure.
        return 0;
    },
    QStringLiteral("Check a book before ordering."),
    QStringLiteral(
        "Renders the book in BOOKFOLDER as the order command does and checks what a print service would complain "
        "about. Prints one line per finding, in book order:\n"
        "  photo: N: P ppi         the photo of question N prints at only P pixels per inch (below 200; below 120 it "
        "should be replaced)\n"
        "  empty chapter: TITLE    no question of the chapter is answered, so it is missing from the book\n"
        "  cover: no photo         the cover has no photo\n"
        "  cover: no name          the cover has no name\n"
        "  pages: N over L         the book has N pages, at least 252 (L = 252) or more than 300 (L = 300, it "
        "cannot be ordered)\n"
        "and last \"findings: K\" with their number. Exit code 0 whatever was found; 1 when the book cannot be "
        "opened or rendered (the reason goes to standard error).")}};
