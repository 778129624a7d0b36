#pragma once

#include <QObject>
#include <QTextCursor>
#include <QTimer>

#include <memory>
#include <optional>

class RichTextEdit;
class SpellChecker;

// The red wavy line under misspelled words of the answer. Only what is on
// screen is checked (after a new answer, a scroll, a new width or size), and
// after a key only the words around it, so a long answer types as fast as a
// short one. The word the user is typing is not marked until the caret
// leaves it. The marks are painted over the text, never part of it.
class AnswerSpellCheck : public QObject
{
    Q_OBJECT

public:
    struct Mark {
        QTextCursor cursor; // selects the word and follows edits
        QString word;
    };

    explicit AnswerSpellCheck(RichTextEdit *area);
    ~AnswerSpellCheck() override;

    // The checker shared with the host; none (or one without a dictionary)
    // marks nothing.
    void setChecker(std::shared_ptr<SpellChecker> checker);
    SpellChecker *checker() const { return m_checker.get(); }
    // The user's switch.
    void setActive(bool on);
    bool isActive() const { return m_active; }
    bool isChecking() const;

    QList<Mark> marks() const { return m_marks; }
    // The marked word under a point of the area's viewport.
    std::optional<Mark> markAt(const QPoint &viewportPos);
    // Puts the correction in place of the marked word, as one step the user
    // can undo.
    void replace(const Mark &mark, const QString &correction);
    // The user's word list gets the word (written at once); false with the
    // reason when the file could not be written.
    bool addToDictionary(const QString &word, QString *error);
    void ignore(const QString &word);

    // Checks at once what a change would check next.
    void recheck();

    // Checks again once the events at hand are done.
    void schedule();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The words between from and to (document positions) need a check.
    void touch(int from, int to);
    void recheckPending();
    // Checks the words from..to, grown to whole words, into marks.
    void checkRange(int from, int to, QList<Mark> &marks);
    void sortAndSet(QList<Mark> marks);
    void setMarks(QList<Mark> marks);

    RichTextEdit *m_area;
    std::shared_ptr<SpellChecker> m_checker;
    bool m_active = true;
    QTimer m_timer;
    int m_typedAt = -1; // where the last change ended: the word typed there is spared
    QTextCursor m_dirty; // the edited text not yet checked, moving with later edits
    bool m_dirtyEmpty = true;
    bool m_screenPending = false;
    QList<Mark> m_marks;
};
