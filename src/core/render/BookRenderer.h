#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QTextCursor>

#include <functional>

class cBook;
class cContent;
class Hyphenator;

namespace RichText {
class RichTextDocument;
}

// Lays out the open book in a rich-text document: title pages, introduction,
// then every chapter with content and every written question with its answer
// and photo, each paragraph in a named style of the book's layout files.
// The document belongs to the caller (the preview window, or the rendered
// book handed to the upload); the renderer only fills it.
class BookRenderer
{
public:
    // Receives the progress line for the main window's status line; an empty
    // text clears it.
    using StatusLine = std::function<void(const QString &text)>;

    explicit BookRenderer(RichText::RichTextDocument *doc);

    // 1 on success with pageCount set, 0 on failure with LastError() set.
    // The layout files and photos are read from the book's folder.
    int Render(cBook &book, int &pageCount, bool scrollToBookmark);

    QString LastError() const { return m_lastError; }
    // Page of the bookmarked question in the finished document; 0 if none.
    int BookmarkPage() const { return m_bookmarkPage; }
    // After Render with scrollToBookmark: the vertical scroll position (twips
    // in the page view's stack of pages) that shows the bookmarked page's
    // first line 600 twips below the top; -1 when there is nothing to scroll to.
    int scrollPosition() const { return m_scrollPosition; }

    void setStatusLine(StatusLine statusLine) { m_statusLine = std::move(statusLine); }
    // The hyphenation of the running text; the German patterns of the
    // system unless set (tests). nullptr: no hyphenation.
    void setHyphenator(const Hyphenator *hyphenator) { m_hyphenator = hyphenator; m_hyphenatorSet = true; }

    // The size rule for a question's photo: scale in percent (at least 1) and
    // the horizontal offset from the text's left edge, all lengths twips.
    struct PictureFit {
        int scale = 100;
        int offset = 0;
    };
    static PictureFit fitPicture(int textWidth, int textHeight, int width, int height);
    // Half the text height rounded to the nearest whole number, halves to the even one.
    static int halfHeight(int textHeight);
    // Percent of the progress line: done / total * 100 cut toward zero, 0..100.
    static int progressPercent(int done, int total);

    static constexpr int ScrollMarginTwips = 600;

    // A paragraph whose line breaks were chosen for the whole paragraph:
    // its text as set, where its lines after the first must begin, and its
    // text with every possible split before the choice.
    struct ChosenBreaks {
        QString text;
        QList<int> lineStarts;
        QString hyphenated;
    };
    // Sets the paragraphs (by block number) whose chosen breaks the page
    // layout did not keep line by line instead; the number of them.
    static int mendUnkeptBreaks(RichText::RichTextDocument *doc, const QHash<int, ChosenBreaks> &chosen);

private:
    int fail(const QString &message);
    bool buildBody(cBook &book);
    void writeParagraph(const QString &style, const QString &text);
    void writeChapterHeader(const cContent &entry);
    void writeQuestion(const cContent &entry, bool isLast);
    void placePicture(const QString &path);
    void noteBookmark();
    void showProgress(int percent);
    void hyphenateParagraphs();

    RichText::RichTextDocument *m_doc;
    QString m_folder; // the book folder of the rendering under way
    QString m_lastError;
    StatusLine m_statusLine;
    int m_bookmarkPage = 0;
    QTextCursor m_bookmark; // follows the text as soft hyphens go in before it
    const Hyphenator *m_hyphenator = nullptr;
    bool m_hyphenatorSet = false;
    int m_scrollPosition = -1;
    QHash<int, ChosenBreaks> m_chosen; // by block number, until the page layout confirmed them
};
