#pragma once

#include "PdfWriter.h"
#include "core/rtf/RichTextTypes.h"

#include <QObject>
#include <QTextCharFormat>
#include <QTextCursor>

#include <functional>
#include <memory>

class QTextDocument;

namespace RichText {

class PageLayout;

// The rich-text document of the program: the text with its formats, the page
// set-up, the named styles of the layout file it came from and the page
// footer, with the caret through which callers insert. Lengths in the
// interface are twips, positions count characters of the plain text (a
// paragraph end, a line break and a picture count one each). Failures return
// false, leave lastError() and raise error().
class RichTextDocument : public QObject {
    Q_OBJECT
public:
    enum class Format { Rtf, Own, Pdf };

    explicit RichTextDocument(QObject *parent = nullptr);
    ~RichTextDocument() override;

    QTextDocument *document() const { return m_doc.get(); }
    QString lastError() const { return m_lastError; }
    void clearError() { m_lastError.clear(); }

    // Files. Loading RTF with insertAtCaret keeps this document's page set-up
    // and adds only styles it does not define yet.
    bool load(const QString &path, Format format, bool insertAtCaret = false);
    bool save(const QString &path, Format format);

    const PageSetup &pageSetup() const { return m_setup; }
    void setPageSetup(const PageSetup &setup);
    const StyleSheet &styleSheet() const { return m_styles; }
    void setStyleSheet(const StyleSheet &styles);
    // What a PDF of the document names as its title and author.
    const PdfWriter::DocumentInfo &pdfInfo() const { return m_pdfInfo; }
    void setPdfInfo(const PdfWriter::DocumentInfo &info) { m_pdfInfo = info; }

    // Text and selection.
    QString plainText() const;
    void setPlainText(const QString &text);
    int selStart() const;
    void setSelStart(int position);
    int selLength() const;
    void setSelLength(int length);
    QString selectedText() const;
    void setSelectedText(const QString &text);
    QTextCursor &cursor() { return m_cursor; }

    // Formats for what is inserted next. An unknown style name changes nothing.
    bool setParagraphStyle(const QString &name);
    QString paragraphStyle() const { return m_styleName; }
    void setFontName(const QString &family);
    void setFontSize(double points);
    void setFontBold(bool bold);
    void setAlignment(Alignment alignment);
    QTextCharFormat insertFormat() const { return m_insertFormat; }

    void clear();
    void insertPageBreak();

    bool canUndo() const;
    void undo();
    bool canCopy() const;
    bool canPaste() const;
    void cut();
    void copy();
    void paste();

    // Pictures: inserted at the caret, unscaled, 200 twips below the line
    // above. The other calls act on the picture inserted last.
    bool insertPicture(const QString &path);
    int pictureWidth() const;
    int pictureHeight() const;
    bool setPictureScale(int percentX, int percentY);
    bool setPictureOffsetX(int twips);

    // Footer: one paragraph drawn at the foot of every page.
    void addFooter();
    bool hasFooter() const { return m_footer != nullptr; }
    QTextDocument *footer() const { return m_footer.get(); }
    bool insertFooterPageNumber();
    bool setFooterParagraphStyle(const QString &name);
    void setFooter(std::unique_ptr<QTextDocument> footer);
    // The footer is drawn from the page holding this position on; the pages
    // before it (a book's title pages) carry none but still count. Without
    // a mark, every page has it.
    bool setFooterStart(int position);

    // Pages. The layout is made on demand and kept until the text changes.
    const PageLayout &pages() const;
    int pageCount() const;
    int pageOfPosition(int position) const;
    int caretPage() const;
    int caretLine() const;
    int caretColumn() const;
    bool setCaretPlace(int page, int line, int column);
    int caretLineTop() const; // twips in the page view's stack of pages
    int textHeight(int widthTwips) const;

    void suspendUpdates();
    void resumeUpdates();
    bool updatesSuspended() const { return m_suspended > 0; }

signals:
    void changed();
    void layoutInvalidated();
    void updatesResumed();
    void error(const QString &description);

private:
    bool fail(const QString &message);
    void resetDocument();
    void attachDocument();
    void insertParagraphEnd();
    QTextBlockFormat styleBlockFormat() const;
    QTextCharFormat styleCharFormat() const;
    bool loadOwn(const QString &path);
    bool loadRtf(const QString &path, bool insertAtCaret);
    bool applyToLastPicture(const std::function<void(QTextImageFormat &)> &change);
    QString addPictureResource(const QByteArray &bytes);

    std::unique_ptr<QTextDocument> m_doc;
    std::unique_ptr<QTextDocument> m_footer;
    QTextCursor m_cursor;
    PageSetup m_setup;
    StyleSheet m_styles;
    QString m_styleName;
    QTextCharFormat m_insertFormat;
    int m_lastPicture = -1;
    PdfWriter::DocumentInfo m_pdfInfo;
    int m_suspended = 0;
    QString m_lastError;
    mutable std::unique_ptr<PageLayout> m_layout;

    friend class OwnFormat;
};

}
