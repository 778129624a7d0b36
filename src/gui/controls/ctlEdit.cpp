/*
 * Hosts two RichTextEdit areas: a read-only question at the top, fitted to its text by
 * fitQuestionHeight, and the answer filling the room below, as laid out by layoutAreas. Keys reach
 * this control as signals carrying the key code by reference; onKeyDown and onKeyPress set the
 * code to 0 for keys the control handles itself or refuses. One zoom value, m_zoom, is set on both
 * areas, and it changes through keys, the Ctrl wheel or setTextZoom. m_saved holds the answer as
 * loaded or last saved, and Changed compares the current text with it.
 */
#include "ctlEdit.h"

#include "AnswerSpellCheck.h"
#include "RichTextEdit.h"
#include "SpellTexts.h"
#include "core/base/FontSubstitutes.h"
#include "core/base/Twips.h"
#include "core/book/cContent.h"
#include "core/language/SpellChecker.h"
#include "gui/base/GuiUtilities.h"
#include "gui/base/MessageBox.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr int Inset = 26;     // pixels from the control's edge to the areas
constexpr int Gap = 20;       // pixels between question and answer
constexpr int Tolerance = 2;  // pixels, in fitting and in the scroll bar rule
constexpr double HistoryIndentTwips = 300;
constexpr int AnswerOutline = 6; // pixels between the answer area and its outline

const QString Paragraph = u"\r\n"_s;

// The sizes Ctrl+Plus and Ctrl+Minus step through, in percent.
constexpr int ZoomSteps[] = {75, 90, 100, 110, 125, 150, 175, 200};
constexpr int WheelStep = 120; // one notch of a mouse wheel

// Rounds up, so a height of 1.2 pixels becomes 2 and the last line of the question is never cut by
// a fraction of a pixel.
int twipsToPixelsUp(int twips)
{
    return int(std::ceil(twips / Twips::perPixelY()));
}

}

ctlEdit::ctlEdit(QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    resize(Twips::toPixelsX(6495), Twips::toPixelsY(6270));

    m_question = new RichTextEdit(this);
    m_question->setObjectName(u"lblFrage"_s);
    m_question->setReadOnly(true);
    m_question->setTextInteractionFlags(Qt::NoTextInteraction);
    m_question->setFocusPolicy(Qt::NoFocus);
    m_question->setScrollBars(RichTextEdit::NoScrollBars);
    m_question->move(Inset, Inset);

    m_answer = new RichTextEdit(this);
    m_answer->setObjectName(u"txt"_s);
    m_answer->setPlainTextOnly(true);
    m_answer->setAcceptRichText(false);
    m_answer->setTabChangesFocus(false);
    QFont answerFont(FontSubstitutes::family(u"Times New Roman"_s));
    answerFont.setPointSizeF(12);
    m_answer->setFont(answerFont);
    m_answer->setScrollBars(RichTextEdit::NoScrollBars);
    m_answer->move(Inset, Inset);
    setFocusProxy(m_answer);

    connect(m_answer, &RichTextEdit::keyDown, this, &ctlEdit::onKeyDown);
    connect(m_answer, &RichTextEdit::keyPress, this, &ctlEdit::onKeyPress);
    connect(m_answer, &RichTextEdit::mouseDown, this, &ctlEdit::onMouseDown);
    connect(m_answer, &RichTextEdit::scrollPositionChanged, this, &ctlEdit::onScrollPosition);
    connect(m_answer, &RichTextEdit::change, this, &ctlEdit::applyScrollBarRule);
    m_spell = new AnswerSpellCheck(m_answer);
    // A turn of the wheel with Ctrl sizes the text wherever the pointer is.
    m_question->viewport()->installEventFilter(this);
    m_answer->viewport()->installEventFilter(this);
    layoutAreas();
}

void ctlEdit::Init(const cContent &Content)
{
    Clear();
    m_question->suspendUpdates();
    m_answer->suspendUpdates();
    insertQuestion(Content);
    // The question is laid out before the answer text is set, so the answer's scroll bar rule is
    // applied against its final size; the baseline is then loaded from the same text that is
    // shown.
    layoutAreas();
    m_answer->setText(Content.Answer);
    m_saved.load(Content.Answer);
    applyScrollBarRule();
    m_question->resumeUpdates();
    m_answer->resumeUpdates();
}

