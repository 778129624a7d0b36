#include "BookRenderer.h"

#include "BookFonts.h"
#include "MeasuredWord.h"
#include "core/base/Dos.h"
#include "core/base/StrRes.h"
#include "core/book/BookFiles.h"
#include "core/book/BookProgress.h"
#include "core/book/cBook.h"
#include "core/base/Globals.h"
#include "core/language/Hyphenator.h"
#include "core/language/PersonalWords.h"
#include "core/richtext/LayoutUnits.h"
#include "core/richtext/PageLayout.h"
#include "core/richtext/RichTextDocument.h"
#include "core/rtf/RichTextTypes.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QFontMetricsF>
#include <QTextLayout>

#include <algorithm>
#include <limits>

#include <cmath>

using RichText::RichTextDocument;
namespace Units = RichText::Units;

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


constexpr QChar SoftHyphen(0x00AD);
// A line whose word spaces would grow to no more than this (times their
// natural width) when justified is set without splitting its last word;
// the paragraph-wide choice avoids lines looser than twice the natural space.
constexpr double MaxStretch = 1.95;
constexpr double MaxOptimalStretch = 2.0;
// What a hyphen costs against a loose line (100 for a line stretched to twice).
constexpr double HyphenPenalty = 300;

// The words measured in a rendering, by font.
using WidthCache = QHash<QString, QHash<QString, MeasuredWord>>;

// One paragraph's runs with the soft hyphens of every possible split, and
// the choice of which of them to keep (and where Qt must not break) so that
// its lines are set evenly with few hyphens. The lines are found with Qt's
// own line breaking on the layout device, as the page layout finds them.
class ZonedParagraph
{
public:
    void addRun(const QString &text, const QTextCharFormat &format)
    {
        m_formats.append(format);
        m_text += text;
        m_run.insert(m_run.size(), text.size(), int(m_formats.size() - 1));
    }

    bool hasSoftHyphens() const { return m_text.contains(SoftHyphen); }

    QString runText(qsizetype run) const
    {
        QString out;
        for (qsizetype i = 0; i < m_text.size(); ++i)
            if (m_run.at(i) == run)
                out += m_text.at(i);
        return out;
    }

    void applyZone(const QFont &font, double width, double indent, double zone)
    {
        const QFont first = QFont(font.resolve(m_formats.value(0).font()), RichText::Units::layoutDevice());
        const double space = QFontMetricsF(first, RichText::Units::layoutDevice()).horizontalAdvance(QLatin1Char(' '));
        // Each round removes the soft hyphens of one word; the lines before
        // it stay as they are, so this ends after at most one round a line.
        for (int rounds = 0; rounds < 10000 && thinOnce(font, width, indent, zone, space); ++rounds) {
        }
    }

