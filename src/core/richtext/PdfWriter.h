#pragma once

#include <QString>

namespace RichText {

class PageLayout;

// Writes a laid-out document as a print-ready PDF: exactly the paper size of
// the document with a trim box of the same size on every page, no margins,
// fonts embedded, pictures at their own resolution, JPEG photos as their own
// bytes, the document information filled in, small objects packed into
// compressed object streams. The file is written beside its target and put
// in place only when complete.
namespace PdfWriter {

// The document information of the file; an empty field is left out.
struct DocumentInfo {
    QString title;
    QString author;
};

bool write(const PageLayout &layout, const QString &path, const DocumentInfo &info, QString *error);

}

}
