/*
 * Changes a book's entries for questions the user adds, rewords or removes, and keeps chapter
 * numbers in step. Input is cleaned and checked before any entry is touched, so a refusal leaves
 * the book unchanged. Entries are numbered from 1. A chapter runs from an entry carrying a
 * ChapterTitle up to the entry before the next such entry; ChapterStart and ChapterEnd find these
 * bounds. When the first chapter title is numbered, inserting a chapter and removing a chapter's
 * last entry are followed by RenumberChapters. Removal is refused while an entry still holds an
 * answer or any picture name.
 */
#include "OwnQuestions.h"

#include "AnswerRules.h"
#include "cBook.h"


namespace OwnQuestions {

namespace {

// chapterNumber and RenumberChapters take the digits to begin right after this prefix.
const QString NumberWord = QStringLiteral("Kapitel ");

const cContent *entryAt(const cBook &book, int index)
{
    cContent *entry = nullptr;
    // Gives null when GetContent fails, for instance for an index outside the book; callers test
    // for that.
    return book.GetContent(index, entry) ? entry : nullptr;
}

// "Kapitel N" + line feed + name: the number's digits, or an empty view.
QStringView chapterNumber(const QString &chapterTitle)
{
    const qsizetype lf = chapterTitle.indexOf(u'\n');
    // Rejects titles with no line feed (indexOf gives -1) and titles with nothing between the
    // prefix and the line feed. The prefix followed by "12", a line feed and a name gives "12";
    // "1a" in place of "12" gives an empty view.
    if (lf <= NumberWord.size() || !chapterTitle.startsWith(NumberWord))
        return {};
    const QStringView digits = QStringView(chapterTitle).mid(NumberWord.size(), lf - NumberWord.size());
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return {};
    }
    return digits;
}

}

QString CleanQuestion(const QString &text)
{
    return AnswerRules::CleanAnswer(text);
}

QString CleanChapterName(const QString &text)
{
    QString line = text;
    for (QChar &c : line) {
        // Control characters become blanks, so a pasted line break cannot split the name.
        // simplified then joins runs of blanks and trims both ends.
        if (c.unicode() < 32 || c == QChar(0x7f))
            c = u' ';
    }
    return line.simplified();
}

QString QuestionProblem(const QString &cleanQuestion)
{
    // Emptiness is judged on the trimmed text, but the length limit counts the cleaned text as
    // given.
    if (cleanQuestion.trimmed().isEmpty())
        return QStringLiteral("Bitte schreiben Sie die Frage in das Feld.");
    if (cleanQuestion.size() > MaxQuestionLength)
        return QStringLiteral("Eine Frage darf höchstens %1 Zeichen lang sein; diese hat %2. Bitte kürzen Sie sie.")
            .arg(MaxQuestionLength)
            .arg(cleanQuestion.size());
    return {};
}

QString ChapterNameProblem(const QString &cleanName)
{
    if (cleanName.isEmpty())
        return QStringLiteral("Bitte geben Sie dem Kapitel einen Namen.");
    if (cleanName.size() > MaxChapterNameLength)
        return QStringLiteral("Der Name eines Kapitels darf höchstens %1 Zeichen lang sein.").arg(MaxChapterNameLength);
    return {};
}

int ChapterStart(const cBook &book, int index)
{
    // Starting at min(index, count) makes an index past the end search from the last entry. The
    // result is 0 for entries before the first chapter title.
    for (int i = qMin(index, book.ContentCount()); i >= 1; --i) {
        const cContent *e = entryAt(book, i);
        if (e && !e->ChapterTitle.isEmpty())
            return i;
    }
    return 0;
}

int ChapterEnd(const cBook &book, int index)
{
    const int count = book.ContentCount();
    if (index < 1 || index > count)
        return 0;
    int i = index;
    // Walks forward until the next entry carries a title. With titles at 1 and 5 in 8 entries,
    // ChapterEnd(3) is 4 and ChapterEnd(6) is 8.
    while (i < count) {
        const cContent *next = entryAt(book, i + 1);
        if (next && !next->ChapterTitle.isEmpty())
            break;
        ++i;
    }
    return i;
}

