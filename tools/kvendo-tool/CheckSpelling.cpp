/*
 * Registers "check-spelling": opens the book, gives a SpellChecker the user's word list and the
 * dictionary chosen for the system locale, then walks every question's answer and prints each
 * misspelled word with its suggestions. Duplicates are removed only within one answer, so a word
 * wrong in three answers gives three lines and counts three.
 */
#include "ToolCommand.h"

#include "core/book/cBook.h"
#include "core/book/cContent.h"
#include "core/language/PersonalWords.h"
#include "core/language/SpellChecker.h"

#include <QDir>
#include <QLocale>
#include <QSet>

// Checks the spelling of every answer of a book with the dictionary and the
// user's own word list the program uses.
static ToolRegistration reg{ToolCommand{
    QStringLiteral("check-spelling"),
    QStringLiteral("check-spelling BOOKFOLDER"),
    [](const QStringList &args, QTextStream &out, QTextStream &err) {
        if (args.size() != 1) {
            err << "usage: kvendo-tool check-spelling BOOKFOLDER\n";
            return 1;
        }
        cBook book;
        if (!book.BookOpen(QDir(args.first()).absolutePath())) {
            err << book.LastError() << '\n';
            return 1;
        }
        SpellChecker checker;
        checker.setPersonalWords(PersonalWords::load());
        QString error;
        // When no dictionary for the locale's name can be loaded from any of the folders, the
        // reason comes back through the pointer and the command stops with exit 1 before checking
        // anything.
        if (!checker.loadFor(SpellChecker::dictionaryName(QLocale::system()), SpellChecker::dictionaryFolders(), &error)) {
            err << error << '\n';
            return 1;
        }
        int unknown = 0;
        // Questions are numbered from 1 to ContentCount inclusive; an index whose content cannot
        // be fetched, or comes back null, is skipped and adds nothing to the count.
        for (int index = 1; index <= book.ContentCount(); ++index) {
            cContent *entry = nullptr;
            if (!book.GetContent(index, entry) || !entry)
                continue;
            const QString &answer = entry->Answer;
            QSet<QString> reported;
            // misspelled yields positions into the answer rather than words, so each word is cut
            // out with mid before it is compared or printed.
            for (const SpellChecker::Word &w : checker.misspelled(answer)) {
                const QString word = answer.mid(w.start, w.length);
                // reported is fresh for each answer: a word wrong twice in question 4 prints one
                // line, but the same word in questions 4 and 7 prints two.
                if (reported.contains(word))
                    continue;
                reported.insert(word);
                out << index << ": " << word << " -> " << checker.suggestions(word).join(QStringLiteral(", ")) << '\n';
                // unknown counts printed lines, not every occurrence, so it equals the number of
                // lines before the summary.
                ++unknown;
            }
        }
        out << "unknown words: " << unknown << '\n';
        // Exit 0 even when unknown words were found; only a book or dictionary that cannot be
        // loaded gives 1.
        return 0;
    },
    QStringLiteral("Checks the spelling of every answer"),
    QStringLiteral(
        "Checks the spelling of every answer of the book in BOOKFOLDER with the German\n"
        "hunspell dictionary the program uses (de_AT or de_CH when the locale names\n"
        "Austria or Switzerland, else de_DE) and the user's own word list\n"
        "\"Wörterbuch.txt\" in the user folder. Questions, chapter titles and chapter\n"
        "information are not checked.\n"
        "\n"
        "Prints one line for each unknown word of an answer, \"N: word -> a, b\", where\n"
        "N is the question's number and the list holds up to five corrections, best\n"
        "first (empty when the dictionary has none). A word repeated within one answer\n"
        "is listed once. Numbers, words with digits and e-mail or web addresses are\n"
        "not checked. The last line is \"unknown words: K\", the number of lines above.\n"
        "\n"
        "Exit code 0 when the book was checked (also with unknown words), 1 when\n"
        "the book cannot be read or no dictionary is installed.")}};