void ctlEdit::insertQuestion(const cContent &content)
{
    RichTextEdit *q = m_question;
    const QString sans = FontSubstitutes::family(u"Arial"_s);
    if (!content.ChapterTitle.isEmpty()) {
        q->setFontName(sans);
        q->setFontBold(true);
        q->setFontSize(15);
        q->setParagraphAlignment(RichText::Alignment::Center);
        QString title = content.ChapterTitle;
        // Each line break in a chapter title is doubled, so "Teil\nEins" becomes "Teil\n\nEins",
        // with an empty line between the two.
        title.replace(u'\n', u"\n\n"_s);
        // setSelText inserts at the cursor in the format set just before it, so each part takes
        // the font chosen right above it, and the order of the calls is the order on screen.
        q->setSelText(title + Paragraph + Paragraph);
    }
    if (!content.ChapterInfo.isEmpty()) {
        q->setFontName(sans);
        q->setFontBold(false);
        q->setFontSize(10);
        q->setParagraphAlignment(RichText::Alignment::Left);
        q->setSelText(content.ChapterInfo + Paragraph + Paragraph + Paragraph);
    }
    // Only styles 1 and 2 show a title; any other style ends after the chapter parts.
    if (content.Style != 1 && content.Style != 2)
        return;
    q->setFontName(sans);
    q->setFontBold(true);
    q->setFontSize(12);
    q->setParagraphAlignment(RichText::Alignment::Left);
    if (content.Style == 1) {
        q->setSelText(content.Title);
        return;
    }
    // A history entry: its first line, then the rest in a paragraph format
    // of its own, indented under the first line. A title of one line is
    // shown whole rather than dropped.
    QString title = content.Title;
    // Line ends are unified first, so "Erste\r\nZweite" splits at lf = 5 into "Erste" and "Zweite"
    // with no stray carriage return.
    title.replace(u"\r\n"_s, u"\n"_s);
    const qsizetype lf = title.indexOf(u'\n');
    if (lf < 0) {
        q->setSelText(title);
        return;
    }
    q->setSelText(title.left(lf) + Paragraph);
    QTextBlockFormat rest;
    // 300 twips / 20 = 15, at twenty twips to a point.
    rest.setLeftMargin(HistoryIndentTwips / 20.0);
    QTextCursor c = q->textCursor();
    // The cursor now stands in the block after the paragraph break, so only that block takes the
    // indent and the first line keeps its format.
    c.mergeBlockFormat(rest);
    q->setTextCursor(c);
    q->setSelText(title.mid(lf + 1));
}

void ctlEdit::Clear()
{
    m_question->resetContents();
    m_answer->resetContents();
    m_saved.clear();
    applyScrollBarRule();
}

QString ctlEdit::GetText() const
{
    return AnswerRules::CleanAnswer(m_answer->text());
}

bool ctlEdit::Changed() const
{
    return m_saved.changed(m_answer->text());
}

void ctlEdit::SetUnchanged()
{
    m_saved.markSaved(m_answer->text());
}

void ctlEdit::SetFocusEx()
{
    if (m_answer->isEnabled() && m_answer->isVisibleTo(window()))
        m_answer->setFocus(Qt::OtherFocusReason);
}

void ctlEdit::SelectAnswer(int start, int length)
{
    m_answer->setSelStart(start);
    m_answer->setSelLength(length);
    m_answer->ensureCursorVisible();
}

void ctlEdit::resizeEvent(QResizeEvent *)
{
    layoutAreas();
}

void ctlEdit::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // A light outline a few pixels around the answer shows where to write and
    // keeps a scrolled answer apart from the question above it.
    const QRect a = m_answer->geometry();
    if (a.height() > 0) {
        p.setPen(palette().color(QPalette::Midlight).darker(115));
        p.drawRect(a.adjusted(-AnswerOutline, -AnswerOutline, AnswerOutline - 1, AnswerOutline - 1));
    }
}

