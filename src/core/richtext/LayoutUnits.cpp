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

// What one point becomes in the lengths Qt scales by the device's
// resolution and in those it takes as device pixels.
struct Factors {
    double scaled;
    double plain;
};

QTextBlockFormat convertBlock(QTextBlockFormat f, const Factors &k)
{
    if (f.hasProperty(QTextFormat::BlockTopMargin))
        f.setTopMargin(f.topMargin() * k.scaled);
    if (f.hasProperty(QTextFormat::BlockBottomMargin))
        f.setBottomMargin(f.bottomMargin() * k.scaled);
    if (f.hasProperty(QTextFormat::BlockLeftMargin))
        f.setLeftMargin(f.leftMargin() * k.plain);
    if (f.hasProperty(QTextFormat::BlockRightMargin))
        f.setRightMargin(f.rightMargin() * k.plain);
    if (f.hasProperty(QTextFormat::TextIndent))
        f.setTextIndent(f.textIndent() * k.plain);
    if (f.hasProperty(QTextFormat::LineHeight) && f.lineHeightType() != QTextBlockFormat::ProportionalHeight
        && f.lineHeightType() != QTextBlockFormat::SingleHeight)
        f.setLineHeight(f.lineHeight() * k.scaled, f.lineHeightType());
    if (f.hasProperty(QTextFormat::TabPositions)) {
        QList<QTextOption::Tab> tabs = f.tabPositions();
        for (QTextOption::Tab &t : tabs)
            t.position *= k.scaled;
        f.setTabPositions(tabs);
    }
    return f;
}

void convertFrame(QTextFrame *frame, const Factors &k)
{
    QTextFrameFormat f = frame->frameFormat();
    if (f.hasProperty(QTextFormat::FrameTopMargin))
        f.setTopMargin(f.topMargin() * k.scaled);
    if (f.hasProperty(QTextFormat::FrameBottomMargin))
        f.setBottomMargin(f.bottomMargin() * k.scaled);
    if (f.hasProperty(QTextFormat::FrameLeftMargin))
        f.setLeftMargin(f.leftMargin() * k.scaled);
    if (f.hasProperty(QTextFormat::FrameRightMargin))
        f.setRightMargin(f.rightMargin() * k.scaled);
    if (f.hasProperty(QTextFormat::FramePadding))
        f.setPadding(f.padding() * k.scaled);
    if (f.hasProperty(QTextFormat::FrameBorder))
        f.setBorder(f.border() * k.scaled);
    if (f.isTableFormat()) {
        QTextTableFormat t = f.toTableFormat();
        if (t.hasProperty(QTextFormat::TableCellSpacing))
            t.setCellSpacing(t.cellSpacing() * k.scaled);
        if (t.hasProperty(QTextFormat::TableCellPadding))
            t.setCellPadding(t.cellPadding() * k.scaled);
        f = t;
    }
    frame->setFrameFormat(f);
    for (QTextFrame *child : frame->childFrames())
        convertFrame(child, k);
}

void convertLengths(QTextDocument *doc, const Factors &k)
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
        QTextBlockFormat after = convertBlock(before, k);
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
        convertFrame(child, k);
    c.endEditBlock();
}

}

void convertForLayout(QTextDocument *doc)
{
    convertLengths(doc, {pointsToDevice(1) / qtScaleFactor(), pointsToDevice(1)});
}

void convertForScreen(QTextDocument *doc, double dpi)
{
    // Without a paint device Qt's layout takes every length as a pixel of
    // the screen, so a point would show as three quarters of itself at 96
    // dots per inch.
    const double perPoint = dpi / 72.0;
    convertLengths(doc, {perPoint, perPoint});
}

}