    // Chooses the line breaks of the whole paragraph at once, as book
    // typesetting does, instead of line by line: the breaks whose lines
    // stretch their spaces least, with a price on every hyphen and on lines
    // looser than twice the natural space. Qt's layout breaks each line at
    // the last place that fits, so the places between a chosen break and
    // that one are closed: a space there becomes a no-break space (which
    // Qt stretches like a space), a soft hyphen goes. starts: where the
    // lines after the first begin in the changed text; the page layout must
    // find them there (the renderer checks it). False, with the text
    // unchanged, when this paragraph is not one to set so.
    bool fitOptimally(const QFont &font, double width, double indent, WidthCache &widths, QList<int> &starts)
    {
        const int n = int(m_text.size());
        // One format (an answer): words are measured one by one, which is
        // fast; the page layout confirms the breaks, as kerning across a
        // space could still change a line. Paragraphs of several formats
        // keep first fit.
        if (m_formats.size() != 1 || n == 0)
            return false;
        const QFont first = QFont(font.resolve(m_formats.value(0).font()), RichText::Units::layoutDevice());
        const QFontMetricsF metrics(first, RichText::Units::layoutDevice());
        const double space = metrics.horizontalAdvance(QLatin1Char(' '));
        const double hyphen = metrics.horizontalAdvance(QLatin1Char('-'));
        if (space <= 0)
            return false;
        // A word is shaped whole, as Qt shapes it in the paragraph (kerning
        // and ligatures across its split places included), and once a
        // rendering: a book repeats its words.
        QHash<QString, MeasuredWord> &known = widths[first.key()];
        const auto measured = [&](const QString &word) -> const MeasuredWord & {
            auto it = known.constFind(word);
            if (it == known.cend())
                it = known.insert(word, measureWord(word, first));
            return it.value();
        };
        // Widths from the paragraph's start to each place, and the soft
        // hyphens Qt can break at.
        QList<double> x(n + 1, 0);
        QList<int> spaceCount(n + 1, 0);
        QList<bool> splittable(n, false);
        for (int i = 0; i < n;) {
            if (m_text.at(i) == QLatin1Char(' ')) {
                x[i + 1] = x[i] + space;
                spaceCount[i + 1] = spaceCount[i] + 1;
                ++i;
                continue;
            }
            int end = i;
            while (end < n && m_text.at(end) != QLatin1Char(' '))
                ++end;
            const MeasuredWord &word = measured(m_text.mid(i, end - i));
            for (int k = i + 1; k <= end; ++k) {
                x[k] = x[i] + word.upTo[k - i - 1];
                spaceCount[k] = spaceCount[i];
                splittable[k - 1] = word.splittable[k - i - 1];
            }
            i = end;
        }
        // Break candidates: the line ends at end, the next begins at next.
        struct Candidate {
            int end;
            int next;
            bool hyphen;
        };
        QList<Candidate> candidates{{0, 0, false}};
        QList<bool> drop(n, false);
        for (int i = 0; i < n; ++i) {
            const QChar c = m_text.at(i);
            if (c == QLatin1Char(' ')) {
                int j = i;
                while (j < n && m_text.at(j) == QLatin1Char(' '))
                    ++j;
                if (j < n)
                    candidates.append({i, j, false});
                i = j - 1;
            } else if (c == SoftHyphen) {
                if (splittable[i])
                    candidates.append({i + 1, i + 1, true});
                else
                    drop[i] = true;
            } else if (c.isSpace() || c == QLatin1Char('-') || c == QLatin1Char('/') || c == QChar(0x2013) || c == QChar(0x2014)) {
                return false; // breaks Qt might take that are not modelled here
            }
        }
        candidates.append({n, n, false});
        const int m = int(candidates.size());
        const double inf = std::numeric_limits<double>::infinity();
        QList<double> cost(m, inf);
        QList<int> from(m, -1);
        cost[0] = 0;
        const auto spacesIn = [&](int a, int b) { return spaceCount[b] - spaceCount[a]; };
        for (int j = 0; j < m - 1; ++j) {
            if (cost[j] == inf)
                continue;
            const int start = candidates[j].next;
            const double avail = (j == 0 ? width - indent : width) - 1.0; // a device pixel to spare
            for (int k = j + 1; k < m; ++k) {
                const Candidate &e = candidates[k];
                const double natural = x[e.end] - x[start] + (e.hyphen ? hyphen : 0);
                if (natural > avail)
                    break;
                double line = 0;
                if (k == m - 1) {
                    line = 0; // the last line is set as it is
                } else {
                    const int spaces = spacesIn(start, e.end);
                    const double ratio = spaces > 0 ? (avail - natural) / (spaces * space) : 10;
                    line = 100 * ratio * ratio * ratio + (ratio > MaxOptimalStretch - 1 ? 10000 : 0) + (e.hyphen ? HyphenPenalty : 0);
                    if (e.hyphen && candidates[j].hyphen)
                        line += 300;
                }
                if (cost[j] + line + 1 < cost[k]) {
                    cost[k] = cost[j] + line + 1;
                    from[k] = j;
                }
            }
        }
        if (cost[m - 1] == inf)
            return false;
        QList<int> chosen;
        for (int k = m - 1; k > 0; k = from[k])
            chosen.prepend(k);
        // Close the places after each chosen break that Qt's first fit would take.
        QString text = m_text;
        int start = 0;
        for (int idx = 0; idx < chosen.size(); ++idx) {
            const int k = chosen[idx];
            const double avail = (idx == 0 ? width - indent : width);
            for (int c = k + 1; c < m - 1; ++c) {
                const Candidate &e = candidates[c];
                if (x[e.end] - x[start] + (e.hyphen ? hyphen : 0) > avail + 1.0)
                    break;
                if (e.hyphen)
                    drop[e.end - 1] = true;
                else
                    for (int i = e.end; i < e.next; ++i)
                        text[i] = QChar::Nbsp;
            }
            start = candidates[k].next;
        }
        QList<bool> isChosen(m, false);
        for (int k : chosen)
            isChosen[k] = true;
        for (int c = 1; c < m - 1; ++c)
            if (candidates[c].hyphen && !isChosen[c])
                drop[candidates[c].end - 1] = true;
        QString out;
        QList<int> run;
        for (int i = 0; i < n; ++i)
            if (!drop[i]) {
                out += text.at(i);
                run.append(m_run.at(i));
            }
        starts.clear();
        for (int idx = 0; idx + 1 < chosen.size(); ++idx) {
            const int end = candidates[chosen[idx]].next;
            starts.append(int(std::count(drop.begin(), drop.begin() + end, false)));
        }
        m_text = out;
        m_run = run;
        return true;
    }

private:
    QList<QTextLayout::FormatRange> formatRanges() const
    {
        QList<QTextLayout::FormatRange> ranges;
        for (qsizetype i = 0; i < m_text.size();) {
            qsizetype end = i;
            while (end < m_text.size() && m_run.at(end) == m_run.at(i))
                ++end;
            ranges.append({int(i), int(end - i), m_formats.at(m_run.at(i))});
            i = end;
        }
        return ranges;
    }