bool NumbersChapters(const cBook &book)
{
    // Only the first titled entry decides whether the book numbers its chapters.
    for (int i = 1; i <= book.ContentCount(); ++i) {
        const cContent *e = entryAt(book, i);
        if (e && !e->ChapterTitle.isEmpty())
            return !chapterNumber(e->ChapterTitle).isEmpty();
    }
    return false;
}

void RenumberChapters(cBook &book)
{
    int chapter = 0;
    for (int i = 1; i <= book.ContentCount(); ++i) {
        cContent *e = nullptr;
        if (!book.GetContent(i, e) || e->ChapterTitle.isEmpty())
            continue;
        // Every titled entry counts, numbered or not, so a chapter keeps its position in the count
        // even when its own title carries no digits.
        ++chapter;
        const QStringView digits = chapterNumber(e->ChapterTitle);
        if (digits.isEmpty())
            continue;
        const QString number = QString::number(chapter);
        // Only differing digits are rewritten. Everything after them, including the line feed and
        // the name, is kept.
        if (digits != number)
            e->ChapterTitle = NumberWord + number + e->ChapterTitle.mid(NumberWord.size() + digits.size());
    }
}

int InsertQuestion(cBook &book, int after, const QString &question, QString &error)
{
    // The new entry goes directly after an existing entry, at after + 1, and shifts the later
    // entries by one.
    if (after < 1 || after > book.ContentCount()) {
        error = QStringLiteral("Bitte wählen Sie zuerst die Frage, nach der die neue stehen soll.");
        return 0;
    }
    const QString title = CleanQuestion(question);
    error = QuestionProblem(title);
    if (!error.isEmpty())
        return 0;
    cContent entry;
    // Style 1 is the only style ChangeQuestion lets the user reword.
    entry.Style = 1;
    entry.Title = title;
    book.InsertContent(after + 1, entry);
    return after + 1;
}

int InsertChapter(cBook &book, int index, const QString &chapterName, const QString &question, QString &error)
{
    // The new chapter goes after the end of the chapter holding index, so no chapter is split. end
    // is below 1 only for an index outside the book.
    const int end = ChapterEnd(book, index);
    if (end < 1) {
        error = QStringLiteral("Bitte wählen Sie zuerst das Kapitel, nach dem das neue stehen soll.");
        return 0;
    }
    const QString name = CleanChapterName(chapterName);
    error = ChapterNameProblem(name);
    if (!error.isEmpty())
        return 0;
    const QString title = CleanQuestion(question);
    error = QuestionProblem(title);
    if (!error.isEmpty())
        return 0;
    const bool numbered = NumbersChapters(book);
    cContent entry;
    entry.Style = 1;
    entry.Title = title;
    // The number is put right by the renumbering below, with the others.
    entry.ChapterTitle = numbered ? NumberWord + QStringLiteral("0\n") + name : name;
    book.InsertContent(end + 1, entry);
    if (numbered)
        RenumberChapters(book);
    return end + 1;
}

bool ChangeQuestion(cBook &book, int index, const QString &question, QString &error)
{
    cContent *e = nullptr;
    if (!book.GetContent(index, e)) {
        error = QStringLiteral("Diese Frage gibt es im Buch nicht.");
        return false;
    }
    // Style 2 gets its own explanation; every other style apart from 1 gets the general refusal.
    if (e->Style == 2) {
        error = QStringLiteral("Die Einträge der Zeitgeschichte behalten ihren Wortlaut: Jahr und Ereignis gehören "
                               "zum Buch. Was Sie damit verbinden, schreiben Sie in die Antwort.");
        return false;
    }
    if (e->Style != 1) {
        error = QStringLiteral("Der Wortlaut dieses Eintrags kann nicht geändert werden.");
        return false;
    }
    const QString title = CleanQuestion(question);
    error = QuestionProblem(title);
    if (!error.isEmpty())
        return false;
    e->Title = title;
    return true;
}

