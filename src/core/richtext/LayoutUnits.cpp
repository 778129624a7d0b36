#include "LayoutUnits.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace RichText::Units {

QPaintDevice *layoutDevice()
{
    // A one-pixel image is the cheapest real paint device Qt resolves fonts
    // for; only its resolution matters.
    static QImage device = [] {
        QImage img(1, 1, QImage::Format_ARGB32_Premultiplied);
        const int dpm = qRound(LayoutDpi / 0.0254);
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    return &device;
}

double qtScaleFactor()
{
    static const double factor = [] {
        // Lay out two blocks, the first with a known bottom margin, and read
        // how far Qt put the second one below the first one's line.
        QTextDocument probe;
        probe.setDocumentMargin(0);
        probe.documentLayout()->setPaintDevice(layoutDevice());
        QTextCursor c(&probe);
        QTextBlockFormat f;
        f.setBottomMargin(100);
        c.setBlockFormat(f);
        c.insertText(QStringLiteral("x"));
        c.insertBlock(QTextBlockFormat());
        c.insertText(QStringLiteral("x"));
        QAbstractTextDocumentLayout *dl = probe.documentLayout();
        dl->documentSize();
        const QRectF first = dl->blockBoundingRect(probe.firstBlock());
        const double gap = dl->blockBoundingRect(probe.lastBlock()).top() - first.top() - first.height();
        const double measured = gap / 100.0;
        return measured > 0 ? measured : 1.0;
    }();
    return factor;
}

namespace {

double scaled(double points) { return pointsToDevice(points) / qtScaleFactor(); }

QTextBlockFormat convertBlock(QTextBlockFormat f)
{
    if (f.hasProperty(QTextFormat::BlockTopMargin))
        f.setTopMargin(scaled(f.topMargin()));
    if (f.hasProperty(QTextFormat::BlockBottomMargin))
        f.setBottomMargin(scaled(f.bottomMargin()));
    if (f.hasProperty(QTextFormat::BlockLeftMargin))
        f.setLeftMargin(pointsToDevice(f.leftMargin()));
    if (f.hasProperty(QTextFormat::BlockRightMargin))
        f.setRightMargin(pointsToDevice(f.rightMargin()));
    if (f.hasProperty(QTextFormat::TextIndent))
        f.setTextIndent(pointsToDevice(f.textIndent()));
    if (f.hasProperty(QTextFormat::LineHeight) && f.lineHeightType() != QTextBlockFormat::ProportionalHeight
        && f.lineHeightType() != QTextBlockFormat::SingleHeight)
        f.setLineHeight(scaled(f.lineHeight()), f.lineHeightType());
    if (f.hasProperty(QTextFormat::TabPositions)) {
        QList<QTextOption::Tab> tabs = f.tabPositions();
        for (QTextOption::Tab &t : tabs)
            t.position = scaled(t.position);
        f.setTabPositions(tabs);
    }
    return f;
}

void convertFrame(QTextFrame *frame)
{
    QTextFrameFormat f = frame->frameFormat();
    if (f.hasProperty(QTextFormat::FrameTopMargin))
        f.setTopMargin(scaled(f.topMargin()));
    if (f.hasProperty(QTextFormat::FrameBottomMargin))
        f.setBottomMargin(scaled(f.bottomMargin()));
    if (f.hasProperty(QTextFormat::FrameLeftMargin))
        f.setLeftMargin(scaled(f.leftMargin()));
    if (f.hasProperty(QTextFormat::FrameRightMargin))
        f.setRightMargin(scaled(f.rightMargin()));
    if (f.hasProperty(QTextFormat::FramePadding))
        f.setPadding(scaled(f.padding()));
    if (f.hasProperty(QTextFormat::FrameBorder))
        f.setBorder(scaled(f.border()));
    if (f.isTableFormat()) {
        QTextTableFormat t = f.toTableFormat();
        if (t.hasProperty(QTextFormat::TableCellSpacing))
            t.setCellSpacing(scaled(t.cellSpacing()));
        if (t.hasProperty(QTextFormat::TableCellPadding))
            t.setCellPadding(scaled(t.cellPadding()));
        f = t;
    }
    frame->setFrameFormat(f);
    for (QTextFrame *child : frame->childFrames())
        convertFrame(child);
}

}

void convertForLayout(QTextDocument *doc)
{
    QTextCursor c(doc);
    c.beginEditBlock();
    // Word processors put the space after one paragraph and the space before
    // the next one both between them; Qt takes only the larger of the two. So
    // the space after moves onto the next paragraph's space before, where
    // both are in the same flow.
    double carried = 0;
    const QTextFrame *carriedIn = nullptr;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat before = b.blockFormat();
        QTextBlockFormat after = convertBlock(before);
        c.setPosition(b.position());
        const QTextFrame *frame = c.currentFrame();
        const QTextBlock next = b.next();
        if (carried > 0 && frame == carriedIn)
            after.setTopMargin(after.topMargin() + carried);
        carried = 0;
        if (next.isValid() && after.bottomMargin() > 0) {
            QTextCursor n(next);
            if (n.currentFrame() == frame) {
                carried = after.bottomMargin();
                carriedIn = frame;
                after.setBottomMargin(0);
            }
        }
        if (after != before)
            c.setBlockFormat(after);
    }
    for (QTextFrame *child : doc->rootFrame()->childFrames())
        convertFrame(child);
    c.endEditBlock();
}

}
