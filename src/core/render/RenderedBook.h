#pragma once

#include "BookPdfExport.h"
#include "BookRenderer.h"

#include <memory>

class cBook;

namespace RichText {
class RichTextDocument;
}

// A book rendered headless, as the order command needs it: its page count
// and the print-ready PDF written from the very document that was counted.
class RenderedBook : public BookPdfExport
{
public:
    RenderedBook();
    ~RenderedBook() override;

    // Renders the book from its folder; 1 or 0 with LastError(), as
    // BookRenderer::Render.
    int Render(cBook &book, const BookRenderer::StatusLine &statusLine = {});
    QString LastError() const { return m_lastError; }
    RichText::RichTextDocument *document() const { return m_doc.get(); }

    int pageCount() const override { return m_pageCount; }
    bool exportPdf(const QString &path, const Progress &progress, QString &error) override;

private:
    std::unique_ptr<RichText::RichTextDocument> m_doc;
    int m_pageCount = 0;
    QString m_lastError;
};

// Writes a rendered book's document as the print-ready PDF, the very file an
// order sends (the preview's "Als PDF speichern" uses it on its own
// document). The file appears under its name only when complete.
bool WriteBookPdf(RichText::RichTextDocument &doc, const QString &path, QString &error);

// The renderer for the order command: the rendered book, or nullptr with
// the reason (message 132's detail) in error.
std::unique_ptr<BookPdfExport> RenderBookForOrder(cBook &book, QString &error,
                                                  const BookRenderer::StatusLine &statusLine = {});
