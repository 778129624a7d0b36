#include "BookRenderer.h"

#include "BookFonts.h"
#include "core/base/Dos.h"
#include "core/base/StrRes.h"
#include "core/book/BookFiles.h"
#include "core/book/cBook.h"
#include "core/richtext/RichTextDocument.h"

#include <cmath>

using RichText::RichTextDocument;

namespace {

constexpr int ProgressMinimum = 10; // more answered entries than this show progress
constexpr int CentringThresholdTwips = 300;
const QString ParagraphEnd = QStringLiteral("\r\n");

// Keeps the document's screen updates suspended for the whole rendering,
// also when it ends early.
class SuspendedUpdates
{
public:
    explicit SuspendedUpdates(RichTextDocument *doc) : m_doc(doc) { m_doc->suspendUpdates(); }
    ~SuspendedUpdates() { m_doc->resumeUpdates(); }
    SuspendedUpdates(const SuspendedUpdates &) = delete;
    SuspendedUpdates &operator=(const SuspendedUpdates &) = delete;

private:
    RichTextDocument *m_doc;
};

// The temporary copy never stays in the book folder, however Render ends
// (a copy left by an earlier crash goes too).
class TemporaryFile
{
public:
    explicit TemporaryFile(QString path) : m_path(std::move(path)) {}
    ~TemporaryFile()
    {
        if (Dos::FileExists(m_path))
            Dos::FileDelete(m_path);
    }
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;

private:
    QString m_path;
};

}

BookRenderer::BookRenderer(RichTextDocument *doc)
    : m_doc(doc)
{
}

int BookRenderer::halfHeight(int textHeight)
{
    const int half = textHeight / 2;
    if (textHeight % 2 == 0)
        return half;
    // x.5: toward the even neighbour (integer division cut toward zero).
    const int other = textHeight > 0 ? half + 1 : half - 1;
    return half % 2 == 0 ? half : other;
}

BookRenderer::PictureFit BookRenderer::fitPicture(int textWidth, int textHeight, int width, int height)
{
    const int maxHeight = halfHeight(textHeight);
    PictureFit fit;
    if (width > 0 && textWidth < width)
        fit.scale = int(qint64(textWidth) * 100 / width);
    if (height > 0 && maxHeight < qint64(height) * fit.scale / 100)
        fit.scale = int(qint64(maxHeight) * 100 / height);
    // A page too small for any picture still gets a visible one.
    fit.scale = qMax(1, fit.scale);
    const int scaledWidth = int(qint64(width) * fit.scale / 100);
    if (scaledWidth < textWidth - CentringThresholdTwips)
        fit.offset = (textWidth - scaledWidth) / 2;
    return fit;
}

int BookRenderer::progressPercent(int done, int total)
{
    if (total <= 0)
        return 0;
    const double percent = std::trunc(double(done) / double(total) * 100.0);
    if (percent > 100)
        return 100;
    if (percent < 1)
        return 0;
    return int(percent);
}

int BookRenderer::fail(const QString &message)
{
    m_lastError = message;
    return 0;
}

void BookRenderer::showProgress(int percent)
{
    if (m_statusLine)
        m_statusLine(GetMessageText(110) + QLatin1Char(' ') + QString::number(percent) + QLatin1Char('%'));
}

void BookRenderer::writeParagraph(const QString &style, const QString &text)
{
    // A style the layout file lacks leaves the current one; the text still goes in.
    m_doc->setParagraphStyle(style);
    m_doc->setSelectedText(text + ParagraphEnd);
}

void BookRenderer::noteBookmark()
{
    // The page is taken from the finished document: the page on which the
    // text written so far ends. That is where the question stands (its title
    // is kept with what follows) or, for a question with nothing written,
    // where the text before it ended.
    m_bookmarkPosition = m_doc->selStart();
}

void BookRenderer::writeChapterHeader(const cContent &entry)
{
    const QStringList lines = entry.ChapterTitle.split(QLatin1Char('\n'));
    if (lines.size() == 1) {
        writeParagraph(QStringLiteral("ChapterTitleSingleLine"), lines.at(0));
    } else {
        // Only two lines fit the title's design; further lines are left out.
        writeParagraph(QStringLiteral("ChapterTitleFirstLine"), lines.at(0));
        writeParagraph(QStringLiteral("ChapterTitleLastLine"), lines.at(1));
    }
    if (!entry.ChapterInfo.isEmpty()) {
        writeParagraph(QStringLiteral("ChapterInfo"), entry.ChapterInfo);
        writeParagraph(QStringLiteral("SpaceParagraph"), QString());
    }
}

void BookRenderer::placePicture(const QString &path)
{
    m_doc->setSelStart(m_doc->selStart() - 1);
    m_doc->setSelectedText(ParagraphEnd);
    m_doc->setParagraphStyle(QStringLiteral("Image"));
    if (m_doc->insertPicture(path)) {
        const RichText::PageSetup &page = m_doc->pageSetup();
        const PictureFit fit = fitPicture(page.textWidth(), page.textHeight(), qMax(0, m_doc->pictureWidth()),
                                          qMax(0, m_doc->pictureHeight()));
        m_doc->setPictureScale(fit.scale, fit.scale);
        m_doc->setPictureOffsetX(fit.offset);
    }
    m_doc->setSelStart(m_doc->document()->characterCount());
}

