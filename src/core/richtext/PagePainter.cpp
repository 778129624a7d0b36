#include "PagePainter.h"

#include "LayoutUnits.h"
#include "PageLayout.h"
#include "PictureHandler.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>

#include <memory>

namespace RichText::PagePainter {

double pageWidth(const PageLayout &layout) { return Units::twipsToDevice(layout.pageSetup().paperWidth); }
double pageHeight(const PageLayout &layout) { return Units::twipsToDevice(layout.pageSetup().paperHeight); }

namespace {

QAbstractTextDocumentLayout::PaintContext blackContext(const QRectF &clip)
{
    // The application palette may be dark; paper is white, text black.
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.clip = clip;
    ctx.palette.setColor(QPalette::Text, Qt::black);
    ctx.cursorPosition = -1;
    return ctx;
}

// The footer with its page-number fields filled in for one page.
std::unique_ptr<QTextDocument> footerForPage(const QTextDocument *footer, int pageNumber, double width)
{
    std::unique_ptr<QTextDocument> doc(footer->clone());
    doc->documentLayout()->setPaintDevice(Units::layoutDevice());
    PictureHandler::install(doc.get());
    QTextFrameFormat root = doc->rootFrame()->frameFormat();
    root.setMargin(0);
    root.setPadding(0);
    doc->rootFrame()->setFrameFormat(root);
    QList<QPair<int, int>> fields; // position, length
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().boolProperty(PageNumberFieldProperty))
                fields.prepend({it.fragment().position(), it.fragment().length()});
    QTextCursor c(doc.get());
    for (const auto &[pos, len] : fields) {
        c.setPosition(pos);
        c.setPosition(pos + len, QTextCursor::KeepAnchor);
        const QTextCharFormat f = c.charFormat();
        c.insertText(QString::number(pageNumber), f);
    }
    doc->setTextWidth(width);
    return doc;
}

void paintFooter(QPainter *painter, const PageLayout &layout, int pageIndex)
{
    const QTextDocument *footer = layout.footerTemplate();
    if (!footer)
        return;
    const PageSetup &s = layout.pageSetup();
    std::unique_ptr<QTextDocument> doc = footerForPage(footer, pageIndex + 1, Units::twipsToDevice(s.textWidth()));
    const double height = doc->documentLayout()->documentSize().height();
    // The layout file says how far above the paper's edge the footer ends (\footery).
    const double top = Units::twipsToDevice(s.paperHeight - s.footerDistance) - height;
    painter->save();
    painter->translate(Units::twipsToDevice(s.marginLeft), top);
    doc->documentLayout()->draw(painter, blackContext(QRectF(0, 0, doc->textWidth(), height)));
    painter->restore();
}

}

void paintPage(QPainter *painter, const PageLayout &layout, int pageIndex)
{
    if (pageIndex < 0 || pageIndex >= layout.pageCount())
        return;
    const PageSetup &s = layout.pageSetup();
    const double pageH = pageHeight(layout);
    const double left = Units::twipsToDevice(s.marginLeft);
    const PageLayout::Slice slice = layout.pageSlice(pageIndex);
    painter->save();
    painter->setClipRect(QRectF(0, 0, pageWidth(layout), pageH), Qt::IntersectClip);
    // The page is a slice of the one-column layout, moved to the top margin.
    painter->translate(left, Units::twipsToDevice(s.marginTop) - slice.top);
    // Lines and pictures outside the slice belong to another page.
    const QRectF area(-left, slice.top, pageWidth(layout), slice.bottom - slice.top);
    painter->setClipRect(area, Qt::IntersectClip);
    // Qt draws each line that touches the context's clip, and in a paragraph
    // also the line just above it. Those belong to other pages: hidden by the
    // clip they would still be written into the PDF, found by search and text
    // extraction. So a paragraph that goes on from the page before is drawn
    // here line by line, and Qt draws from below it; half a device pixel
    // keeps the next page's first line, touching the slice's foot, out.
    QTextDocument *doc = layout.layoutDocument();
    QAbstractTextDocumentLayout *dl = doc->documentLayout();
    double qtTop = slice.top + 0.5;
    const QTextBlock continued = doc->findBlockByNumber(layout.continuedBlock(pageIndex));
    if (continued.isValid() && continued.layout()) {
        const QRectF r = dl->blockBoundingRect(continued);
        qtTop = qMax(qtTop, r.bottom() + 0.5);
        const QTextLayout *tl = continued.layout();
        painter->save();
        painter->setPen(Qt::black);
        for (int i = 0; i < tl->lineCount(); ++i) {
            const QTextLine line = tl->lineAt(i);
            if (layout.pageOfPosition(continued.position() + line.textStart()) == pageIndex + 1)
                line.draw(painter, r.topLeft());
        }
        // Drawing line by line keeps the paragraph's shaped glyphs in its
        // layout; Qt's own draw frees them afterwards. Asked to draw nothing
        // (a clip just above its first line), it frees them here too.
        tl->draw(painter, r.topLeft(), {}, QRectF(r.left(), r.top() - 2, 1, 1));
        painter->restore();
    }
    const double qtBottom = slice.bottom - 0.5;
    if (qtTop < qtBottom)
        dl->draw(painter, blackContext(QRectF(area.left(), qtTop, area.width(), qtBottom - qtTop)));
    painter->restore();

    if (pageIndex + 1 < layout.firstFooterPage())
        return;
    painter->save();
    painter->setClipRect(QRectF(0, 0, pageWidth(layout), pageH), Qt::IntersectClip);
    paintFooter(painter, layout, pageIndex);
    painter->restore();
}

}