    // The paragraph broken into lines by Qt as the page layout will break it.
    void layOut(QTextLayout &layout, double width, double indent) const
    {
        layout.setFormats(formatRanges());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (bool first = true;; first = false) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(qMax(1.0, first ? width - indent : width));
        }
        layout.endLayout();
    }

    bool thinOnce(const QFont &font, double width, double indent, double zone, double space)
    {
        QTextLayout layout(m_text, font, RichText::Units::layoutDevice());
        layOut(layout, width, indent);
        for (int l = 0; l + 1 < layout.lineCount(); ++l) {
            const QTextLine line = layout.lineAt(l);
            const int start = line.textStart();
            int end = start + line.textLength();
            while (end > start && m_text.at(end - 1).isSpace())
                --end;
            if (end <= start || m_text.at(end - 1) != SoftHyphen)
                continue;
            int wordStart = end - 1;
            while (wordStart > start && !m_text.at(wordStart - 1).isSpace())
                --wordStart;
            int before = wordStart;
            while (before > start && m_text.at(before - 1).isSpace())
                --before;
            if (before <= start)
                continue; // the word alone fills the line
            // Empty room at the line's end without the word, and what the
            // line's spaces would grow to when justified.
            const double slack = line.width() - (line.cursorToX(before) - line.cursorToX(start));
            const int spaces = int(std::count_if(m_text.begin() + start, m_text.begin() + before, [](QChar ch) { return ch.isSpace(); }));
            const double natural = spaces * space;
            const bool loose = natural <= 0 || (natural + slack) / natural > MaxStretch;
            if (slack > zone && loose)
                continue;
            int wordEnd = end;
            while (wordEnd < m_text.size() && !m_text.at(wordEnd).isSpace())
                ++wordEnd;
            for (int i = wordEnd - 1; i >= wordStart; --i)
                if (m_text.at(i) == SoftHyphen) {
                    m_text.remove(i, 1);
                    m_run.remove(i);
                }
            return true;
        }
        return false;
    }

    QString m_text;
    QList<int> m_run; // per character: its run
    QList<QTextCharFormat> m_formats;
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
    m_bookmark = m_doc->cursor();
    m_bookmark.clearSelection();
    // Text rewritten from here on (the runs the hyphenation replaces) stays after it.
    m_bookmark.setKeepPositionOnInsert(true);
}

