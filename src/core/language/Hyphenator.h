#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <memory>

// German hyphenation for the printed book, from the hyphenation patterns
// Debian installs for LibreOffice (hyphen-de) through libhyphen. The book
// marks the places where a word may be split with soft hyphens (U+00AD);
// the text layout breaks there and shows a hyphen only at a line's end.
//
// The rules of a printed book, on top of the patterns: words under five
// letters stay whole, a split leaves at least two letters before and three
// after it, words written in capitals only (abbreviations) and the words of
// the user's own list (names above all) are never split, and neither are
// addresses, numbers or words that already carry a soft hyphen.
class Hyphenator
{
public:
    // Loads the whole pattern file. A missing or unreadable file gives a
    // hyphenator that splits nothing (isValid() false), without a message:
    // a book without hyphenation is still a book.
    explicit Hyphenator(const QString &patternFile = defaultPatternFile());
    ~Hyphenator();
    Hyphenator(const Hyphenator &) = delete;
    Hyphenator &operator=(const Hyphenator &) = delete;

    static QString defaultPatternFile();

    // A hyphenator for these texts only: it splits their words exactly as
    // the whole pattern file does, and other words possibly not at all.
    // libhyphen needs seconds of processor time to read all German patterns
    // (its table of states grows slow with some 78,000 patterns), while a
    // book's words touch a few thousand of them, read in milliseconds.
    static std::unique_ptr<Hyphenator> forTexts(const QStringList &texts,
                                                const QString &patternFile = defaultPatternFile());

    bool isValid() const { return m_dict != nullptr; }

    static constexpr int MinWordLength = 5;
    static constexpr int MinBefore = 2;
    static constexpr int MinAfter = 3;

    // The places inside a single word (letters only) where it may be split:
    // indexes i such that a hyphen may stand between word[i - 1] and word[i].
    // Not for several threads at once: the places found are kept.
    QList<int> breakPoints(const QString &word) const;

    // The text with a soft hyphen at every place a word may be split. kept:
    // words never split, compared without regard to case (a name also in
    // its genitive with "s").
    QString hyphenate(const QString &text, const QSet<QString> &kept = {}) const;

    // The kept-words set from a word list, as hyphenate() compares it.
    static QSet<QString> keptWords(const QStringList &words);

private:
    struct FromDict {};
    Hyphenator(FromDict, void *dict);
    QList<int> splitPlaces(const QString &lower) const;
    void hyphenateToken(const QString &token, const QSet<QString> &kept, QString &out) const;

    struct DictDeleter {
        void operator()(void *dict) const;
    };
    std::unique_ptr<void, DictDeleter> m_dictOwner;
    void *m_dict = nullptr;
    mutable QHash<QString, QList<int>> m_known; // lower-case word -> its split places
};
