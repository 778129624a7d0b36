#pragma once

#include <QList>
#include <QString>

class cBook;

// One place in the book where the searched words stand: in the question
// (its title) or in the answer, as a range of the stored text.
struct SearchHit {
    enum Field { Question, Answer };
    int index = 0; // the question's number
    Field field = Question;
    int start = 0;
    int length = 0;
};

// A line of context around a hit: the hit and some words either side, on
// one line, with the hit's place in it.
struct SearchContext {
    QString text;
    int hitStart = 0;
    int hitLength = 0;
};

// Searches the questions and answers of a book for a word or phrase the way
// people read, not the way the letters are stored: without regard to case,
// with ä and ae, ö and oe, ü and ue, ß and ss alike, and any run of blanks
// and line breaks as one blank. The book is folded once when the search is
// made, so that each search after that is one pass over plain text; build a
// new one after the book changed.
class BookSearch
{
public:
    static constexpr int MaxHits = 500;

    explicit BookSearch(const cBook &book);

    // Hits in book order, a question's title before its answer, at most
    // limit of them; more is set when there are further hits. A hit never
    // begins or ends inside a letter that reads as two ("ä" is not found by
    // "a" or by "e", only by "ä" or "ae").
    QList<SearchHit> find(const QString &phrase, int limit = MaxHits, bool *more = nullptr) const;

    // The text of a hit's field as stored in the book when the search was made.
    QString fieldText(const SearchHit &hit) const;

    // The folded form: what find compares. origin, when given, receives for
    // every folded character the position of the stored character it comes
    // from.
    static QString fold(QStringView text, QList<int> *origin = nullptr);
    static SearchContext context(const QString &text, int start, int length);

private:
    struct Field {
        qsizetype offset; // where the field starts in m_folded
        int index;
        SearchHit::Field field;
        QString text;
    };
    QString m_folded; // every field folded, each followed by a separator
    QList<Field> m_fields;
};