namespace {

bool asksForHyphenation(const QTextDocument *doc)
{
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        if (b.blockFormat().boolProperty(RichText::HyphenateProperty))
            return true;
    return false;
}

}

namespace {

// The room of a paragraph's lines on the layout device, as the page layout gives it.
double lineWidth(const QTextBlockFormat &bf, const RichText::PageSetup &page)
{
    return Units::twipsToDevice(page.textWidth()) - Units::pointsToDevice(bf.leftMargin() + bf.rightMargin());
}

}

void BookRenderer::hyphenateParagraphs()
{
    m_chosen.clear();
    QTextDocument *doc = m_doc->document();
    if (!asksForHyphenation(doc))
        return;
    std::unique_ptr<Hyphenator> forThisBook;
    const Hyphenator *hyphenator = m_hyphenator;
    if (!m_hyphenatorSet) {
        QStringList texts;
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
            if (b.blockFormat().boolProperty(RichText::HyphenateProperty))
                texts.append(b.text());
        forThisBook = Hyphenator::forTexts(texts);
        hyphenator = forThisBook.get();
    }
    if (!hyphenator || !hyphenator->isValid())
        return;
    // The user's own words (names above all) are never split. Without a
    // user folder (a tool run) there is no list.
    const QSet<QString> kept =
        Global::UserPath.isEmpty() ? QSet<QString>() : Hyphenator::keptWords(PersonalWords::load());
    const RichText::PageSetup &page = m_doc->pageSetup();
    WidthCache widths;
    // The soft hyphens belong to this rendering only: no undo history.
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    QTextCursor c(doc);
    c.beginEditBlock();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat bf = b.blockFormat();
        if (!bf.boolProperty(RichText::HyphenateProperty))
            continue;
        QList<QTextFragment> runs;
        for (auto it = b.begin(); !it.atEnd(); ++it)
            runs.append(it.fragment());
        ZonedParagraph paragraph;
        for (const QTextFragment &run : runs)
            paragraph.addRun(run.charFormat().isImageFormat() ? run.text() : hyphenator->hyphenate(run.text(), kept),
                             run.charFormat());
        if (!paragraph.hasSoftHyphens())
            continue;
        const double width = lineWidth(bf, page);
        const double indent = Units::pointsToDevice(bf.textIndent());
        const QString hyphenated = paragraph.runText(0);
        ChosenBreaks chosen;
        if (paragraph.fitOptimally(doc->defaultFont(), width, indent, widths, chosen.lineStarts)) {
            chosen.hyphenated = hyphenated;
            chosen.text = paragraph.runText(0);
            m_chosen.insert(b.blockNumber(), chosen);
        } else {
            paragraph.applyZone(doc->defaultFont(), width, indent, Units::twipsToDevice(page.hyphenationZone));
        }
        // Each run keeps its format; from the back, so that the positions of
        // the runs still to do stay as they are.
        for (qsizetype i = runs.size() - 1; i >= 0; --i) {
            const QTextFragment &run = runs.at(i);
            const QString text = paragraph.runText(i);
            if (run.charFormat().isImageFormat() || text == run.text())
                continue;
            c.setPosition(run.position());
            c.setPosition(run.position() + run.length(), QTextCursor::KeepAnchor);
            c.insertText(text, run.charFormat());
        }
    }
    c.endEditBlock();
    doc->setUndoRedoEnabled(undo);
}

