/*
 * Wraps a BookRenderer around a document that the RenderedBook owns, so the page count and the PDF
 * come from one rendering; the free functions write such a document as PDF and build a rendered
 * book for an order.
 */
#include "RenderedBook.h"

#include "core/richtext/RichTextDocument.h"

RenderedBook::RenderedBook()
    : m_doc(std::make_unique<RichText::RichTextDocument>())
{
}

RenderedBook::~RenderedBook() = default;

int RenderedBook::Render(cBook &book, const BookRenderer::StatusLine &statusLine)
{
    BookRenderer renderer(m_doc.get());
    renderer.setStatusLine(statusLine);
    m_pageCount = 0;
    if (!renderer.Render(book, m_pageCount, false)) {
        m_lastError = renderer.LastError();
        return 0;
    }
    m_lastError.clear();
    return 1;
}

bool RenderedBook::exportPdf(const QString &path, const Progress &progress, QString &error)
{
    // Progress jumps from 0 straight to 100; the save reports nothing in between.
    if (progress)
        progress(0);
    if (!WriteBookPdf(*m_doc, path, error))
        return false;
    if (progress)
        progress(100);
    return true;
}

bool WriteBookPdf(RichText::RichTextDocument &doc, const QString &path, QString &error)
{
    doc.clearError();
    // Cleared first so an old error cannot fail this save; an error set during a save that still
    // returned true fails it as well.
    if (!doc.save(path, RichText::RichTextDocument::Format::Pdf) || !doc.lastError().isEmpty()) {
        error = doc.lastError();
        return false;
    }
    error.clear();
    return true;
}

std::unique_ptr<BookPdfExport> RenderBookForOrder(cBook &book, QString &error, const BookRenderer::StatusLine &statusLine)
{
    auto rendered = std::make_unique<RenderedBook>();
    if (!rendered->Render(book, statusLine)) {
        error = rendered->LastError();
        return nullptr;
    }
    error.clear();
    return rendered;
}
