#include "AnswerSpellCheck.h"

#include "RichTextEdit.h"
#include "core/language/PersonalWords.h"
#include "core/language/SpellChecker.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QScrollBar>
#include <QTextDocument>

#include <algorithm>

namespace {

// Characters checked beyond the screen, so a word cut by the edge of the
// area is whole and the next lines are ready when the user scrolls a little.
constexpr int Margin = 200;
// How far a range grows to reach white space at its ends.
constexpr int WordReach = 80;
// A change larger than this (a new answer, a paste of pages) is checked as
// the screen is, not as a typed word.
constexpr int LargeChange = 1000;

QTextCharFormat markFormat()
{
    QTextCharFormat f;
    f.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    f.setUnderlineColor(QColor(220, 0, 0));
    return f;
}

}

AnswerSpellCheck::AnswerSpellCheck(RichTextEdit *area)
    : QObject(area)
    , m_area(area)
    , m_dirty(area->document())
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &AnswerSpellCheck::recheckPending);
    connect(area->document(), &QTextDocument::contentsChange, this, [this](int position, int removed, int added) {
        m_typedAt = position + added;
        if (std::max(removed, added) > LargeChange)
            schedule();
        else
            touch(position, position + added);
    });
    // Leaving the word being typed lets it be checked.
    connect(area, &QTextEdit::cursorPositionChanged, this, [this] {
        if (m_typedAt >= 0)
            touch(m_typedAt, m_typedAt);
    });
    connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, &AnswerSpellCheck::schedule);
    area->viewport()->installEventFilter(this);
}

AnswerSpellCheck::~AnswerSpellCheck() = default;

bool AnswerSpellCheck::eventFilter(QObject *watched, QEvent *event)
{
    // A new width or zoom wraps the lines anew: other words are on screen.
    if (event->type() == QEvent::Resize)
        schedule();
    return QObject::eventFilter(watched, event);
}

void AnswerSpellCheck::setChecker(std::shared_ptr<SpellChecker> checker)
{
    m_checker = std::move(checker);
    // What a new dictionary says replaces the old marks at once.
    recheck();
}

void AnswerSpellCheck::setActive(bool on)
{
    m_active = on;
    recheck();
}

bool AnswerSpellCheck::isChecking() const
{
    return m_active && m_checker && m_checker->isLoaded();
}

void AnswerSpellCheck::schedule()
{
    if (!isChecking() && m_marks.isEmpty())
        return;
    m_screenPending = true;
    m_timer.start();
}

void AnswerSpellCheck::touch(int from, int to)
{
    if (!isChecking())
        return;
    // The range is kept as a cursor, so that further keys before the check
    // move it along with the text.
    if (m_dirty.isNull() || m_dirty.document() != m_area->document())
        m_dirty = QTextCursor(m_area->document());
    // A change of the whole document reports one character more than it
    // holds (its last paragraph end).
    const int last = std::max(0, m_area->document()->characterCount() - 1);
    from = std::clamp(from, 0, last);
    to = std::clamp(to, from, last);
    if (m_dirtyEmpty) {
        m_dirty.setPosition(from);
        m_dirty.setPosition(to, QTextCursor::KeepAnchor);
        m_dirtyEmpty = false;
    } else {
        const int start = std::min(from, m_dirty.selectionStart());
        const int end = std::max(to, m_dirty.selectionEnd());
        m_dirty.setPosition(start);
        m_dirty.setPosition(end, QTextCursor::KeepAnchor);
    }
    m_timer.start();
}

void AnswerSpellCheck::recheckPending()
{
    if (m_screenPending || !isChecking()) {
        recheck();
        return;
    }
    if (m_dirtyEmpty)
        return;
    // Only the words around the change: the rest of the screen was checked
    // before, and its marks moved with the text.
    const int from = m_dirty.selectionStart();
    const int to = m_dirty.selectionEnd();
    m_dirtyEmpty = true;
    QList<Mark> marks = m_marks;
    // Words deleted whole leave empty marks behind.
    marks.removeIf([](const Mark &m) { return !m.cursor.hasSelection(); });
    checkRange(from, to, marks);
    sortAndSet(std::move(marks));
}

void AnswerSpellCheck::recheck()
{
    m_timer.stop();
    m_screenPending = false;
    m_dirtyEmpty = true;
    if (!isChecking()) {
        setMarks({});
        return;
    }
    const int last = std::max(0, m_area->document()->characterCount() - 1);
    const QRect view = m_area->viewport()->rect();
    const int top = m_area->cursorForPosition(view.topLeft()).position();
    const int bottom = m_area->cursorForPosition(view.bottomRight()).position();
    const int caret = m_area->textCursor().position();
    QList<Mark> marks;
    checkRange(std::max(0, top - Margin), std::min(last, bottom + Margin), marks);
    // The caret may stand where the screen is not (the user scrolled away).
    if (caret < top - Margin || caret > bottom + Margin)
        checkRange(std::max(0, caret - Margin), std::min(last, caret + Margin), marks);
    sortAndSet(std::move(marks));
}