int BookRenderer::mendUnkeptBreaks(RichText::RichTextDocument *doc, const QHash<int, ChosenBreaks> &chosen)
{
    if (chosen.isEmpty())
        return 0;
    // The page layout breaks every paragraph once for the whole book; a
    // paragraph measured word by word could come out differently there
    // (kerning between the pieces), and its closed break places would then
    // stand where Qt must break. Compared here instead of laying out every
    // paragraph twice.
    QList<int> unkept;
    const QTextDocument *laid = doc->pages().layoutDocument();
    for (auto it = chosen.cbegin(); it != chosen.cend(); ++it) {
        const QTextBlock b = laid->findBlockByNumber(it.key());
        // A block that is not the one chosen for is left as it is.
        if (!b.isValid() || b.text() != it->text || !b.layout())
            continue;
        QList<int> starts;
        for (int l = 1; l < b.layout()->lineCount(); ++l)
            starts.append(b.layout()->lineAt(l).textStart());
        if (starts != it->lineStarts)
            unkept.append(it.key());
    }
    if (unkept.isEmpty())
        return 0;
    // Those paragraphs are set line by line, by Qt's own breaking.
    QTextDocument *text = doc->document();
    const RichText::PageSetup &page = doc->pageSetup();
    const bool undo = text->isUndoRedoEnabled();
    text->setUndoRedoEnabled(false);
    QTextCursor c(text);
    c.beginEditBlock();
    int mended = 0;
    for (int number : std::as_const(unkept)) {
        const QTextBlock b = text->findBlockByNumber(number);
        const ChosenBreaks &was = chosen[number];
        if (!b.isValid() || b.text() != was.text || b.begin().atEnd())
            continue;
        const QTextCharFormat format = b.begin().fragment().charFormat();
        const QTextBlockFormat bf = b.blockFormat();
        ZonedParagraph paragraph;
        paragraph.addRun(was.hyphenated, format);
        paragraph.applyZone(text->defaultFont(), lineWidth(bf, page), Units::pointsToDevice(bf.textIndent()),
                            Units::twipsToDevice(page.hyphenationZone));
        c.setPosition(b.position());
        c.setPosition(b.position() + b.length() - 1, QTextCursor::KeepAnchor);
        c.insertText(paragraph.runText(0), format);
        ++mended;
    }
    c.endEditBlock();
    text->setUndoRedoEnabled(undo);
    return mended;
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
    m_bookmark = QTextCursor();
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
    hyphenateParagraphs();

    // The document is replaced below; the bookmark's place is kept as a number.
    int bookmarkPosition = m_bookmark.isNull() ? -1 : m_bookmark.position();
    m_bookmark = QTextCursor();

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
    if (!m_chosen.isEmpty()) {
        // The bookmark's place, kept through the paragraphs set anew.
        const QTextBlock marked = bookmarkPosition >= 0 ? m_doc->document()->findBlock(bookmarkPosition) : QTextBlock();
        const int markedOffset = marked.isValid() ? bookmarkPosition - marked.position() : 0;
        if (mendUnkeptBreaks(m_doc, m_chosen) > 0) {
            pageCount = m_doc->pageCount();
            if (marked.isValid()) {
                const QTextBlock now = m_doc->document()->findBlockByNumber(marked.blockNumber());
                bookmarkPosition = now.position() + qMin(markedOffset, now.length() - 1);
            }
        }
        m_chosen.clear();
    }
    // The question list counts on from this figure until the next rendering.
    book.NoteRendering(pageCount, BookProgress::QuickEstimate(book));
    if (bookmarkPosition >= 0)
        m_bookmarkPage = m_doc->pageOfPosition(qMax(0, bookmarkPosition - 1));
    if (scrollToBookmark && m_bookmarkPage > 0 && m_doc->setCaretPlace(m_bookmarkPage, 1, 0))
        m_scrollPosition = m_doc->caretLineTop() - ScrollMarginTwips;
    return 1;
}
