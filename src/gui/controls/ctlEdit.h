#pragma once

#include "core/book/AnswerRules.h"

#include <QWidget>

class QMenu;
class RichTextEdit;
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
    // stand now; the caller owns it.
    QMenu *createContextMenu();
    // How many keys were refused with the beep, for tests.
    int refusedKeys() const { return m_refused; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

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

    RichTextEdit *m_question = nullptr;
    RichTextEdit *m_answer = nullptr;
    AnswerRules::AnswerBaseline m_saved;
    int m_refused = 0;
};