Removal CanRemove(const cBook &book, int index)
{
    const cContent *e = entryAt(book, index);
    if (!e)
        return Removal::NoSuchQuestion;
    // Any text in the picture field counts, also a name the program would
    // not show: the command never decides that something is not worth keeping.
    const bool answer = !e->Answer.isEmpty();
    const bool photo = !e->Image.isEmpty();
    // Answer and photo are checked before the entry count, so a sole entry with an answer reports
    // HasAnswer, not OnlyQuestion.
    if (answer && photo)
        return Removal::HasAnswerAndPhoto;
    if (answer)
        return Removal::HasAnswer;
    if (photo)
        return Removal::HasPhoto;
    // A book without any question cannot be opened again.
    if (book.ContentCount() < 2)
        return Removal::OnlyQuestion;
    return Removal::Allowed;
}

QString RemovalRefusal(Removal why)
{
    switch (why) {
    case Removal::Allowed:
        return {};
    case Removal::NoSuchQuestion:
        return QStringLiteral("Diese Frage gibt es im Buch nicht.");
    case Removal::OnlyQuestion:
        return QStringLiteral("Dies ist die einzige Frage des Buches; sie bleibt stehen. Ein Buch braucht mindestens eine Frage.");
    case Removal::HasAnswer:
        return QStringLiteral("Zu dieser Frage gibt es schon eine Antwort. Eine Frage wird erst entfernt, wenn "
                              "nichts mehr dazu gehört: Bitte löschen Sie zuerst die Antwort. So geht nichts verloren.");
    case Removal::HasPhoto:
        return QStringLiteral("Zu dieser Frage gehört ein Foto. Eine Frage wird erst entfernt, wenn nichts mehr "
                              "dazu gehört: Bitte entfernen Sie zuerst das Foto. So geht nichts verloren.");
    case Removal::HasAnswerAndPhoto:
        return QStringLiteral("Zu dieser Frage gehören eine Antwort und ein Foto. Eine Frage wird erst entfernt, "
                              "wenn nichts mehr dazu gehört: Bitte löschen Sie zuerst die Antwort und entfernen Sie "
                              "das Foto. So geht nichts verloren.");
    }
    // Reached only for a value outside the listed enumerators.
    return {};
}

bool IsOnlyEntryOfChapter(const cBook &book, int index)
{
    const cContent *e = entryAt(book, index);
    if (!e || e->ChapterTitle.isEmpty())
        return false;
    const cContent *next = entryAt(book, index + 1);
    // At the end of the book there is no next entry, so the chapter ends here.
    return !next || !next->ChapterTitle.isEmpty();
}

bool RemoveQuestion(cBook &book, int index, QString &error)
{
    const Removal why = CanRemove(book, index);
    if (why != Removal::Allowed) {
        error = RemovalRefusal(why);
        return false;
    }
    cContent *e = nullptr;
    book.GetContent(index, e);
    bool chapterGoes = false;
    // If the chapter has further entries, its title and introduction pass to the next entry, so
    // the chapter survives and no number changes. Otherwise the whole chapter goes, and
    // renumbering closes the gap; titles without digits are left untouched by it.
    if (!e->ChapterTitle.isEmpty()) {
        if (IsOnlyEntryOfChapter(book, index)) {
            chapterGoes = true;
        } else {
            cContent *next = nullptr;
            book.GetContent(index + 1, next);
            next->ChapterTitle = e->ChapterTitle;
            next->ChapterInfo = e->ChapterInfo;
        }
    }
    book.RemoveContent(index);
    if (chapterGoes)
        RenumberChapters(book);
    return true;
}

}
