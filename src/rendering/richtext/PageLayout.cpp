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

void setBreaks(QTextCursor &c, const QTextBlock &b, QTextFormat::PageBreakFlags flags)
{
    QTextBlockFormat f = b.blockFormat();
    if (f.pageBreakPolicy() == flags)
        return;
    f.setPageBreakPolicy(flags);
    c.setPosition(b.position());
    c.setBlockFormat(f);
}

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

    m_doc = layoutCopy(source);
    if (footer)
        m_footer = layoutCopy(footer);
    normaliseBreaks();
    setRootMargins(m_doc.get(), Units::twipsToDevice(m_setup.marginTop), Units::twipsToDevice(m_setup.marginBottom));
    m_doc->setPageSize(QSizeF(Units::twipsToDevice(m_setup.textWidth()), Units::twipsToDevice(m_setup.paperHeight)));
    layOut();
    // Each move pushes a paragraph to a later page and leaves the pages before
    // it alone, so the scan goes on from there; the bound only guards against
    // a layout that keeps changing its mind.
    int from = 0;
    for (int guard = 0; guard <= m_doc->blockCount() && from >= 0; ++guard)
        from = moveOneKeepWithNext(from);
}

PageLayout::~PageLayout() = default;

void PageLayout::normaliseBreaks()
{
    // Qt starts a new page for a break before the first block and after the
    // last, leaving an empty page; two breaks in a row (an explicit break
    // followed by a style's page-break-before) give an empty page too. Every
    // break is kept as "before the next block" and applied once.
    QTextCursor c(m_doc.get());
    QTextBlock lastFull;
    for (QTextBlock b = m_doc->begin(); b.isValid(); b = b.next())
        if (!isEmptyBlock(b))
            lastFull = b;
    bool breakPending = false;
    bool pastLastFull = !lastFull.isValid();
    for (QTextBlock b = m_doc->begin(); b.isValid(); b = b.next()) {
        const auto policy = b.blockFormat().pageBreakPolicy();
        const bool before = breakPending || (policy & QTextFormat::PageBreak_AlwaysBefore);
        const bool first = b == m_doc->begin();
        setBreaks(c, b, (before && !first && !pastLastFull) ? QTextFormat::PageBreak_AlwaysBefore
                                                            : QTextFormat::PageBreak_Auto);
        breakPending = policy & QTextFormat::PageBreak_AlwaysAfter;
        if (b == lastFull)
            pastLastFull = true;
    }
}

void PageLayout::layOut()
{
    // Forces the whole layout; no line may be asked for before this.
    m_doc->documentLayout()->documentSize();
    m_pageCount = qMax(1, m_doc->pageCount());
    collectLines();
}

void PageLayout::collectLines()
{
    m_lines.clear();
    QAbstractTextDocumentLayout *dl = m_doc->documentLayout();
    const double pageHeight = m_doc->pageSize().height();
    for (QTextBlock b = m_doc->begin(); b.isValid(); b = b.next()) {
        const QTextLayout *tl = b.layout();
        if (!tl || tl->lineCount() == 0)
            continue;
        const double blockTop = dl->blockBoundingRect(b).top();
        for (int i = 0; i < tl->lineCount(); ++i) {
            const QTextLine line = tl->lineAt(i);
            if (!line.isValid())
                continue;
            const double top = blockTop + line.y();
            const int page = qBound(0, int(std::floor((top + 0.5) / pageHeight)), m_pageCount - 1);
            m_lines.append({b.position() + line.textStart(), line.textLength(), top, page, b.blockNumber()});
        }
    }
    // Lines of table cells come in document order, not in page order.
    std::stable_sort(m_lines.begin(), m_lines.end(), [](const Line &a, const Line &b) { return a.start < b.start; });
    m_firstLineOfPage = QList<int>(m_pageCount + 1, -1);
    for (int i = m_lines.size() - 1; i >= 0; --i)
        m_firstLineOfPage[m_lines[i].page] = i;
    m_firstLineOfPage[m_pageCount] = int(m_lines.size());
    for (int p = m_pageCount - 1; p >= 0; --p)
        if (m_firstLineOfPage[p] < 0)
            m_firstLineOfPage[p] = m_firstLineOfPage[p + 1];
}

int PageLayout::moveOneKeepWithNext(int fromLine)
{
    // Qt has no keep-with-next. A paragraph that must stay with the next one
    // but ends a page while the next begins the following page is moved to
    // the next page by a break before it (before the first of a chain of such
    // paragraphs), and the document laid out again.
    for (int i = fromLine; i + 1 < m_lines.size(); ++i) {
        const Line &last = m_lines[i];
        const Line &next = m_lines[i + 1];
        // A keep-with-next paragraph split by the page end counts too.
        if (next.page == last.page)
            continue;
        QTextBlock b = m_doc->findBlockByNumber(last.block);
        if (!b.blockFormat().boolProperty(KeepWithNextProperty))
            continue;
        // A forced break before the next paragraph parts them anyway.
        if (m_doc->findBlockByNumber(next.block).blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            continue;
        // Walk back over the chain of keep-with-next paragraphs on this page.
        QTextBlock start = b;
        for (QTextBlock p = b.previous(); p.isValid() && p.blockFormat().boolProperty(KeepWithNextProperty);
             p = p.previous()) {
            const int li = lineIndexOf(p.position());
            if (li < 0 || m_lines[li].page != last.page)
                break;
            start = p;
        }
        const int firstOfStart = lineIndexOf(start.position());
        if (firstOfStart < 0 || firstOfStart == m_firstLineOfPage[last.page])
            continue; // already at the top of its page: moving gains nothing
        QTextCursor c(m_doc.get());
        setBreaks(c, start, QTextFormat::PageBreak_AlwaysBefore);
        ++m_keepMoves;
        layOut();
        return qMax(0, lineIndexOf(start.position()));
    }
    return -1;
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
    const double pageHeight = m_doc->pageSize().height();
    const double inPage = Units::deviceToTwips(l.top - l.page * pageHeight);
    return pageTopInStackTwips(m_setup, l.page) + inPage;
}

double PageLayout::textHeightTwips(const QTextDocument *source, double widthTwips)
{
    std::unique_ptr<QTextDocument> doc = layoutCopy(source);
    setRootMargins(doc.get(), 0, 0);
    doc->setTextWidth(Units::twipsToDevice(qMax(1.0, widthTwips)));
    return Units::deviceToTwips(doc->documentLayout()->documentSize().height());
}

}
