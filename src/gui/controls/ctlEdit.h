#pragma once

#include "core/book/AnswerRules.h"

#include <QPoint>
#include <QWidget>

#include <memory>

class AnswerSpellCheck;
class QMenu;
class RichTextEdit;
class SpellChecker;
class cContent;

// The answer editor of the main window: the chapter and the question shown
// read-only at the top, the answer typed below. The answer enters and leaves
// as plain text, always cleaned; the control keeps the answer as loaded or
// last saved so that the host can ask whether it changed. It never writes
// to the book.
class ctlEdit : public QWidget
{
    Q_OBJECT

public:
    explicit ctlEdit(QWidget *parent = nullptr);

    void Init(const cContent &Content);
    void Clear();
    QString GetText() const;
    bool Changed() const;
    void SetUnchanged();
    void SetFocusEx();
    // Selects part of the answer, counted in the text GetText gives, and
    // scrolls it into view (a place found by the search).
    void SelectAnswer(int start, int length);
    void Enabled(bool enabled) { setEnabled(enabled); }
    QString LastError() const { return {}; }

    RichTextEdit *questionArea() const { return m_question; }
    RichTextEdit *answerArea() const { return m_answer; }
    // The context menu of the answer area with its items enabled as things
    // stand now; over a misspelled word (a point of the answer's viewport)
    // the corrections come first. The caller owns it.
    QMenu *createContextMenu(const QPoint &viewportPos = QPoint(-1, -1));

    // The spell check of the answer: the checker the host loaded (none until
    // then) and the user's switch.
    void setSpellChecker(std::shared_ptr<SpellChecker> checker);
    void setSpellCheckActive(bool on);
    AnswerSpellCheck *spellCheck() const { return m_spell; }

    // The size of the question and the answer on screen, in percent of the
    // normal size: 75 to 200, in steps. The printed book does not change.
    static constexpr int MinZoom = 75;
    static constexpr int MaxZoom = 200;
    int textZoom() const { return m_zoom; }
    void setTextZoom(int percent);
    // One step larger (1) or smaller (-1).
    void zoomBy(int steps);
    // How many keys were refused with the beep, for tests.
    int refusedKeys() const { return m_refused; }

signals:
    void textZoomChanged(int percent);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutAreas();
    void fitQuestionHeight();
    void applyScrollBarRule();
    void insertQuestion(const cContent &content);
    void onKeyDown(int &keyCode, Qt::KeyboardModifiers shift);
    void onKeyPress(int &character);
    void onMouseDown(Qt::MouseButton button, const QPoint &pos);
    void onScrollPosition(int twips);
    void pasteCleanText();
    void refuse();
    bool zoomKey(int keyCode, Qt::KeyboardModifiers shift);
    void wheelZoom(int delta);
    int shownTextHeight(RichTextEdit *area);
    void addToDictionary(const QString &word);

    RichTextEdit *m_question = nullptr;
    RichTextEdit *m_answer = nullptr;
    AnswerRules::AnswerBaseline m_saved;
    int m_refused = 0;
    AnswerSpellCheck *m_spell = nullptr;
    int m_zoom = 100;
    int m_wheelRest = 0; // wheel turns not yet worth a whole step
};
