#include "PageLayout.h"

#include "LayoutUnits.h"
#include "PictureHandler.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace RichText {

namespace {

std::unique_ptr<QTextDocument> layoutCopy(const QTextDocument *source)
{
    std::unique_ptr<QTextDocument> doc(source->clone());
    // Every change before the first measurement would lay out the whole
    // book again; the caller switches the layout on when the copy is ready.
    doc->setLayoutEnabled(false);
    doc->setUndoRedoEnabled(false);
    doc->documentLayout()->setPaintDevice(Units::layoutDevice());
    PictureHandler::install(doc.get());
    Units::convertForLayout(doc.get());
    return doc;
}

void setRootMargins(QTextDocument *doc, double top, double bottom)
{
    QTextFrameFormat f = doc->rootFrame()->frameFormat();
    f.setMargin(0);
    f.setPadding(0);
    f.setBorder(0);
    f.setTopMargin(top / Units::qtScaleFactor());
    f.setBottomMargin(bottom / Units::qtScaleFactor());
    doc->rootFrame()->setFrameFormat(f);
}

bool isEmptyBlock(const QTextBlock &b) { return b.length() <= 1; }

// Lengths that differ by less are the same; Qt keeps positions in 1/64 pixel.
constexpr double Tolerance = 0.05;

enum BlockRule : quint8 {
    KeepWithNext = 1,
    KeepTogether = 2,
    WidowControl = 4,
};

}

PageLayout::PageLayout(const QTextDocument *source, const PageSetup &setup, const QTextDocument *footer)
    : m_setup(setup)
{
    // Degenerate page set-ups would make every line its own page or none fit.
    m_setup.paperWidth = qMax(m_setup.paperWidth, 1440);
    m_setup.paperHeight = qMax(m_setup.paperHeight, 1440);
    if (m_setup.textWidth() < 720)
        m_setup.marginLeft = m_setup.marginRight = (m_setup.paperWidth - 720) / 2;
    if (m_setup.textHeight() < 720)
        m_setup.marginTop = m_setup.marginBottom = (m_setup.paperHeight - 720) / 2;
    m_setup.footerDistance = qBound(0, m_setup.footerDistance, m_setup.paperHeight / 2);

    m_doc = layoutCopy(source);
    if (footer)
        m_footer = layoutCopy(footer);
    normaliseBreaks();
    // One column; the pages are cut from it afterwards.
    setRootMargins(m_doc.get(), 0, 0);
    m_doc->setTextWidth(Units::twipsToDevice(m_setup.textWidth()));
    // Qt drops a paragraph's shaped glyphs after breaking it into lines and
    // shapes it again for every drawing; justified lines need them once
    // more to spread their spaces. Kept, the pages are drawn from them.
    for (QTextBlock b = m_doc->begin(); b.isValid(); b = b.next())
        b.layout()->setCacheEnabled(true);
    m_doc->setLayoutEnabled(true);
    if (m_footer)
        m_footer->setLayoutEnabled(true);
    // Forces the whole layout; no line may be asked for before this.
    m_doc->documentLayout()->documentSize();
    QList<Slot> rooms;
    collectLines(rooms);
    breakPages(rooms);
}

PageLayout::~PageLayout() = default;

void PageLayout::normaliseBreaks()
{
    // A break before the first block or after the last would leave an empty
    // page, and so would two breaks in a row (an explicit break followed by a
    // style's page-break-before). Every break is kept as "before the next
    // block", once. The breaks are ours to apply: Qt lays out one column.
    QTextCursor c(m_doc.get());
    QTextBlock lastFull;
    for (QTextBlock b = m_doc->begin(); b.isValid(); b = b.next())
        if (!isEmptyBlock(b))
            lastFull = b;
    m_forcedBefore = QList<bool>(m_doc->blockCount(), false);
    bool breakPending = false;
    bool pastLastFull = !lastFull.isValid();
    for (QTextBlock b = m_doc->begin(); b.isValid(); b = b.next()) {
        QTextBlockFormat f = b.blockFormat();
        const auto policy = f.pageBreakPolicy();
        const bool before = breakPending || (policy & QTextFormat::PageBreak_AlwaysBefore);
        const bool first = b == m_doc->begin();
        if (before && !first && !pastLastFull && b.blockNumber() < m_forcedBefore.size())
            m_forcedBefore[b.blockNumber()] = true;
        if (policy != QTextFormat::PageBreak_Auto) {
            f.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
            c.setPosition(b.position());
            c.setBlockFormat(f);
        }
        breakPending = policy & QTextFormat::PageBreak_AlwaysAfter;
        if (b == lastFull)
            pastLastFull = true;
    }
}

