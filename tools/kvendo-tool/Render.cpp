/*
 * Registers "render": opens the book, lets RenderBookForOrder build a BookPdfExport, writes its
 * PDF to the given path and prints the page count. Each stage reports under its own message
 * number: 100 for opening, 132 for rendering, 123 for writing.
 */
#include "ToolCommand.h"

#include "core/base/Dos.h"
#include "core/base/FontSubstitutes.h"
#include "core/base/Globals.h"
#include "core/base/StrRes.h"
#include "core/book/cBook.h"
#include "core/render/RenderedBook.h"

#include <QDir>

// Renders a book folder headless exactly as the order command does and
// writes the PDF that the upload would send.
static ToolRegistration reg{ToolCommand{
    QStringLiteral("render"),
    QStringLiteral("render BOOKFOLDER OUT.pdf"),
    [](const QStringList &args, QTextStream &out, QTextStream &err) {
        if (args.size() != 2) {
            err << "usage: kvendo-tool render BOOKFOLDER OUT.pdf\n";
            return 1;
        }
        // main() has made the caller's folder current again.
        const QDir start = QDir::current();
        // Both arguments are resolved against the current folder before any book code runs, so
        // relative paths mean the caller's folder.
        const QString folder = QDir(start.absoluteFilePath(args.at(0))).absolutePath();
        const QString pdf = start.absoluteFilePath(args.at(1));
        // Installed before the book is opened, so rendering uses the substitute fonts.
        FontSubstitutes::install();
        cBook book;
        if (!book.BookOpen(folder)) {
            err << MessageWithDetail(100, book.LastError()) << '\n';
            return 1;
        }
        QString error;
        // A null pointer signals failure with the reason in error; the unique_ptr frees the export
        // when the lambda returns on any path.
        const std::unique_ptr<BookPdfExport> rendered = RenderBookForOrder(book, error);
        if (!rendered) {
            err << MessageWithDetail(132, error) << '\n';
            return 1;
        }
        // The empty braces pass a default-constructed second argument; error is reused for the
        // reason.
        if (!rendered->exportPdf(pdf, {}, error)) {
            err << MessageWithDetail(123, error) << '\n';
            return 1;
        }
        // The page count is read from the same export that wrote the PDF.
        out << "pages: " << rendered->pageCount() << '\n';
        return 0;
    },
    QStringLiteral("Renders a book into its print-ready PDF."),
    QStringLiteral("Renders the book in BOOKFOLDER as the order does and writes the PDF the\n"
        "order would send to OUT.pdf. Prints \"pages: \" and the number of pages.\n"
        "\n"
        "Exit code 0 when the PDF was written, 1 when the book could not be opened or\n"
        "rendered or the PDF could not be written, with the reason on standard error.")}};
