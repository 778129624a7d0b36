#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The small window in which the user writes an own question, new wording
// for a question, or a new chapter with its first question. It checks what
// was typed (not empty, not too long) and hands it back cleaned; the caller
// changes the book.
class frmQuestion : public QDialog
{
    Q_OBJECT
public:
    enum Mode { NewQuestion, ChangeQuestion, NewChapter };

    explicit frmQuestion(Mode mode, QWidget *owner = nullptr);

    void setQuestion(const QString &text);
    // Cleaned as an answer is; valid once the window was closed with OK.
    QString question() const;
    // Cleaned to one line; only for a new chapter.
    QString chapterName() const;

    QPlainTextEdit *questionField() const { return m_question; }
    QLineEdit *chapterField() const { return m_chapter; }
    QPushButton *okButton() const { return m_ok; }
    QLabel *counter() const { return m_counter; }

private:
    void ok();
    void updateCounter();

    Mode m_mode;
    QLineEdit *m_chapter = nullptr;
    QPlainTextEdit *m_question = nullptr;
    QLabel *m_counter = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};