void ctlEdit::layoutAreas()
{
    const int width = std::max(0, this->width() - 2 * Inset);
    m_question->resize(width, m_question->height());
    fitQuestionHeight();
    const QRect q = m_question->geometry();
    const int top = q.top() + q.height() + Gap;
    // For example, a control 500 px high with the question at 26 and 100 px tall puts the answer
    // at top 146 with height 500 − 126 − 26 − 20 = 328; it is clamped at 0 when the question fills
    // the control.
    const int height = std::max(0, this->height() - (q.top() + q.height()) - Inset - Gap);
    m_answer->setGeometry(q.left(), top, width, height);
    applyScrollBarRule();
    // The outline around the answer is ours to paint; it moves with it.
    update();
}

// The area reports its text's own height; on screen it is that times the zoom.
int ctlEdit::shownTextHeight(RichTextEdit *area)
{
    return qRound(area->textHeight() * (area->zoom() / 100.0));
}

void ctlEdit::fitQuestionHeight()
{
    m_question->setScrollBars(RichTextEdit::NoScrollBars);
    // The area's text height is in twips; rounding it up to pixels and adding 2 keeps the last
    // line whole.
    int height = twipsToPixelsUp(shownTextHeight(m_question)) + Tolerance;
    // Enlarged, a chapter's first question could push the answer out of
    // the control: the question then takes at most half the room and
    // scrolls, so there is always room to write. It shows its end, the
    // question itself; the chapter's title and information are above.
    const int half = std::max(0, (this->height() - 2 * Inset - Gap) / 2);
    // Only above 100 %; at normal size or smaller the question always gets its full height. With a
    // 500 px control, half = (500 − 52 − 20) / 2 = 214, so a 300 px question at 150 % is cut to
    // 214 and scrolls.
    const bool capped = m_zoom > 100 && height > half;
    if (capped) {
        height = half;
        m_question->setScrollBars(RichTextEdit::VerticalScrollBar);
    }
    m_question->resize(m_question->width(), height);
    // Caret and scroll go back to the start, so an uncapped question always shows from its top.
    m_question->setSelStart(0);
    m_question->setScrollPosition(0);
    if (capped) {
        QScrollBar *bar = m_question->verticalScrollBar();
        const double layoutHeight = m_question->document()->documentLayout()->documentSize().height();
        // The range is set from the laid-out document height less the visible height before the
        // value is set, so taking the maximum scrolls exactly to the last line.
        bar->setRange(0, std::max(0, int(std::ceil(layoutHeight)) - m_question->viewport()->height()));
        bar->setValue(bar->maximum());
    }
}

void ctlEdit::applyScrollBarRule()
{
    // The limit is the answer's height less 2 pixels, in twips; the scroll bar appears once the
    // zoomed text reaches it and goes away again when the text is shorter.
    const int limit = qRound(Twips::fromPixelsY(m_answer->height() - Tolerance));
    const bool needed = shownTextHeight(m_answer) >= limit;
    m_answer->setScrollBars(needed ? RichTextEdit::VerticalScrollBar : RichTextEdit::NoScrollBars);
}

void ctlEdit::setTextZoom(int percent)
{
    percent = std::clamp(percent, MinZoom, MaxZoom);
    // A size that is unchanged after clamping relays nothing and emits no textZoomChanged;
    // Ctrl+Plus at 200, for instance, does nothing.
    if (percent == m_zoom)
        return;
    m_zoom = percent;
    m_question->setZoom(percent);
    m_answer->setZoom(percent);
    layoutAreas();
    // The caret stays in sight at the new size.
    m_answer->ensureCursorVisible();
    m_spell->schedule();
    emit textZoomChanged(percent);
}

