/*
 * Extends QTextEdit with a zoom, counted update suspension, fields and keys that the host can
 * veto. A ZoomDevice with scaled DPI stands in for the screen in the document layout.
 * scrollPosition, setScrollPosition and textHeight divide the zoom back out, so their twips are
 * the same at any zoom. plainFromRaw turns separators into line feeds one for one, so indexes in
 * text() and selText() stay document positions. Fields are fragments with an anchor or
 * FieldDataProperty. The mouse handlers call fieldAt: a press records the field, a release reports
 * a click only on that same field, and a move switches the pointer.
 */
#include "RichTextEdit.h"

#include "core/base/Twips.h"
#include "gui/base/BitmapRes.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QPaintDevice>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace {

// The document layout takes its resolution from this device instead of the
// screen: fonts, indents, margins and pictures all grow with the zoom, and
// the widget's hit testing, caret and scroll range follow on their own.
class ZoomDevice : public QPaintDevice
{
public:
    // The DPI values are rounded because metrics are ints: 96 dpi at 150 percent gives 144.
    explicit ZoomDevice(double dpiX, double dpiY)
        : m_dpiX(qRound(dpiX)), m_dpiY(qRound(dpiY))
    {
    }
    // It is used only for metrics; nothing is painted on it.
    QPaintEngine *paintEngine() const override { return nullptr; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmDpiX:
        case PdmPhysicalDpiX:
            return m_dpiX;
        case PdmDpiY:
        case PdmPhysicalDpiY:
            return m_dpiY;
        // Reports a device pixel ratio of 1, and its scaled form matches that ratio.
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        default:
            return 1000;
        }
    }

private:
    int m_dpiX;
    int m_dpiY;
};

// Paragraph and line separators, and the frame markers of the document's
// raw text, read as line feeds; everything else is kept as typed (also a
// no-break space, which toPlainText would turn into a blank).
QString plainFromRaw(QString s)
{
    // Each character is replaced in place, so the length and every position stay as they were.
    for (QChar &c : s) {
        switch (c.unicode()) {
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
        case 0xfdd0: // beginning of a frame
        case 0xfdd1: // end of a frame
            c = u'\n';
            break;
        default:
            break;
        }
    }
    return s;
}

bool isField(const QTextCharFormat &f)
{
    return f.isAnchor() || f.hasProperty(RichText::FieldDataProperty);
}

QString fieldData(const QTextCharFormat &f)
{
    // FieldDataProperty wins over the anchor address, so fieldAt joins neighbours by this value
    // alone.
    if (f.hasProperty(RichText::FieldDataProperty))
        return f.stringProperty(RichText::FieldDataProperty);
    return f.anchorHref();
}

}

RichTextEdit::RichTextEdit(QWidget *parent)
    : QTextEdit(parent)
{
    setFrameShape(QFrame::NoFrame);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setScrollBars(VerticalScrollBar);
    setAcceptRichText(true);
    viewport()->setMouseTracking(true);
    // scrollPositionChanged fires for every scroll, setScrollPosition included, in unzoomed twips.
    connect(this, &QTextEdit::textChanged, this, &RichTextEdit::change);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { emit scrollPositionChanged(scrollPosition()); });
}

RichTextEdit::~RichTextEdit()
{
    // The layout must not keep a pointer to the zoom device past its end.
    if (m_zoomDevice && document()->documentLayout())
        document()->documentLayout()->setPaintDevice(nullptr);
}

QString RichTextEdit::text() const
{
    return plainFromRaw(document()->toRawText());
}

void RichTextEdit::setText(const QString &text)
{
    QTextEdit::setPlainText(text);
}

int RichTextEdit::selStart() const
{
    return textCursor().selectionStart();
}

void RichTextEdit::setSelStart(int position)
{
    QTextCursor c = textCursor();
    // characterCount includes the closing paragraph separator, so the last caret position is one
    // less: "abc" counts 4, giving positions 0 to 3. Any selection is dropped.
    c.setPosition(std::clamp(position, 0, int(document()->characterCount() - 1)));
    setTextCursor(c);
}

int RichTextEdit::selLength() const
{
    const QTextCursor c = textCursor();
    return c.selectionEnd() - c.selectionStart();
}