void PageLayout::collectLines(QList<Slot> &rooms)
{
    m_lines.clear();
    m_blockRules = QList<quint8>(m_doc->blockCount(), 0);
    m_topMargins = QList<double>(m_doc->blockCount(), 0);
    m_inMainText = QList<bool>(m_doc->blockCount(), true);
    m_footerStart = -1;
    QAbstractTextDocumentLayout *dl = m_doc->documentLayout();
    const double scaling = Units::qtScaleFactor();
    for (QTextBlock b = m_doc->begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat f = b.blockFormat();
        const int number = b.blockNumber();
        if (number >= m_blockRules.size())
            break;
        quint8 rules = 0;
        if (f.boolProperty(KeepWithNextProperty))
            rules |= KeepWithNext;
        if (f.boolProperty(KeepTogetherProperty))
            rules |= KeepTogether;
        if (f.boolProperty(WidowControlProperty))
            rules |= WidowControl;
        m_blockRules[number] = rules;
        m_topMargins[number] = f.topMargin() * scaling;
        m_inMainText[number] = m_doc->frameAt(b.position()) == m_doc->rootFrame();
        if (m_footerStart < 0 && f.boolProperty(FooterStartsProperty))
            m_footerStart = b.position();
        const QTextLayout *tl = b.layout();
        if (!tl || tl->lineCount() == 0)
            continue;
        // Qt gives each line the room its line height asks for
        // (QTextBlockFormat::lineHeight of the line's own height, rounded up)
        // and, paginating, moves a line to the next page when the line's
        // height (the whole room for fixed and minimum heights) would pass
        // the page's foot. The same measures decide here.
        const bool roomFits = f.lineHeightType() == QTextBlockFormat::FixedHeight
                              || f.lineHeightType() == QTextBlockFormat::MinimumHeight;
        const double blockTop = dl->blockBoundingRect(b).top();
        double top = blockTop;
        const int count = tl->lineCount();
        const QTextLine first = tl->lineAt(0);
        for (int i = 0; i < count; ++i) {
            const QTextLine line = tl->lineAt(i);
            if (!line.isValid())
                continue;
            // A line of the first line's font sits in its room as the first
            // one does: Qt's own position, free of rounding that adds up over
            // a long paragraph.
            if (i > 0 && line.ascent() == first.ascent() && line.descent() == first.descent()
                && line.leading() == first.leading())
                top = blockTop + line.y() - first.y();
            const double room = f.lineHeight(std::ceil(line.ascent() + line.descent() + line.leading()), scaling);
            const double fits = roomFits ? f.lineHeight(line.height(), scaling) : line.height();
            rooms.append({top, top + room, top + fits, int(m_lines.size()), number, i, count});
            m_lines.append({b.position() + line.textStart(), line.textLength(), blockTop + line.y(), 0});
            top += room;
        }
    }
    // Lines of table cells side by side come in document order; the pages
    // are cut from top to bottom.
    std::stable_sort(rooms.begin(), rooms.end(), [](const Slot &a, const Slot &b) { return a.top < b.top; });
}

bool PageLayout::breakAllowed(const QList<Slot> &rooms, int i) const
{
    const Slot &before = rooms[i - 1];
    const Slot &after = rooms[i];
    if (before.block == after.block) {
        // A paragraph kept with the next one is not split either: it is a
        // heading, and half a heading at a page's foot is as bad as a whole one.
        const quint8 rules = m_blockRules.value(after.block);
        if (rules & (KeepTogether | KeepWithNext))
            return false;
        // At least two lines at the foot of the page and two at the top of
        // the next: a paragraph of two or three lines moves whole.
        if (rules & WidowControl)
            return after.inBlock >= 2 && after.blockLines - after.inBlock >= 2;
        return true;
    }
    return !(m_blockRules.value(before.block) & KeepWithNext);
}