void AnswerSpellCheck::checkRange(int from, int to, QList<Mark> &marks)
{
    QTextDocument *doc = m_area->document();
    const int last = std::max(0, doc->characterCount() - 1);
    // A little more is read than checked, so that both ends can move out to
    // white space and no word is cut.
    const int readFrom = std::clamp(from - WordReach, 0, last);
    const int readTo = std::clamp(to + WordReach, readFrom, last);
    QTextCursor reader(doc);
    reader.setPosition(readFrom);
    reader.setPosition(readTo, QTextCursor::KeepAnchor);
    const QString read = reader.selectedText();
    int a = std::clamp(from, readFrom, readTo) - readFrom;
    int b = std::clamp(to, readFrom, readTo) - readFrom;
    while (a > 0 && !read.at(a - 1).isSpace())
        --a;
    while (b < read.size() && !read.at(b).isSpace())
        ++b;
    const QStringView text = QStringView(read).mid(a, b - a);
    const int offset = readFrom + a;
    const int caret = m_area->textCursor().position();
    // Marks held inside the range (from an earlier check, or a neighbouring
    // range) are replaced by what this check finds.
    marks.removeIf([offset, end = offset + int(text.size())](const Mark &m) {
        return m.cursor.selectionEnd() >= offset && m.cursor.selectionStart() <= end;
    });
    for (const SpellChecker::Word &w : SpellChecker::words(text)) {
        const int start = offset + w.start;
        const int end = start + w.length;
        // The word being typed is spared until the caret leaves it (and the
        // dictionary is not asked about every half of it).
        if (m_typedAt >= start && m_typedAt <= end && caret >= start && caret <= end)
            continue;
        if (m_checker->isCorrect(text.mid(w.start, w.length).toString(), w.stop))
            continue;
        QTextCursor c(doc);
        c.setPosition(start);
        c.setPosition(end, QTextCursor::KeepAnchor);
        marks.append({c, text.mid(w.start, w.length).toString()});
    }
}

void AnswerSpellCheck::sortAndSet(QList<Mark> marks)
{
    std::sort(marks.begin(), marks.end(),
              [](const Mark &a, const Mark &b) { return a.cursor.selectionStart() < b.cursor.selectionStart(); });
    setMarks(std::move(marks));
}

void AnswerSpellCheck::setMarks(QList<Mark> marks)
{
    auto same = [](const Mark &a, const Mark &b) {
        return a.cursor.selectionStart() == b.cursor.selectionStart() && a.cursor.selectionEnd() == b.cursor.selectionEnd();
    };
    if (marks.size() == m_marks.size() && std::equal(marks.cbegin(), marks.cend(), m_marks.cbegin(), same))
        return;
    m_marks = std::move(marks);
    QList<QTextEdit::ExtraSelection> selections;
    selections.reserve(m_marks.size());
    const QTextCharFormat format = markFormat();
    for (const Mark &m : std::as_const(m_marks))
        selections.append({m.cursor, format});
    m_area->setExtraSelections(selections);
}

std::optional<AnswerSpellCheck::Mark> AnswerSpellCheck::markAt(const QPoint &viewportPos)
{
    if (!isChecking())
        return std::nullopt;
    if (m_timer.isActive())
        recheckPending();
    const QPointF docPos(viewportPos.x() + m_area->horizontalScrollBar()->value(),
                         viewportPos.y() + m_area->verticalScrollBar()->value());
    const int pos = m_area->document()->documentLayout()->hitTest(docPos, Qt::ExactHit);
    if (pos < 0)
        return std::nullopt;
    for (const Mark &m : std::as_const(m_marks)) {
        if (m.cursor.hasSelection() && pos >= m.cursor.selectionStart() && pos <= m.cursor.selectionEnd())
            return m;
    }
    return std::nullopt;
}

void AnswerSpellCheck::replace(const Mark &mark, const QString &correction)
{
    QTextCursor c = mark.cursor;
    if (!c.hasSelection() || correction.isEmpty())
        return;
    c.beginEditBlock();
    c.insertText(correction);
    c.endEditBlock();
    m_area->setTextCursor(c);
    recheckPending();
}

bool AnswerSpellCheck::addToDictionary(const QString &word, QString *error)
{
    if (!m_checker)
        return true;
    const bool written = m_checker->addPersonalWord(word, PersonalWords::filePath(), error);
    recheck();
    return written;
}

void AnswerSpellCheck::ignore(const QString &word)
{
    if (!m_checker)
        return;
    m_checker->ignore(word);
    recheck();
}