void RichTextEdit::setSelLength(int length)
{
    QTextCursor c = textCursor();
    const int start = c.selectionStart();
    // The anchor stays at the selection's start. A negative length gives an empty selection, and
    // the end stops at the last position: start 2 and length 10 in "abc" end at 3.
    const int end = std::clamp(start + std::max(0, length), start, int(document()->characterCount() - 1));
    c.setPosition(start);
    c.setPosition(end, QTextCursor::KeepAnchor);
    setTextCursor(c);
}

QString RichTextEdit::selText() const
{
    // selectedText marks paragraph breaks as U+2029; plainFromRaw turns them into "\n".
    return plainFromRaw(textCursor().selectedText());
}

void RichTextEdit::setSelText(const QString &text)
{
    QTextCursor c = textCursor();
    // Uses the format set for new text, so the font calls below also apply to inserted text.
    c.insertText(text, currentCharFormat());
    setTextCursor(c);
}

void RichTextEdit::setFontName(const QString &family)
{
    QTextCharFormat f;
    f.setFontFamilies({family});
    // Only the family is merged, and the other attributes stay. The change applies to the
    // selection, or, when nothing is selected, to the text typed next.
    mergeCurrentCharFormat(f);
}

void RichTextEdit::setFontBold(bool bold)
{
    QTextCharFormat f;
    f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    mergeCurrentCharFormat(f);
}

void RichTextEdit::setFontSize(double points)
{
    // Zero or negative sizes are ignored.
    if (points <= 0)
        return;
    QTextCharFormat f;
    f.setFontPointSize(points);
    mergeCurrentCharFormat(f);
}

void RichTextEdit::setParagraphAlignment(RichText::Alignment alignment)
{
    switch (alignment) {
    case RichText::Alignment::Right:
        // AlignAbsolute keeps right and left from flipping in right-to-left paragraphs.
        setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
        break;
    case RichText::Alignment::Center:
        setAlignment(Qt::AlignHCenter);
        break;
    case RichText::Alignment::Justify:
        setAlignment(Qt::AlignJustify);
        break;
    case RichText::Alignment::Left:
        setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
        break;
    }
}

void RichTextEdit::setParagraphStyles(const RichText::StyleSheet &styles)
{
    m_styles = styles;
}

bool RichTextEdit::setParagraphStyle(const QString &name)
{
    const RichText::NamedStyle *style = m_styles.find(name);
    // An unknown name, or a style that is not a paragraph style, changes nothing and returns
    // false.
    if (!style || style->kind != RichText::NamedStyle::Paragraph)
        return false;
    QTextBlockFormat block = style->blockFormat;
    // The style's name is stored in the paragraph format, so it can be read back from the block.
    block.setProperty(RichText::StyleNameProperty, name);
    QTextCursor c = textCursor();
    // The edit block makes the block format, block char format and text format a single undo step.
    c.beginEditBlock();
    c.setBlockFormat(block);
    c.setBlockCharFormat(style->charFormat);
    // The paragraphs' text takes the style's character format, as does the
    // text typed next.
    QTextCursor whole = c;
    // The range is widened from the start of the first selected paragraph to the end of the last
    // one, so partly selected paragraphs change whole.
    whole.setPosition(c.selectionStart());
    whole.movePosition(QTextCursor::StartOfBlock);
    whole.setPosition(c.selectionEnd(), QTextCursor::KeepAnchor);
    whole.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    whole.setCharFormat(style->charFormat);
    c.endEditBlock();
    setTextCursor(c);
    setCurrentCharFormat(style->charFormat);
    return true;
}

void RichTextEdit::setZoom(int percent)
{
    percent = std::clamp(percent, 10, 400);
    if (percent == m_zoom)
        return;
    m_zoom = percent;
    QAbstractTextDocumentLayout *layout = document()->documentLayout();
    // At 100 percent the layout goes back to the widget's own metrics, and the device is freed
    // only after the layout drops it.
    if (percent == 100) {
        layout->setPaintDevice(nullptr);
        m_zoomDevice.reset();
    } else {
        // The DPI grows with the zoom: 96 at 125 percent gives 120. The layout is pointed at the
        // new device before the move frees the old one.
        auto device = std::make_unique<ZoomDevice>(logicalDpiX() * zoomFactor(), logicalDpiY() * zoomFactor());
        layout->setPaintDevice(device.get());
        m_zoomDevice = std::move(device);
    }
    // A new paint device needs a new layout of the whole document.
    document()->markContentsDirty(0, document()->characterCount());
    viewport()->update();
}

