#include "ToolCommand.h"

#include "core/base/FontSubstitutes.h"
#include "core/render/BookFonts.h"
#include "core/richtext/RichTextDocument.h"

#include <QDir>

// Loads an RTF file into the rich-text engine, lays it out in pages and
// writes the print-ready PDF, the way the book's PDF is made for printing.
static ToolRegistration reg{ToolCommand{
    QStringLiteral("rtf-to-pdf"),
    QStringLiteral("rtf-to-pdf IN.rtf OUT.pdf"),
    [](const QStringList &args, QTextStream &out, QTextStream &err) {
        if (args.size() != 2) {
            err << "usage: kvendo-tool rtf-to-pdf IN.rtf OUT.pdf\n";
            return 1;
        }
        // main() has made the caller's folder current again.
        const QDir start = QDir::current();
        const QString in = start.absoluteFilePath(args.at(0));
        const QString pdf = start.absoluteFilePath(args.at(1));
        FontSubstitutes::install();
        BookFonts::Register();
        RichText::RichTextDocument doc;
        if (!doc.load(in, RichText::RichTextDocument::Format::Rtf)) {
            err << doc.lastError() << '\n';
            return 1;
        }
        if (!doc.save(pdf, RichText::RichTextDocument::Format::Pdf)) {
            err << doc.lastError() << '\n';
            return 1;
        }
        out << "pages: " << doc.pageCount() << '\n';
        return 0;
    },
    QStringLiteral("Lays out an RTF file in pages and writes it as a PDF."),
    QStringLiteral("Reads the RTF file IN.rtf, lays it out in pages as the book's parts are\n"
        "laid out for printing and writes OUT.pdf. Prints \"pages: \" and the number of\n"
        "pages.\n"
        "\n"
        "Exit code 0 when the PDF was written, 1 when the file could not be read or\n"
        "the PDF could not be written, with the reason on standard error.")}};