void ctlEdit::zoomBy(int steps)
{
    int percent = m_zoom;
    for (; steps > 0; --steps) {
        // upper_bound finds the first step above the current size: 100 gives 110, and a size
        // between steps such as 105 also gives 110; past 200 the result is MaxZoom.
        const int *next = std::upper_bound(std::begin(ZoomSteps), std::end(ZoomSteps), percent);
        percent = next == std::end(ZoomSteps) ? MaxZoom : *next;
    }
    for (; steps < 0; ++steps) {
        // lower_bound finds the first step not below the size, and the one before it is the next
        // smaller: 100 gives 90 and 105 gives 100; at 75 the result is MinZoom.
        const int *below = std::lower_bound(std::begin(ZoomSteps), std::end(ZoomSteps), percent);
        percent = below == std::begin(ZoomSteps) ? MinZoom : *(below - 1);
    }
    setTextZoom(percent);
}

bool ctlEdit::zoomKey(int keyCode, Qt::KeyboardModifiers shift)
{
    // Ctrl must be held and Shift may be, but Alt and Meta must not; any other combination goes on
    // to the usual key handling.
    if (!(shift & Qt::ControlModifier) || (shift & (Qt::AltModifier | Qt::MetaModifier)))
        return false;
    switch (keyCode) {
    case Qt::Key_Plus:
    case Qt::Key_Equal: // Ctrl+Plus on keyboards where the plus needs Shift
        zoomBy(1);
        return true;
    case Qt::Key_Minus:
        zoomBy(-1);
        return true;
    case Qt::Key_0:
        setTextZoom(100);
        return true;
    default:
        return false;
    }
}

// A turn in the other direction drops the rest of the old one: 60 then 60 makes one step, while 60
// then −60 leaves a rest of −60 instead of 0.
void ctlEdit::wheelZoom(int delta)
{
    // Fine-grained wheels and touch pads send small parts of a notch.
    if ((delta > 0) != (m_wheelRest > 0))
        m_wheelRest = 0;
    m_wheelRest += delta;
    // Integer division truncates toward zero, so −250 gives −2 steps and keeps −10 for the next
    // turn.
    const int steps = m_wheelRest / WheelStep;
    m_wheelRest -= steps * WheelStep;
    if (steps != 0)
        zoomBy(steps);
}

void ctlEdit::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        wheelZoom(event->angleDelta().y());
        event->accept();
        return;
    }
    QWidget::wheelEvent(event);
}

