/*
 * Builds a modal dialog in one of three modes (a new question, new wording for a question, or a
 * new chapter with its first question), and only NewChapter adds a chapter-name field above the
 * question. The question text is passed through OwnQuestions::CleanQuestion each time it is read,
 * so the live character counter, the check on OK and the caller all see the same cleaned text. OK
 * checks the chapter name first (when there is one) and then the question. The first problem found
 * is shown and its field gets focus; the dialog accepts only when both checks pass. A caller
 * changing a question fills it with setQuestion before showing the dialog and reads question() and
 * chapterName() after it was accepted.
 */
#include "frmQuestion.h"

#include "core/book/OwnQuestions.h"
#include "gui/base/DialogFonts.h"
#include "gui/base/MessageBox.h"
#include "gui/base/WindowPlacement.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmQuestion::frmQuestion(Mode mode, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_mode(mode)
{
    setObjectName(QStringLiteral("frmQuestion"));
    switch (mode) {
    case NewQuestion: setWindowTitle(QStringLiteral("Eigene Frage einfügen")); break;
    case ChangeQuestion: setWindowTitle(QStringLiteral("Frage ändern")); break;
    case NewChapter: setWindowTitle(QStringLiteral("Neues Kapitel")); break;
    }
    SetWindowIcon(this, false);

    auto *layout = new QVBoxLayout(this);
    // NewQuestion is the fallback of the nested choice, so any mode other than NewChapter or
    // ChangeQuestion gets the sentence about the same chapter.
    const QString where = mode == NewChapter
                              ? QStringLiteral("Das neue Kapitel beginnt nach dem Kapitel der gewählten Frage. Die Nummern "
                                               "der Kapitel danach rücken um eins weiter.")
                          : mode == ChangeQuestion
                              ? QStringLiteral("Nur der Wortlaut der Frage ändert sich; Ihre Antwort und Ihr Foto bleiben, wie sie sind.")
                              : QStringLiteral("Die neue Frage steht nach der gewählten Frage, im selben Kapitel.");
    auto *explanation = new QLabel(where, this);
    explanation->setObjectName(QStringLiteral("lblWhere"));
    explanation->setFont(DialogFonts::arial(10));
    explanation->setWordWrap(true);
    layout->addWidget(explanation);
    layout->addSpacing(6);
    // m_chapter stays null outside NewChapter; chapterName, ok and the focus choice at the end all
    // test it for that reason.
    if (mode == NewChapter) {
        auto *chapterLabel = new QLabel(QStringLiteral("&Name des Kapitels:"), this);
        chapterLabel->setFont(DialogFonts::arial(11));
        m_chapter = new QLineEdit(this);
        m_chapter->setObjectName(QStringLiteral("txtChapter"));
        m_chapter->setFont(DialogFonts::arial(12));
        // The chapter name is capped while typing, but the question field has no cap: a too-long
        // question can be typed and is caught by the red counter and by the check on OK.
        m_chapter->setMaxLength(OwnQuestions::MaxChapterNameLength);
        chapterLabel->setBuddy(m_chapter);
        layout->addWidget(chapterLabel);
        layout->addWidget(m_chapter);
        layout->addSpacing(8);
    }
    const QString prompt = mode == NewChapter ? QStringLiteral("&Erste Frage des Kapitels:")
                           : mode == ChangeQuestion ? QStringLiteral("&Wortlaut der Frage:")
                                                    : QStringLiteral("&Ihre Frage:");
    auto *questionLabel = new QLabel(prompt, this);
    questionLabel->setFont(DialogFonts::arial(11));
    m_question = new QPlainTextEdit(this);
    m_question->setObjectName(QStringLiteral("txtQuestion"));
    m_question->setFont(DialogFonts::arial(12));
    // Tab moves focus instead of inserting a tab character into the question.
    m_question->setTabChangesFocus(true);
    questionLabel->setBuddy(m_question);
    m_counter = new QLabel(this);
    m_counter->setObjectName(QStringLiteral("lblCount"));
    m_counter->setFont(DialogFonts::arial(9));
    m_counter->setAlignment(Qt::AlignRight);
    layout->addWidget(questionLabel);
    // Stretch factor 1 gives the question field all extra height when the dialog is enlarged.
    layout->addWidget(m_question, 1);
    layout->addWidget(m_counter);

    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_cancel = new QPushButton(QStringLiteral("&Abbrechen"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    // Enter belongs to the question field (a question may have line
    // breaks); OK is a click or Alt+O.
    m_ok->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &frmQuestion::ok);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);

    connect(m_question, &QPlainTextEdit::textChanged, this, &frmQuestion::updateCounter);
    if (m_chapter)
        connect(m_chapter, &QLineEdit::returnPressed, m_question, [this] { m_question->setFocus(); });
    // Called once by hand so the counter reads "0 von N Zeichen" before the first edit.
    updateCounter();
    // The NewChapter sizes are 70 and 60 pixels taller than the others, to make room for the
    // chapter row.
    resize(520, mode == NewChapter ? 380 : 310);
    setMinimumSize(360, mode == NewChapter ? 260 : 200);
    if (m_chapter)
        m_chapter->setFocus();
    else
        m_question->setFocus();
}

void frmQuestion::setQuestion(const QString &text)
{
    m_question->setPlainText(text);
    // Puts the caret after the given wording, so the user goes on typing at its end.
    m_question->moveCursor(QTextCursor::End);
}

QString frmQuestion::question() const
{
    return OwnQuestions::CleanQuestion(m_question->toPlainText());
}

QString frmQuestion::chapterName() const
{
    return m_chapter ? OwnQuestions::CleanChapterName(m_chapter->text()) : QString();
}

void frmQuestion::updateCounter()
{
    // Counts the cleaned text, so the number shown is the length that is checked against the limit
    // on OK.
    const qsizetype length = question().size();
    m_counter->setText(QStringLiteral("%1 von %2 Zeichen").arg(length).arg(OwnQuestions::MaxQuestionLength));
    // Over the limit the count turns red; OK then says what to do.
    QPalette pal = m_counter->palette();
    // Below the limit the colour goes back to the dialog's own text colour, so the red goes away
    // again once the text is shortened.
    pal.setColor(QPalette::WindowText, length > OwnQuestions::MaxQuestionLength ? QColor(0xb0, 0, 0)
                                                                                   : palette().color(QPalette::WindowText));
    m_counter->setPalette(pal);
}

void frmQuestion::ok()
{
    QString problem;
    // With a chapter field, the chapter is checked first and field stays on it when it has a
    // problem. Only when that problem is empty is the question checked and field moved to it.
    // Example: an empty chapter name and an empty question show only the chapter message.
    QWidget *field = m_question;
    if (m_chapter) {
        problem = OwnQuestions::ChapterNameProblem(chapterName());
        field = m_chapter;
    }
    if (problem.isEmpty()) {
        problem = OwnQuestions::QuestionProblem(question());
        field = m_question;
    }
    if (!problem.isEmpty()) {
        // The dialog stays open after the message so the user can correct the named field.
        ShowMessage(problem, {MessageIcon::Exclamation}, QString(), this);
        field->setFocus();
        return;
    }
    accept();
}
