#pragma once

#include <QString>

namespace RichText {

class PageLayout;

// Writes a laid-out document as a print-ready PDF: exactly the paper size of
// the document, no margins, fonts embedded, pictures at their own resolution, JPEG photos as
// their own bytes. The file is written beside its target and put in place only when complete.
namespace PdfWriter {

bool write(const PageLayout &layout, const QString &path, QString *error);

}

}