bool ctlEdit::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sits on both viewports; wheel events without Ctrl pass through and scroll as
    // usual.
    if (event->type() == QEvent::Wheel && (watched == m_question->viewport() || watched == m_answer->viewport())) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        // Without this the read-only question area would change its own
        // font size, apart from the answer.
        if (wheel->modifiers() & Qt::ControlModifier) {
            wheelZoom(wheel->angleDelta().y());
            // Returning true consumes the event, so the area itself never sees a Ctrl wheel.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ctlEdit::setSpellChecker(std::shared_ptr<SpellChecker> checker)
{
    m_spell->setChecker(std::move(checker));
}

void ctlEdit::setSpellCheckActive(bool on)
{
    m_spell->setActive(on);
}

void ctlEdit::onScrollPosition(int twips)
{
    // An answer with no scroll bar is held at the top: any scroll away from 0 is set back.
    if (m_answer->scrollBars() == RichTextEdit::NoScrollBars && twips > 0)
        m_answer->setScrollPosition(0);
}

void ctlEdit::onKeyDown(int &keyCode, Qt::KeyboardModifiers shift)
{
    const bool ctrl = shift & Qt::ControlModifier;
    const bool shiftKey = shift & Qt::ShiftModifier;
    // Zoom keys are tested first, so Ctrl+Plus, Ctrl+Minus and Ctrl+0 never reach the answer's
    // text.
    if (zoomKey(keyCode, shift)) {
        keyCode = 0;
        return;
    }
    switch (keyCode) {
    // Both tab keys are swallowed without a beep.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        keyCode = 0;
        break;
    // Both paste shortcuts go through pasteCleanText, so pasted text is cleaned by the same rule
    // as GetText.
    case Qt::Key_V:
        if (ctrl) {
            keyCode = 0;
            pasteCleanText();
        }
        break;
    case Qt::Key_Insert:
        if (shiftKey) {
            keyCode = 0;
            pasteCleanText();
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (ctrl || shiftKey) {
            keyCode = 0;
            refuse();
        }
        break;
    case Qt::Key_J:
        if (ctrl) {
            keyCode = 0;
            refuse();
        }
        break;
    default:
        break;
    }
}

void ctlEdit::onKeyPress(int &character)
{
    switch (character) {
    case ' ':
        // AnswerRules decides from the text around the caret whether a space or a line break may
        // go in; a refused character is zeroed, beeped and counted.
        if (!AnswerRules::SpaceAllowed(m_answer->text(), m_answer->selStart())) {
            character = 0;
            refuse();
        }
        break;
    case 13:
        if (!AnswerRules::LineBreakAllowed(m_answer->text(), m_answer->selStart())) {
            character = 0;
            refuse();
        }
        break;
    case 10:
        // A bare line feed is dropped silently, without a beep.
        character = 0;
        break;
    default:
        break;
    }
}

void ctlEdit::pasteCleanText()
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    // If there is no clipboard, or nothing is left after cleaning, nothing is inserted and there
    // is no beep.
    const QString text = clipboard ? AnswerRules::CleanAnswer(clipboard->text()) : QString();
    if (!text.isEmpty())
        m_answer->setSelText(text);
}

void ctlEdit::refuse()
{
    ++m_refused;
    ShortBeep();
}

QMenu *ctlEdit::createContextMenu(const QPoint &viewportPos)
{
    auto *menu = new QMenu(this);
    RichTextEdit *a = m_answer;
    if (const std::optional<AnswerSpellCheck::Mark> mark = m_spell->markAt(viewportPos)) {
        const QStringList corrections = m_spell->checker()->suggestions(mark->word);
        if (corrections.isEmpty())
            menu->addAction(SpellTexts::noSuggestions())->setEnabled(false);
        for (const QString &correction : corrections) {
            QString caption = correction;
            // A single & would mark a menu shortcut, so it is doubled to show the correction
            // literally.
            caption.replace(u'&', u"&&"_s);
            // mark and correction are captured by value, so the action still has them after this
            // method returns.
            menu->addAction(caption, this, [this, mark, correction] { m_spell->replace(*mark, correction); });
        }
        menu->addSeparator();
        const QString word = mark->word;
        menu->addAction(SpellTexts::addToDictionary(), this, [this, word] { addToDictionary(word); });
        menu->addAction(SpellTexts::ignore(), this, [this, word] { m_spell->ignore(word); });
        menu->addSeparator();
    }
    menu->addAction(u"&Rückgängig"_s, a, &QTextEdit::undo)->setEnabled(a->canUndo());
    menu->addSeparator();
    menu->addAction(u"&Ausschneiden"_s, a, &QTextEdit::cut)->setEnabled(a->canCopy());
    menu->addAction(u"&Kopieren"_s, a, &QTextEdit::copy)->setEnabled(a->canCopy());
    menu->addAction(u"&Einfügen"_s, a, &QTextEdit::paste)->setEnabled(a->canPaste());
    menu->addSeparator();
    menu->addAction(u"Alles &markieren"_s, a, [a] {
        a->setSelStart(0);
        a->setSelLength(int(a->text().size()));
    });
    return menu;
}

void ctlEdit::addToDictionary(const QString &word)
{
    QString error;
    // On failure the user sees the fixed notice, with the error text on a new line below it.
    if (!m_spell->addToDictionary(word, &error))
        ShowMessage(SpellTexts::notAdded() + u"\r\n"_s + error, {MessageIcon::Exclamation}, QString(), window());
}

void ctlEdit::onMouseDown(Qt::MouseButton button, const QPoint &pos)
{
    if (button != Qt::RightButton)
        return;
    // The menu runs its own event loop; the control may go away meanwhile.
    QPointer<QMenu> menu = createContextMenu(pos);
    // The popup opens at the click point, mapped from viewport to screen coordinates.
    menu->exec(m_answer->viewport()->mapToGlobal(pos));
    // The menu is a child of this control; if the control was deleted while the menu ran, the
    // QPointer is null and nothing more is done.
    if (menu)
        menu->deleteLater();
}