void PageLayout::breakPages(const QList<Slot> &rooms)
{
    const int n = int(rooms.size());
    const double height = Units::twipsToDevice(m_setup.textHeight());
    // A break before slot i must not cut through a line beside it (table
    // cells): nothing above may reach below its top.
    QList<bool> clean(n + 1, true);
    double reach = -1e300;
    for (int i = 0; i < n; ++i) {
        clean[i] = reach <= rooms[i].top + Tolerance;
        reach = qMax(reach, rooms[i].bottom);
    }
    const auto forced = [&](int i) {
        return i > 0 && i < n && rooms[i].inBlock == 0 && m_forcedBefore.value(rooms[i].block) && clean[i];
    };

    const auto blankLine = [&](const Slot &s) { return m_lines[s.line].length == 0 && m_inMainText.value(s.block); };

    m_slices.clear();
    m_continued.clear();
    m_movedBreaks = 0;
    if (n == 0) {
        m_slices.append({0, height});
        m_continued.append(-1);
    }
    int start = 0;
    double origin = 0;
    while (n > 0) {
        // The lines that fit on the page from start, up to a forced break.
        int fitEnd = start;
        for (int e = start + 1; e <= n; ++e) {
            if (rooms[e - 1].fits > origin + height + Tolerance) {
                // Empty paragraphs that run past the foot right before a
                // forced break or the end (the spacing after a chapter's
                // last photo) would make a blank page of their own: they
                // stay below this page's foot, where they show nothing.
                int k = e - 1;
                while (k < n && !forced(k) && blankLine(rooms[k]))
                    ++k;
                if (k > e - 1 && k > start && (k == n || forced(k)))
                    fitEnd = k;
                break;
            }
            fitEnd = e;
            if (forced(e))
                break;
        }
        int end = fitEnd;
        // Each page takes at least one line, also one that does not fit
        // right after a forced break: the cutting always ends.
        if (fitEnd == start || (fitEnd < n && !forced(fitEnd))) {
            // The lowest break the rules allow; when they allow none (a
            // paragraph or a chain of kept paragraphs taller than a page),
            // the lowest break between lines.
            int plain = -1;
            int chosen = -1;
            for (int c = fitEnd; c > start; --c) {
                if (!clean[c])
                    continue;
                if (plain < 0)
                    plain = c;
                if (breakAllowed(rooms, c)) {
                    chosen = c;
                    break;
                }
            }
            if (chosen < 0)
                chosen = plain;
            else if (chosen < plain)
                ++m_movedBreaks;
            if (chosen < 0) {
                // Not even the first line fits (a picture taller than the
                // page): it stands alone, clipped.
                chosen = start + 1;
                while (chosen < n && !clean[chosen] && !forced(chosen))
                    ++chosen;
            }
            end = chosen;
        }
        const int page = int(m_slices.size());
        m_continued.append(rooms[start].inBlock > 0 && m_inMainText.value(rooms[start].block) ? rooms[start].block : -1);
        for (int i = start; i < end; ++i)
            m_lines[rooms[i].line].page = page;
        Slice slice{origin, origin + height};
        if (end >= n) {
            m_slices.append(slice);
            break;
        }
        // After a forced break the paragraph keeps its space before; after a
        // natural one it starts at the page's top, as in word processors.
        origin = forced(end) ? rooms[end].top - m_topMargins.value(rooms[end].block) : rooms[end].top;
        slice.bottom = qMin(slice.bottom, qMax(slice.top, origin));
        m_slices.append(slice);
        start = end;
    }
    m_pageCount = int(m_slices.size());

    m_firstLineOfPage = QList<int>(m_pageCount + 1, -1);
    for (int i = int(m_lines.size()) - 1; i >= 0; --i)
        m_firstLineOfPage[m_lines[i].page] = i;
    m_firstLineOfPage[m_pageCount] = int(m_lines.size());
    for (int p = m_pageCount - 1; p >= 0; --p)
        if (m_firstLineOfPage[p] < 0)
            m_firstLineOfPage[p] = m_firstLineOfPage[p + 1];
    m_firstFooterPage = m_footerStart < 0 ? 1 : pageOfPosition(m_footerStart);
}

PageLayout::Slice PageLayout::pageSlice(int pageIndex) const
{
    if (m_slices.isEmpty())
        return {0, Units::twipsToDevice(m_setup.textHeight())};
    return m_slices.value(qBound(0, pageIndex, int(m_slices.size()) - 1));
}

int PageLayout::lineIndexOf(int position) const
{
    if (m_lines.isEmpty())
        return -1;
    auto it = std::upper_bound(m_lines.begin(), m_lines.end(), position,
                               [](int pos, const Line &l) { return pos < l.start; });
    if (it == m_lines.begin())
        return 0;
    return int(it - m_lines.begin()) - 1;
}

int PageLayout::pageOfPosition(int position) const
{
    const int i = lineIndexOf(position);
    return i < 0 ? 1 : m_lines[i].page + 1;
}

PageLayout::Place PageLayout::placeOf(int position) const
{
    const int i = lineIndexOf(position);
    if (i < 0)
        return {1, 1, 0};
    const Line &l = m_lines[i];
    return {l.page + 1, i - m_firstLineOfPage[l.page] + 1, qBound(0, position - l.start, l.length)};
}

int PageLayout::positionOf(int page, int line, int column) const
{
    if (page < 1 || page > m_pageCount || line < 1)
        return -1;
    const int i = m_firstLineOfPage[page - 1] + line - 1;
    if (i >= m_firstLineOfPage[page])
        return -1;
    const Line &l = m_lines[i];
    // A line's length counts its separator; the caret stops before it.
    const QTextBlock b = m_doc->findBlock(l.start);
    const int end = qMin(l.start + l.length, b.position() + b.length() - 1);
    return qBound(l.start, l.start + qMax(0, column), qMax(l.start, end));
}

double PageLayout::pageTopInStackTwips(const PageSetup &setup, int pageIndex)
{
    return PageGapTwips + double(pageIndex) * (setup.paperHeight + PageGapTwips);
}

double PageLayout::lineTopInStackTwips(int position) const
{
    const int i = lineIndexOf(position);
    if (i < 0)
        return pageTopInStackTwips(m_setup, 0) + m_setup.marginTop;
    const Line &l = m_lines[i];
    const double inPage = m_setup.marginTop + Units::deviceToTwips(l.top - pageSlice(l.page).top);
    return pageTopInStackTwips(m_setup, l.page) + inPage;
}

double PageLayout::textHeightTwips(const QTextDocument *source, double widthTwips)
{
    std::unique_ptr<QTextDocument> doc = layoutCopy(source);
    setRootMargins(doc.get(), 0, 0);
    doc->setTextWidth(Units::twipsToDevice(qMax(1.0, widthTwips)));
    doc->setLayoutEnabled(true);
    return Units::deviceToTwips(doc->documentLayout()->documentSize().height());
}

}
