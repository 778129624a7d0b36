/*
 * Shows a RichTextDocument as laid-out pages stacked one below another on a grey desk in a scroll
 * area, and maps the mouse and keys back onto them. The document's signals drive updateScrollBars
 * and repaints, and both of these, like painting and hit testing, do nothing while the document
 * suspends updates. The scroll position lives in twips: setScrollPosition keeps the exact value in
 * m_scrollTwips, and any other scroll clears it through scrollContentsBy, so scrollPosition then
 * reads back from the bar's pixel value. fieldAt takes a viewport point through the stack to a
 * page's slice of the single one-column layout document and hit-tests it there.
 */
#include "PageView.h"

#include "core/base/Twips.h"
#include "core/richtext/LayoutUnits.h"
#include "core/richtext/PageLayout.h"
#include "core/richtext/PagePainter.h"
#include "core/richtext/RichTextDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

namespace RichText {

namespace {
// Every exposed rectangle is filled with this first, so the gaps around and between the pages show
// it.
const QColor Desk(0x9a, 0x9a, 0x9a);
}

PageView::PageView(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, mouseMoveEvent would arrive only while a button is held, and the hover
    // cursor would not follow the pointer.
    viewport()->setMouseTracking(true);
    // paintEvent fills every exposed rectangle itself.
    viewport()->setAutoFillBackground(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void PageView::setDocument(RichTextDocument *doc)
{
    // Drops every connection from the old document to this view, so it can no longer trigger
    // repaints here.
    if (m_doc)
        disconnect(m_doc, nullptr, this, nullptr);
    m_doc = doc;
    if (doc) {
        auto refresh = [this] {
            // While updates are suspended, a burst of layout changes costs nothing; updatesResumed
            // then refreshes once.
            if (m_doc && !m_doc->updatesSuspended()) {
                updateScrollBars();
                viewport()->update();
            }
        };
        connect(doc, &RichTextDocument::layoutInvalidated, this, refresh);
        connect(doc, &RichTextDocument::updatesResumed, this, refresh);
        connect(doc, &RichTextDocument::changed, this, &PageView::changed);
        connect(doc, &RichTextDocument::error, this, &PageView::error);
    }
    // With a null document updateScrollBars returns at once, so the bars keep their last ranges;
    // the repaint shows the bare desk.
    updateScrollBars();
    viewport()->update();
}

double PageView::pixelsPerTwip() const
{
    // For example, if Twips::perPixelY() gave 15, a zoom of 200 would give 2 / 15 pixel per twip.
    return m_zoom / 100.0 / Twips::perPixelY();
}

void PageView::setZoom(int percent)
{
    percent = qBound(10, percent, 400);
    if (percent == m_zoom)
        return;
    // The position is read in twips before the zoom changes, because the bar's pixel value stands
    // for other twips afterwards.
    const int top = scrollPosition();
    m_zoom = percent;
    // The new range can clamp the bar; the flag keeps scrollContentsBy from reporting that passing
    // value.
    m_settingScroll = true;
    updateScrollBars();
    m_settingScroll = false;
    setScrollPosition(top);
    viewport()->update();
}

int PageView::scrollPosition() const
{
    // A value of 0 or more is the exact position last set. Otherwise it is derived from whole
    // pixels: at 1/15 pixel per twip, a bar at 100 gives 1500.
    if (m_scrollTwips >= 0)
        return m_scrollTwips;
    return qRound(verticalScrollBar()->value() / pixelsPerTwip());
}

void PageView::setScrollPosition(int twips)
{
    QScrollBar *v = verticalScrollBar();
    // Negative positions count as the top.
    const int wanted = qRound(qMax(0, twips) * pixelsPerTwip());
    const int before = scrollPosition();
    // Stops scrollContentsBy from clearing m_scrollTwips and from emitting while the bar moves.
    m_settingScroll = true;
    v->setValue(wanted);
    m_settingScroll = false;
    // Past the end the view stops at its last position.
    m_scrollTwips = v->value() == wanted ? qMax(0, twips) : -1;
    // Emits at most once, with the final position, and only if it differs from the one before.
    if (scrollPosition() != before)
        emit scrollPositionChanged(scrollPosition());
}

void PageView::setScrollBars(ScrollBars bars)
{
    m_scrollBars = bars;
    // Only None hides the bars; Vertical restores the constructor's policies.
    setVerticalScrollBarPolicy(bars == ScrollBars::None ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(bars == ScrollBars::None ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

double PageView::stackHeightTwips() const
{
    if (!m_doc)
        return 0;
    const PageLayout &pages = m_doc->pages();
    // Taken as the top that a page after the last one would have in the stack.
    return PageLayout::pageTopInStackTwips(pages.pageSetup(), pages.pageCount());
}

double PageView::pageLeftPixels() const
{
    if (!m_doc)
        return 0;
    const double pageWidth = m_doc->pageSetup().paperWidth * pixelsPerTwip();
    const double gap = PageLayout::PageGapTwips * pixelsPerTwip();
    const double centred = (viewport()->width() - pageWidth) / 2;
    // A viewport wider than the page plus a gap centres the page: a width of 800 with a 600-pixel
    // page gives 100. When narrower, the page keeps one gap at the left and the horizontal bar
    // moves it.
    return (centred > gap ? centred : gap) - horizontalScrollBar()->value();
}

void PageView::updateScrollBars()
{
    if (!m_doc || m_doc->updatesSuspended())
        return;
    const double ppt = pixelsPerTwip();
    const int height = qCeil(stackHeightTwips() * ppt);
    const int width = qCeil((m_doc->pageSetup().paperWidth + 2 * PageLayout::PageGapTwips) * ppt);
    QScrollBar *v = verticalScrollBar();
    // The range is the content size minus the viewport, never below 0. The content width also
    // holds one gap on each side of the page.
    v->setRange(0, qMax(0, height - viewport()->height()));
    v->setPageStep(viewport()->height());
    // One arrow step scrolls 240 twips at the current zoom, and always at least one pixel.
    v->setSingleStep(qMax(1, qRound(240 * ppt)));
    QScrollBar *h = horizontalScrollBar();
    h->setRange(0, qMax(0, width - viewport()->width()));
    h->setPageStep(viewport()->width());
    h->setSingleStep(qMax(1, qRound(240 * ppt)));
}

void PageView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The ranges and page steps depend on the viewport's size.
    updateScrollBars();
}

// The offsets are ignored, because paintEvent places everything from the bars' values on each
// repaint.
void PageView::scrollContentsBy(int, int)
{
    viewport()->update();
    if (m_settingScroll)
        return; // setScrollPosition reports the exact position itself
    // A scroll by the bar, wheel or keys leaves no exact twips value, so the position is read back
    // from the bar.
    m_scrollTwips = -1;
    emit scrollPositionChanged(scrollPosition());
}

void PageView::paintEvent(QPaintEvent *event)
{
    QPainter p(viewport());
    p.fillRect(event->rect(), Desk);
    if (!m_doc || m_doc->updatesSuspended())
        return;
    const PageLayout &pages = m_doc->pages();
    const PageSetup &s = pages.pageSetup();
    const double ppt = pixelsPerTwip();
    const double left = pageLeftPixels();
    const double scroll = verticalScrollBar()->value();
    const QSizeF pagePx(s.paperWidth * ppt, s.paperHeight * ppt);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (int i = 0; i < pages.pageCount(); ++i) {
        // Pages run down in order, so the first page that starts below the exposed rectangle ends
        // the loop. Pages above it are skipped.
        const double top = PageLayout::pageTopInStackTwips(s, i) * ppt - scroll;
        if (top > event->rect().bottom())
            break;
        const QRectF pageRect(QPointF(left, top), pagePx);
        if (!pageRect.intersects(event->rect()))
            continue;
        p.fillRect(pageRect, Qt::white);
        p.save();
        p.translate(pageRect.topLeft());
        // After the translation, one layout device unit maps to ppt times its width in twips, so
        // PagePainter draws in layout units at the zoom.
        p.scale(ppt * Units::deviceToTwips(1), ppt * Units::deviceToTwips(1));
        PagePainter::paintPage(&p, pages, i);
        // Restoring keeps each page's translation and scale from adding to those of the next page.
        p.restore();
    }
}

bool PageView::fieldAt(const QPoint &pos, QString *text, QString *data) const
{
    if (!m_doc || m_doc->updatesSuspended())
        return false;
    const PageLayout &pages = m_doc->pages();
    const PageSetup &s = pages.pageSetup();
    const double ppt = pixelsPerTwip();
    const double xTwips = (pos.x() - pageLeftPixels()) / ppt;
    const double yStack = (pos.y() + verticalScrollBar()->value()) / ppt;
    // The stack starts with a gap, and each page takes its height plus a gap. Truncation sends a
    // point in the top gap to page 0, where yInPage below marginTop rejects it.
    const int page = int((yStack - PageLayout::PageGapTwips) / (s.paperHeight + PageLayout::PageGapTwips));
    if (page < 0 || page >= pages.pageCount())
        return false;
    const double yInPage = yStack - PageLayout::pageTopInStackTwips(s, page);
    const PageLayout::Slice slice = pages.pageSlice(page);
    // Below the page's slice the one-column layout goes on with the next page.
    if (yInPage < s.marginTop || yInPage > s.marginTop + Units::deviceToTwips(slice.bottom - slice.top))
        return false;
    // The point becomes layout-document coordinates: x from the left margin, and y shifted by
    // slice.top, because this page shows that slice of one continuous layout.
    const QPointF point(Units::twipsToDevice(xTwips - s.marginLeft),
                        slice.top + Units::twipsToDevice(yInPage - s.marginTop));
    QTextDocument *laid = pages.layoutDocument();
    // ExactHit gives -1 off the text, so clicks in margins or blank line ends find no field.
    const int position = laid->documentLayout()->hitTest(point, Qt::ExactHit);
    if (position < 0)
        return false;
    const QTextBlock block = laid->findBlock(position);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (!f.contains(position))
            continue;
        const QTextCharFormat cf = f.charFormat();
        const QString href = cf.anchorHref();
        const QString fieldData = cf.stringProperty(FieldDataProperty);
        // A fragment with neither an anchor nor field data is plain text.
        if (href.isEmpty() && fieldData.isEmpty())
            return false;
        // The field's text runs over neighbouring fragments with the same data.
        QString shown;
        // The text gathers the run of matching fragments that contains the hit. A non-matching
        // fragment before it restarts the run, and the first one after it ends the loop.
        for (auto jt = block.begin(); !jt.atEnd(); ++jt) {
            const QTextCharFormat g = jt.fragment().charFormat();
            if (g.anchorHref() == href && g.stringProperty(FieldDataProperty) == fieldData)
                shown += jt.fragment().text();
            else if (jt.fragment().position() > f.position())
                break;
            else
                shown.clear();
        }
        *text = shown;
        *data = fieldData.isEmpty() ? href : fieldData;
        // The field data comes before the anchor address when both are set.
        return true;
    }
    return false;
}

void PageView::mousePressEvent(QMouseEvent *event)
{
    // Emitted for every button before any field check; only a left press can report a field.
    emit mouseDown(event->button());
    QString text, data;
    if (event->button() == Qt::LeftButton && fieldAt(event->position().toPoint(), &text, &data))
        emit fieldClicked(text, data);
}

void PageView::mouseMoveEvent(QMouseEvent *event)
{
    QString text, data;
    const bool over = fieldAt(event->position().toPoint(), &text, &data);
    // The cursor and fieldHovered change only when the pointer enters or leaves a field, so moving
    // straight into a neighbouring field emits nothing.
    if (over && !m_overField) {
        viewport()->setCursor(Qt::PointingHandCursor);
        emit fieldHovered(text, data);
    } else if (!over && m_overField) {
        viewport()->unsetCursor();
    }
    m_overField = over;
}

void PageView::keyPressEvent(QKeyEvent *event)
{
    KeyDown down{event->key(), event->modifiers(), false};
    // A cancelled keyDown also skips keyPress and scrolling.
    emit keyDown(&down);
    if (down.cancel)
        return;
    // keyPress is asked only for keys that produce text.
    if (!event->text().isEmpty()) {
        KeyPress press{event->text(), false};
        emit keyPress(&press);
        if (press.cancel)
            return;
    }
    QScrollBar *v = verticalScrollBar();
    switch (event->key()) {
    case Qt::Key_Home:
        // Moving the bar goes through scrollContentsBy, which clears the exact twips value and
        // reports the new position.
        v->setValue(0);
        break;
    case Qt::Key_End:
        v->setValue(v->maximum());
        break;
    default:
        // Other keys, such as arrows and page keys, scroll as the base class does.
        QAbstractScrollArea::keyPressEvent(event);
    }
}

}
