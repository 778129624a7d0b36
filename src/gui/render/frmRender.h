#pragma once

#include "core/render/BookRenderer.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class cBook;

namespace RichText {
class RichTextDocument;
class PageView;
}

// "Druckvorschau": the rendered book page by page with a choice of zoom,
// scrolled to the question the user was working on. The window owns the
// rendered document; it is made for one preview and closed with its
// button or Esc only.
class frmRender : public QDialog
{
    Q_OBJECT
public:
    explicit frmRender(QWidget *owner = nullptr);
    ~frmRender() override;

    // Renders the book into this window's document (see BookRenderer);
    // with scrollToBookmark the view shows the bookmarked question's page.
    int Render(cBook &book, int &pageCount, bool scrollToBookmark);
    QString LastError() const { return m_lastError; }
    int BookmarkPage() const { return m_bookmarkPage; }

    // Receives the progress line while rendering.
    void setStatusLine(BookRenderer::StatusLine statusLine) { m_statusLine = std::move(statusLine); }

    QString Zoom() const;
    // The entry whose text equals zoom (without regard to case), else "100".
    void setZoom(const QString &zoom);

    // The question chosen in the check before printing; the window then
    // closed itself. 0 when none was chosen.
    int ChosenQuestion() const { return m_chosenQuestion; }
    // "Vor dem Druck prüfen": the findings of the rendered book in a window.
    void ShowPreflight();

    RichText::RichTextDocument *document() const { return m_doc.get(); }
    RichText::PageView *view() const { return m_view; }
    int viewScrollPosition() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void zoomChosen(int index);
    void applyScroll();

    std::unique_ptr<RichText::RichTextDocument> m_doc;
    QLabel *m_label = nullptr;
    QComboBox *m_zoom = nullptr;
    QPushButton *m_close = nullptr;
    QPushButton *m_savePdf = nullptr;
    QPushButton *m_preflight = nullptr;
    RichText::PageView *m_view = nullptr;
    BookRenderer::StatusLine m_statusLine;
    QString m_lastError;
    int m_bookmarkPage = 0;
    cBook *m_book = nullptr; // the book rendered last: its PDF and its check
    int m_pageCount = -1;
    int m_chosenQuestion = 0;
    int m_scrollPosition = -1;
    bool m_shown = false;
};
