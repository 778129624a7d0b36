/*
 * Each command checks the entry number, then runs a frmQuestion dialog or a yes/no question.
 * OwnQuestions then changes the book in memory, and any error text it returns is shown. A success
 * goes through saved, which marks the Change as changed and calls the save callback when one was
 * given. The returned Change tells the caller which entry to select and how earlier entry numbers
 * shift. A default Change means nothing happened, whether the user cancelled, the command was
 * refused or it failed.
 */
#include "QuestionCommands.h"

#include "frmList.h"
#include "frmQuestion.h"
#include "core/book/OwnQuestions.h"
#include "core/book/cBook.h"
#include "gui/base/MessageBox.h"

namespace QuestionCommands {

namespace {

// A question as a message quotes it: one line, not too long.
QString quoted(const QString &text)
{
    // Example: a 100-character question keeps its first 79 characters, trimmed, plus the ellipsis,
    // so at most 80 characters stand between the quotes.
    constexpr int Longest = 80;
    // simplified turns line breaks and runs of blanks into single spaces, which gives the one
    // line.
    QString line = text.simplified();
    if (line.size() > Longest)
        line = line.left(Longest - 1).trimmed() + QStringLiteral("…");
    return QStringLiteral("„") + line + QStringLiteral("“");
}

// The save's result is ignored: the change stays in memory either way, and a failed save reports
// itself.
Change saved(Change change, const SaveBook &save)
{
    change.changed = true;
    if (save)
        save();
    return change;
}

}

Change InsertQuestion(QWidget *owner, cBook &book, int after, const SaveBook &save)
{
    // Valid numbers are 1 to ContentCount, so an empty book accepts no insert at all.
    if (after < 1 || after > book.ContentCount())
        return {};
    frmQuestion dialog(frmQuestion::NewQuestion, owner);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    QString error;
    const int added = OwnQuestions::InsertQuestion(book, after, dialog.question(), error);
    if (!added) {
        ShowMessage(error, {MessageIcon::Exclamation}, QString(), owner);
        return {};
    }
    // The new entry is selected, and every entry numbered added or more moves up by one: with
    // added 5, the old entry 5 is now 6.
    Change change{true, added, added, 1, book.ContentCount()};
    return saved(change, save);
}

Change NewChapter(QWidget *owner, cBook &book, int index, const SaveBook &save)
{
    if (index < 1 || index > book.ContentCount())
        return {};
    frmQuestion dialog(frmQuestion::NewChapter, owner);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    QString error;
    const int added = OwnQuestions::InsertChapter(book, index, dialog.chapterName(), dialog.question(), error);
    if (!added) {
        ShowMessage(error, {MessageIcon::Exclamation}, QString(), owner);
        return {};
    }
    Change change{true, added, added, 1, book.ContentCount()};
    return saved(change, save);
}

Change ChangeQuestion(QWidget *owner, cBook &book, int index, const SaveBook &save)
{
    cContent *entry = nullptr;
    if (!book.GetContent(index, entry))
        return {};
    // Only an entry of style 1 can be reworded; the others get the refusal text without the dialog
    // opening.
    if (entry->Style != 1) {
        // The same reason the model gives, before any typing is asked for.
        QString error;
        OwnQuestions::ChangeQuestion(book, index, QString(), error);
        ShowMessage(error, {MessageIcon::Information}, QString(), owner);
        return {};
    }
    frmQuestion dialog(frmQuestion::ChangeQuestion, owner);
    dialog.setQuestion(entry->Title);
    // Unchanged wording is treated like a cancel, so no save runs.
    if (dialog.exec() != QDialog::Accepted || dialog.question() == entry->Title)
        return {};
    QString error;
    if (!OwnQuestions::ChangeQuestion(book, index, dialog.question(), error)) {
        ShowMessage(error, {MessageIcon::Exclamation}, QString(), owner);
        return {};
    }
    // Rewording moves no entry: shift 0, and the same entry stays selected.
    Change change{true, index, 0, 0, book.ContentCount()};
    return saved(change, save);
}

Change RemoveQuestion(QWidget *owner, cBook &book, int index, const SaveBook &save)
{
    const OwnQuestions::Removal why = OwnQuestions::CanRemove(book, index);
    // A number that is not a question is dropped silently; any other refusal shows its reason.
    if (why == OwnQuestions::Removal::NoSuchQuestion)
        return {};
    if (why != OwnQuestions::Removal::Allowed) {
        ShowMessage(OwnQuestions::RemovalRefusal(why), {MessageIcon::Information}, QString(), owner);
        return {};
    }
    cContent *entry = nullptr;
    // This point is reached only after CanRemove answered Allowed for this index.
    book.GetContent(index, entry);
    QString question = QStringLiteral("Soll die Frage %1 aus dem Buch entfernt werden?").arg(quoted(entry->Title));
    if (OwnQuestions::IsOnlyEntryOfChapter(book, index)) {
        question += QStringLiteral("\r\n\r\nSie ist die einzige Frage des Kapitels %1; das Kapitel wird mit ihr entfernt.")
                        .arg(quoted(frmList::chapterText(entry->ChapterTitle, entry->Style)));
    }
    if (ShowMessage(question, {MessageIcon::Question, MessageButtons::YesNo, true}, QString(), owner) != MessageAnswer::Yes)
        return {};
    QString error;
    if (!OwnQuestions::RemoveQuestion(book, index, error)) {
        ShowMessage(error, {MessageIcon::Information}, QString(), owner);
        return {};
    }
    const int count = book.ContentCount();
    // Example: removing entry 7 of 7 leaves count 6, so entry 6 is selected; removing entry 3 of 7
    // selects 3, now the entry that followed.
    Change change{true, index > count ? count : index, index, -1, count};
    return saved(change, save);
}

}