void RichTextEdit::setScrollBars(int scrollBars)
{
    // Any value other than VerticalScrollBar counts as NoScrollBars.
    m_scrollBars = scrollBars == VerticalScrollBar ? VerticalScrollBar : NoScrollBars;
    setVerticalScrollBarPolicy(m_scrollBars == VerticalScrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

int RichTextEdit::scrollPosition() const
{
    // Dividing by the zoom keeps positions unzoomed: at 200 percent a bar value of 100 pixels
    // reads as half the twips of 100 pixels.
    return qRound(Twips::fromPixelsY(verticalScrollBar()->value()) / zoomFactor());
}

void RichTextEdit::setScrollPosition(int twips)
{
    // The inverse: twips are scaled by the zoom, then converted to the bar's pixels.
    verticalScrollBar()->setValue(Twips::toPixelsY(twips * zoomFactor()));
}

// QTextEdit sets the document's width only when it receives its resize
// event, which a hidden widget gets at its first show. The text height is
// asked for before that (the editor fits its question while the main window
// is still being built), so the width is brought up to date here.
void RichTextEdit::syncTextWidth()
{
    int width = contentsRect().width();
    // A bar that is always on takes its width from the viewport that the text wraps in.
    if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        width -= verticalScrollBar()->sizeHint().width();
    width = std::max(width, 1);
    if (document()->textWidth() != width)
        document()->setTextWidth(width);
}

int RichTextEdit::textHeight()
{
    syncTextWidth();
    const double pixels = document()->documentLayout()->documentSize().height();
    // The layout's height is in zoomed pixels; converting it to twips and dividing by the zoom
    // gives the height at 100 percent.
    return qRound(Twips::fromPixelsY(1) * pixels / zoomFactor());
}

void RichTextEdit::suspendUpdates()
{
    // Only the first suspend turns updates off; nested calls just count.
    if (m_suspended++ == 0)
        viewport()->setUpdatesEnabled(false);
}

void RichTextEdit::resumeUpdates()
{
    // Extra resumes are ignored, so the count never goes below 0.
    if (m_suspended == 0)
        return;
    // The last resume turns updates back on and repaints once.
    if (--m_suspended == 0) {
        viewport()->setUpdatesEnabled(true);
        viewport()->update();
    }
}

void RichTextEdit::resetContents()
{
    clear();
    // Also clears the format for new text, so the next text typed carries no old formatting.
    setCurrentCharFormat(QTextCharFormat());
    document()->clearUndoRedoStacks();
}

bool RichTextEdit::canUndo() const
{
    // A read-only editor never reports undo, even with history.
    return !isReadOnly() && document()->isUndoAvailable();
}

bool RichTextEdit::canCopy() const
{
    return textCursor().hasSelection();
}

bool RichTextEdit::fieldAt(const QPoint &viewportPos, QString *text, QString *data) const
{
    // The hit test works in document coordinates, so the scroll offsets are added to the viewport
    // point.
    const QPointF docPos(viewportPos.x() + horizontalScrollBar()->value(),
                         viewportPos.y() + verticalScrollBar()->value());
    const int pos = document()->documentLayout()->hitTest(docPos, Qt::ExactHit);
    if (pos < 0)
        return false;
    const QTextBlock block = document()->findBlock(pos);
    // The fragments of one field stand side by side with the same data.
    QList<QTextFragment> fragments;
    for (auto it = block.begin(); !it.atEnd(); ++it)
        fragments.append(it.fragment());
    qsizetype hit = -1;
    for (qsizetype i = 0; i < fragments.size(); ++i) {
        const QTextFragment &f = fragments.at(i);
        if (pos >= f.position() && pos < f.position() + f.length())
            hit = i;
    }
    // The point must lie on a fragment that is a field; ExactHit already rejected points off the
    // text.
    if (hit < 0 || !isField(fragments.at(hit).charFormat()))
        return false;
    const QString key = fieldData(fragments.at(hit).charFormat());
    auto sameField = [&](qsizetype i) {
        const QTextCharFormat f = fragments.at(i).charFormat();
        return isField(f) && fieldData(f) == key;
    };
    qsizetype first = hit;
    // The field is widened to neighbouring fragments with the same data, first leftwards and then
    // rightwards. Comparing only the data joins fragments with different formats.
    while (first > 0 && sameField(first - 1))
        --first;
    qsizetype last = hit;
    while (last + 1 < fragments.size() && sameField(last + 1))
        ++last;
    // Either output may be null and is then skipped.
    if (text) {
        text->clear();
        for (qsizetype i = first; i <= last; ++i)
            text->append(fragments.at(i).text());
    }
    if (data)
        *data = key;
    return true;
}

void RichTextEdit::keyPressEvent(QKeyEvent *event)
{
    int key = event->key();
    // Handlers get key by reference; setting it to 0 swallows the key before QTextEdit sees it.
    emit keyDown(key, event->modifiers());
    if (key == 0) {
        event->accept();
        return;
    }
    const QString typed = event->text();
    if (!typed.isEmpty()) {
        // Return and Enter report 13 whatever text they carry; other keys report their first typed
        // character. A handler's 0 swallows the key.
        int character = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) ? 13 : typed.at(0).unicode();
        emit keyPress(character);
        if (character == 0) {
            event->accept();
            return;
        }
    }
    QTextEdit::keyPressEvent(event);
}

void RichTextEdit::mousePressEvent(QMouseEvent *event)
{
    QString text;
    // The field is recorded before the base class moves the caret; mouseDown follows the base
    // handling.
    m_pressedOnField = event->button() == Qt::LeftButton
                       && fieldAt(event->position().toPoint(), &text, &m_pressedField);
    QTextEdit::mousePressEvent(event);
    emit mouseDown(event->button(), event->position().toPoint());
}

void RichTextEdit::mouseMoveEvent(QMouseEvent *event)
{
    QTextEdit::mouseMoveEvent(event);
    QString text, data;
    const bool over = fieldAt(event->position().toPoint(), &text, &data);
    if (over) {
        // The pointer is drawn from its picture once, not at every move.
        if (!m_linkCursor)
            m_linkCursor = BitmapRes::LoadResCursor(1);
        viewport()->setCursor(*m_linkCursor);
        if (!m_overField)
            emit fieldPointerOver(text, data);
    } else if (m_overField) {
        // Restored only when leaving a field, so QTextEdit's own cursor choice stands elsewhere.
        restorePointer();
    }
    m_overField = over;
}

void RichTextEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QTextEdit::mouseReleaseEvent(event);
    if (!m_pressedOnField || event->button() != Qt::LeftButton)
        return;
    // Cleared here so a later release without a press on a field reports nothing.
    m_pressedOnField = false;
    // A click, not the end of a selection dragged across the field.
    QString text, data;
    if (fieldAt(event->position().toPoint(), &text, &data) && data == m_pressedField && !textCursor().hasSelection())
        emit fieldClicked(text, data);
}

void RichTextEdit::restorePointer()
{
    // An I-beam where the text can be selected or edited, an arrow otherwise.
    const bool textPointer = textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextEditable);
    viewport()->setCursor(textPointer ? Qt::IBeamCursor : Qt::ArrowCursor);
}

// The host shows its own menu from the mouse-down notification.
void RichTextEdit::contextMenuEvent(QContextMenuEvent *event)
{
    // Accepting without calling the base class means no built-in menu appears.
    event->accept();
}

bool RichTextEdit::canInsertFromMimeData(const QMimeData *source) const
{
    if (m_plainTextOnly)
        return source->hasText() && !source->text().isEmpty();
    return QTextEdit::canInsertFromMimeData(source);
}

void RichTextEdit::insertFromMimeData(const QMimeData *source)
{
    if (!m_plainTextOnly) {
        QTextEdit::insertFromMimeData(source);
        return;
    }
    // Only the plain text of a paste or drop is inserted, without its formatting.
    if (source->hasText())
        insertPlainText(source->text());
}