void BookRenderer::writeQuestion(const cContent &entry, bool isLast)
{
    if (entry.Style == 1) {
        writeParagraph(QStringLiteral("Question"), entry.Title);
    } else if (entry.Style == 2) {
        const QStringList lines = entry.Title.split(QLatin1Char('\n'));
        writeParagraph(QStringLiteral("HistoryYear"), lines.at(0));
        for (int i = 1; i < lines.size(); ++i)
            writeParagraph(i + 1 == lines.size() ? QStringLiteral("HistoryContextLast") : QStringLiteral("HistoryContext"),
                           lines.at(i));
    }
    if (entry.Bookmarked)
        noteBookmark();
    if (!entry.Answer.isEmpty())
        writeParagraph(QStringLiteral("Paragraph"), entry.Answer);
    // Only a bare name inside the book folder is placed: a crafted name
    // would otherwise put any readable picture into the uploaded PDF.
    QString picture;
    if (BookFilePath(m_folder, entry.Image, picture) && Dos::FileExists(picture))
        placePicture(picture);
    if (!isLast)
        writeParagraph(QStringLiteral("SpaceParagraph"), QString());
}

bool BookRenderer::buildBody(cBook &book)
{
    book.CheckChapterContent();
    const int total = book.ActiveContentCount();
    const bool progress = total > ProgressMinimum;
    int done = 0;
    const int count = book.ContentCount();
    for (int i = 1; i <= count; ++i) {
        cContent *entry = nullptr;
        if (!book.GetContent(i, entry) || !entry)
            continue;
        if (!entry->ChapterTitle.isEmpty() && entry->ChapterHasContent)
            writeChapterHeader(*entry);
        if (entry->Bookmarked)
            noteBookmark();
        if (entry->Answer.isEmpty() && !IsBareFileName(entry->Image))
            continue;
        if (progress)
            showProgress(progressPercent(++done, total));
        writeQuestion(*entry, i == count);
    }
    if (progress)
        showProgress(100);
    return progress;
}

int BookRenderer::Render(cBook &book, int &pageCount, bool scrollToBookmark)
{
    m_lastError.clear();
    m_bookmarkPage = 0;
    m_bookmarkPosition = -1;
    m_scrollPosition = -1;
    m_folder = book.Folder();
    if (m_folder.isEmpty())
        return fail(QStringLiteral("Das Buch hat keinen Ordner."));
    const QString tmpFile = m_folder + QStringLiteral("tmp.tx");

    BookFonts::Register();
    TemporaryFile tmpGuard(tmpFile);
    SuspendedUpdates suspended(m_doc);
    if (!m_doc->load(m_folder + QStringLiteral("template.rtf"), RichTextDocument::Format::Rtf))
        return fail(m_doc->lastError());
    if (!m_doc->load(m_folder + QStringLiteral("titelei.rtf"), RichTextDocument::Format::Rtf, true))
        return fail(m_doc->lastError());
    m_doc->insertPageBreak();
    m_doc->addFooter();
    m_doc->insertFooterPageNumber();
    m_doc->setFooterParagraphStyle(QStringLiteral("Footer"));
    // The title pages carry no page number: the footer begins with the
    // introduction, as in a printed book (the pages are counted all the same).
    const int footerFrom = m_doc->selStart();
    if (!m_doc->load(m_folder + QStringLiteral("intro.rtf"), RichTextDocument::Format::Rtf, true))
        return fail(m_doc->lastError());
    m_doc->setFooterStart(footerFrom);

    const bool progress = buildBody(book);

    // The document goes once through its own file format, as the upload
    // later writes exactly what was saved there.
    m_doc->clearError();
    const bool saved = m_doc->save(tmpFile, RichTextDocument::Format::Own);
    if (!saved || !m_doc->lastError().isEmpty()) {
        const QString detail = m_doc->lastError();
        Dos::FileDelete(tmpFile);
        return fail(GetMessageText(131) + ParagraphEnd + detail);
    }
    // The built document goes before its copy comes in, so that a book's
    // photos are not held twice.
    m_doc->clear();
    const bool loaded = m_doc->load(tmpFile, RichTextDocument::Format::Own);
    Dos::FileDelete(tmpFile);
    if (!loaded)
        return fail(m_doc->lastError());
    if (progress && m_statusLine)
        m_statusLine(QString());
    // A PDF of the book carries its caption and the name on its cover.
    m_doc->setPdfInfo({book.Caption(), book.CoverName()});

    pageCount = m_doc->pageCount();
    if (m_bookmarkPosition >= 0)
        m_bookmarkPage = m_doc->pageOfPosition(qMax(0, m_bookmarkPosition - 1));
    if (scrollToBookmark && m_bookmarkPage > 0 && m_doc->setCaretPlace(m_bookmarkPage, 1, 0))
        m_scrollPosition = m_doc->caretLineTop() - ScrollMarginTwips;
    return 1;
}
