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

// Characters checked beyond the screen and around the caret, so a word cut
// by the edge of the area is whole and the next lines are ready when the
// user scrolls a little.
constexpr int Margin = 200;
// How far a range grows to reach white space at its ends.
constexpr int WordReach = 80;

struct Range {
    int from;
    int to;
};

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
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &AnswerSpellCheck::recheck);
    connect(area->document(), &QTextDocument::contentsChange, this, [this](int position, int, int added) {
        m_typedAt = position + added;
        schedule();
    });
    connect(area, &QTextEdit::cursorPositionChanged, this, &AnswerSpellCheck::schedule);
    connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, &AnswerSpellCheck::schedule);
    area->viewport()->installEventFilter(this);
}

bool AnswerSpellCheck::eventFilter(QObject *watched, QEvent *event)
{
    // A new width or zoom wraps the lines anew: other words are on screen.
    if (event->type() == QEvent::Resize)
        schedule();
    return QObject::eventFilter(watched, event);
}

AnswerSpellCheck::~AnswerSpellCheck() = default;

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
    if (isChecking() || !m_marks.isEmpty())
        m_timer.start();
}

void AnswerSpellCheck::recheck()
{
    m_timer.stop();
    if (!isChecking()) {
        setMarks({});
        return;
    }
    QTextDocument *doc = m_area->document();
    const int last = std::max(0, doc->characterCount() - 1);
    const QRect view = m_area->viewport()->rect();
    const int top = m_area->cursorForPosition(view.topLeft()).position();
    const int bottom = m_area->cursorForPosition(view.bottomRight()).position();
    const int caret = m_area->textCursor().position();
    QList<Range> ranges{{top - Margin, bottom + Margin}};
    if (caret < top - Margin || caret > bottom + Margin)
        ranges.append({caret - Margin, caret + Margin});

    QList<Mark> marks;
    for (Range r : std::as_const(ranges)) {
        // A little more is read than checked, so that both ends can move
        // out to white space and no word is cut.
        const int readFrom = std::clamp(r.from - WordReach, 0, last);
        const int readTo = std::clamp(r.to + WordReach, readFrom, last);
        QTextCursor reader(doc);
        reader.setPosition(readFrom);
        reader.setPosition(readTo, QTextCursor::KeepAnchor);
        const QString read = reader.selectedText();
        int from = std::clamp(r.from, readFrom, readTo) - readFrom;
        int to = std::clamp(r.to, readFrom, readTo) - readFrom;
        while (from > 0 && !read.at(from - 1).isSpace())
            --from;
        while (to < read.size() && !read.at(to).isSpace())
            ++to;
        const QStringView text = QStringView(read).mid(from, to - from);
        const int offset = readFrom + from;
        for (const SpellChecker::Word &w : m_checker->misspelled(text)) {
            const int start = offset + w.start;
            const int end = start + w.length;
            // The word being typed is spared until the caret leaves it.
            if (m_typedAt >= start && m_typedAt <= end && caret >= start && caret <= end)
                continue;
            if (std::any_of(marks.cbegin(), marks.cend(), [start](const Mark &m) { return m.cursor.selectionStart() == start; }))
                continue;
            QTextCursor c(doc);
            c.setPosition(start);
            c.setPosition(end, QTextCursor::KeepAnchor);
            marks.append({c, text.mid(w.start, w.length).toString()});
        }
    }
    std::sort(marks.begin(), marks.end(), [](const Mark &a, const Mark &b) { return a.cursor.selectionStart() < b.cursor.selectionStart(); });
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
        recheck();
    const QPointF docPos(viewportPos.x() + m_area->horizontalScrollBar()->value(),
                         viewportPos.y() + m_area->verticalScrollBar()->value());
    const int pos = m_area->document()->documentLayout()->hitTest(docPos, Qt::ExactHit);
    if (pos < 0)
        return std::nullopt;
    for (const Mark &m : std::as_const(m_marks)) {
        if (pos >= m.cursor.selectionStart() && pos <= m.cursor.selectionEnd() && m.cursor.hasSelection())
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
    recheck();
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
