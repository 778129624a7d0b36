#pragma once

#include <QHash>
#include <QList>
#include <QLocale>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>

class Hunspell;

// German spell checking with Debian's hunspell dictionaries, the user's own
// word list and the words ignored for this session. One object serves one
// thread at a time: it may be loaded on a worker thread and handed over, but
// its answers are remembered in a cache that is not locked.
class SpellChecker
{
public:
    // A word of a text: its place, and whether a full stop follows it (so
    // that abbreviations such as "usw." are found with their stop).
    struct Word {
        int start = 0;
        int length = 0;
        bool stop = false;
    };

    SpellChecker();
    ~SpellChecker();
    SpellChecker(const SpellChecker &) = delete;
    SpellChecker &operator=(const SpellChecker &) = delete;

    // The dictionary the locale asks for: "de_AT" for Austria, "de_CH" for
    // Switzerland and Liechtenstein, "de_DE" for everything else.
    static QString dictionaryName(const QLocale &locale);
    // Where Debian installs hunspell dictionaries.
    static QStringList dictionaryFolders();

    // Loads NAME.aff and NAME.dic from the first folder that has both; when
    // the named one is missing everywhere, de_DE. False with a reason when
    // no dictionary could be loaded.
    bool loadFor(const QString &name, const QStringList &folders = dictionaryFolders(), QString *error = nullptr);
    // Loads one dictionary by its two files.
    bool load(const QString &affFile, const QString &dicFile, QString *error = nullptr);
    bool isLoaded() const { return m_hunspell != nullptr; }
    // The name of the loaded dictionary ("de_DE"), empty when none.
    QString dictionary() const { return m_dictionary; }

    // True when the word is spelled right, is on the user's list or was
    // ignored. A word followed by a stop is also tried with the stop.
    bool isCorrect(const QString &word, bool stop = false) const;
    // Up to max corrections, best first; none for a word the dictionary
    // cannot even write down.
    QStringList suggestions(const QString &word, int max = 5) const;

    // The user's own words: accepted everywhere and offered as corrections.
    void setPersonalWords(const QStringList &words);
    QStringList personalWords() const { return m_personal; }
    // Puts the word on the user's list and writes the list file at path
    // (read again first, so words written there meanwhile are kept). The
    // word is accepted from now on even when the file could not be written;
    // false then, with the reason in error.
    bool addPersonalWord(const QString &word, const QString &path, QString *error = nullptr);
    // Accepts the word for as long as this object lives.
    void ignore(const QString &word);

    // The words of a text that are worth checking, in text order. Numbers,
    // words with digits, e-mail and web addresses are left out.
    static QList<Word> words(QStringView text);
    // The words of text that are not spelled right.
    QList<Word> misspelled(QStringView text) const;

private:
    bool dictionaryKnows(const QString &word) const;
    bool encode(const QString &word, std::string &out) const;
    QString decode(const std::string &bytes) const;
    void teach(const QString &word);

    std::unique_ptr<Hunspell> m_hunspell;
    QString m_dictionary;
    bool m_utf8 = true;
    QByteArray m_encoding;
    QStringList m_personal;
    QSet<QString> m_accepted; // personal and ignored words
    mutable QHash<QString, bool> m_known;
    mutable QHash<QString, QStringList> m_suggested;
};
