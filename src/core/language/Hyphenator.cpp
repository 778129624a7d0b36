#include "core/language/Hyphenator.h"

#include <QFile>

#include <hyphen.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr QChar SoftHyphen(0x00AD);

// A token that is no ordinary word of running text: an address, a file
// name, a number with letters. Splitting those would change what they say.
bool isLiteral(const QString &token)
{
    for (QChar c : token)
        if (c.isDigit() || c == QLatin1Char('@') || c == QLatin1Char('/') || c == QLatin1Char('\\')
            || c == QLatin1Char('_') || c == QLatin1Char('=') || c == SoftHyphen)
            return true;
    // "www.example.de", "z.B." and the like: a full stop between letters.
    for (qsizetype i = 1; i + 1 < token.size(); ++i)
        if (token.at(i) == QLatin1Char('.') && token.at(i - 1).isLetter() && token.at(i + 1).isLetter())
            return true;
    return false;
}

bool allCapitals(const QString &word)
{
    for (QChar c : word)
        if (!c.isUpper())
            return false;
    return true;
}

}

void Hyphenator::DictDeleter::operator()(void *dict) const
{
    if (dict)
        hnj_hyphen_free(static_cast<HyphenDict *>(dict));
}

QString Hyphenator::defaultPatternFile()
{
    return QStringLiteral("/usr/share/hyphen/hyph_de_DE.dic");
}

namespace {

// The German patterns are written in ISO 8859-1; a pattern file in another
// character set would be read wrongly by the encoding in breakPoints().
HyphenDict *acceptedDict(HyphenDict *dict)
{
    if (dict && QByteArray(dict->cset).trimmed().toUpper() != "ISO8859-1") {
        hnj_hyphen_free(dict);
        return nullptr;
    }
    return dict;
}

// The words of the texts as breakPoints() hands them to libhyphen: runs of
// letters, lower case, in ISO 8859-1, each followed by a space.
QByteArray wordsOf(const QStringList &texts)
{
    QByteArray words;
    QSet<QString> seen;
    for (const QString &text : texts) {
        qsizetype i = 0;
        while (i < text.size()) {
            if (!text.at(i).isLetter()) {
                ++i;
                continue;
            }
            qsizetype end = i;
            while (end < text.size() && text.at(end).isLetter())
                ++end;
            const QString word = text.mid(i, end - i).toLower();
            i = end;
            if (word.size() < Hyphenator::MinWordLength || seen.contains(word))
                continue;
            seen.insert(word);
            QByteArray latin1 = word.toLatin1();
            // A letter outside ISO 8859-1 became "?": the word is never split.
            if (!latin1.contains('?'))
                words += latin1 + ' ';
        }
    }
    return words;
}

// What a pattern matches: the pattern without its digits and without the
// replacement part of a non-standard pattern ("c1k/k=k,1,2"), its dots
// standing for a word's edges.
void appendPatternKey(QByteArrayView line, std::string &keys)
{
    for (const char c : line) {
        if (c == '/')
            break;
        if (c < '0' || c > '9')
            keys += c;
    }
}

}

Hyphenator::Hyphenator(const QString &patternFile)
{
    if (patternFile.isEmpty() || !QFile::exists(patternFile))
        return;
    m_dict = acceptedDict(hnj_hyphen_load(QFile::encodeName(patternFile).constData()));
    m_dictOwner.reset(m_dict);
}

Hyphenator::Hyphenator(FromDict, void *dict)
    : m_dictOwner(dict)
    , m_dict(dict)
{
}

std::unique_ptr<Hyphenator> Hyphenator::forTexts(const QStringList &texts, const QString &patternFile)
{
    QFile file(patternFile);
    if (patternFile.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::make_unique<Hyphenator>(QString());
    const QByteArray all = file.readAll();
    const QByteArray words = wordsOf(texts);

    // libhyphen matches like an Aho-Corasick automaton whose states are all
    // beginnings of all patterns, and applies the pattern of the state it
    // stands in after each letter (the pattern file already holds the
    // patterns merged for that). Dropping patterns keeps a word's result
    // only while the word still passes through the same states. So, for the
    // first level (whole words), the patterns kept are those of every state
    // a word reaches and of every piece of a word, plus one pattern that
    // begins with each reached state that is no pattern itself. The second
    // level sees parts of words that the first level chose; its few
    // thousand patterns are all kept.
    std::vector<QByteArrayView> lines;
    lines.reserve(size_t(all.count('\n')) + 1);
    for (qsizetype from = 0; from <= all.size();) {
        qsizetype to = all.indexOf('\n', from);
        if (to < 0)
            to = all.size();
        lines.push_back(QByteArrayView(all).sliced(from, to - from).trimmed());
        from = to + 1;
    }
    struct Pattern {
        std::string_view key; // letters and word-boundary dots
        size_t line;
    };
    std::vector<Pattern> firstLevel;
    firstLevel.reserve(lines.size());
    size_t secondLevel = lines.size();
    // All keys in one piece of memory, never moved: the patterns point into it.
    std::string keys;
    keys.reserve(size_t(all.size()));
    for (size_t n = 1; n < lines.size(); ++n) {
        const QByteArrayView line = lines[n];
        if (line.isEmpty() || line.startsWith('%') || line.startsWith('#'))
            continue;
        if (line.startsWith("NEXTLEVEL")) {
            secondLevel = n;
            break;
        }
        if (line.at(0) >= 'A' && line.at(0) <= 'Z')
            continue; // a setting
        const size_t from = keys.size();
        appendPatternKey(line, keys);
        if (keys.size() > from)
            firstLevel.push_back({std::string_view(keys).substr(from), n});
    }
    // Sorted, the patterns beginning with any piece of a word stand
    // together, and each further letter of the piece narrows that range:
    // a walk from each letter of a word finds every pattern and state it
    // meets without a table of all beginnings of all patterns.
    std::stable_sort(firstLevel.begin(), firstLevel.end(),
                     [](const Pattern &a, const Pattern &b) { return a.key < b.key; });
    const auto letterAt = [](const Pattern &p, size_t depth) {
        return depth < p.key.size() ? int(static_cast<unsigned char>(p.key[depth])) : -1;
    };
    std::vector<bool> kept(lines.size(), false);
    std::vector<bool> reached;
    std::string s;
    const std::string_view text(words.constData(), size_t(words.size()));
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find(' ', start);
        s = '.';
        s += text.substr(start, end - start);
        s += '.';
        start = end + 1;
        reached.assign(s.size(), false);
        // From the longest piece ending at a letter to the shortest: the
        // longest that begins a pattern is the state the automaton stands in.
        for (size_t from = 0; from < s.size(); ++from) {
            auto lo = firstLevel.begin();
            auto hi = firstLevel.end();
            for (size_t i = from; i < s.size(); ++i) {
                const size_t depth = i - from;
                const int c = static_cast<unsigned char>(s[i]);
                lo = std::partition_point(lo, hi, [&](const Pattern &p) { return letterAt(p, depth) < c; });
                hi = std::partition_point(lo, hi, [&](const Pattern &p) { return letterAt(p, depth) == c; });
                if (lo == hi)
                    break;
                // The range's first pattern is the piece itself if the piece
                // is one, else one that begins with it (kept for the state).
                if (lo->key.size() == depth + 1 || !reached[i])
                    kept[lo->line] = true;
                reached[i] = true;
            }
        }
    }

    // The first line names the character set; lines of capitals are
    // settings ("COMPOUNDLEFTHYPHENMIN 2", "NEXTLEVEL") and are always kept.
    QByteArray reduced = lines.empty() ? QByteArray() : lines[0].toByteArray();
    reduced += '\n';
    for (size_t n = 1; n < lines.size(); ++n) {
        const QByteArrayView line = lines[n];
        if (line.isEmpty() || line.startsWith('%') || line.startsWith('#'))
            continue;
        const bool setting = line.at(0) >= 'A' && line.at(0) <= 'Z';
        if (setting || n >= secondLevel || kept[n]) {
            reduced += line;
            reduced += '\n';
        }
    }
    FILE *memory = fmemopen(reduced.data(), size_t(reduced.size()), "r");
    if (!memory)
        return std::make_unique<Hyphenator>(QString());
    HyphenDict *dict = acceptedDict(hnj_hyphen_load_file(memory));
    std::fclose(memory);
    return std::unique_ptr<Hyphenator>(new Hyphenator(FromDict{}, dict));
}

Hyphenator::~Hyphenator() = default;

QList<int> Hyphenator::breakPoints(const QString &word) const
{
    QList<int> points;
    if (!m_dict || word.size() < MinWordLength || word.size() > 100)
        return points;
    const QString lower = word.toLower();
    // A book says most of its words many times.
    if (const auto known = m_known.constFind(lower); known != m_known.cend())
        return known.value();
    points = splitPlaces(lower);
    m_known.insert(lower, points);
    return points;
}

QList<int> Hyphenator::splitPlaces(const QString &lower) const
{
    QList<int> points;
    QByteArray bytes;
    bytes.reserve(lower.size());
    for (QChar c : lower) {
        if (!c.isLetter() || c.unicode() > 0xFF)
            return points; // the patterns know Latin-1 letters only
        bytes.append(char(c.unicode()));
    }
    const int size = int(bytes.size());
    std::vector<char> hyphens(size + 5, 0);
    char **rep = nullptr;
    int *pos = nullptr;
    int *cut = nullptr;
    const int failed = hnj_hyphen_hyphenate2(static_cast<HyphenDict *>(m_dict), bytes.constData(), size, hyphens.data(),
                                             nullptr, &rep, &pos, &cut);
    if (!failed) {
        for (int i = MinBefore; i <= size - MinAfter; ++i) {
            // hyphens[i - 1] odd: a break after the letter at i - 1. A break
            // that changes letters (old spellings like "ck" to "k-k") cannot
            // be a soft hyphen and is left out.
            if ((hyphens[i - 1] & 1) && !(rep && rep[i - 1]))
                points.append(i);
        }
    }
    if (rep) {
        for (int i = 0; i < size; ++i)
            std::free(rep[i]);
        std::free(rep);
    }
    std::free(pos);
    std::free(cut);
    return points;
}

QSet<QString> Hyphenator::keptWords(const QStringList &words)
{
    QSet<QString> set;
    for (const QString &w : words)
        if (!w.trimmed().isEmpty())
            set.insert(w.trimmed().toLower());
    return set;
}

void Hyphenator::hyphenateToken(const QString &token, const QSet<QString> &kept, QString &out) const
{
    if (isLiteral(token)) {
        out += token;
        return;
    }
    // The letters of a token form its words; a hyphenated compound
    // ("Rhein-Main-Gebiet") is split only inside its parts.
    qsizetype i = 0;
    while (i < token.size()) {
        if (!token.at(i).isLetter()) {
            out += token.at(i++);
            continue;
        }
        qsizetype end = i;
        while (end < token.size() && (token.at(end).isLetter() || token.at(end).isMark()))
            ++end;
        const QString word = token.mid(i, end - i);
        const QString lower = word.toLower();
        const bool keep = allCapitals(word) || kept.contains(lower)
                          || (lower.endsWith(QLatin1Char('s')) && kept.contains(lower.chopped(1)));
        QList<int> points;
        if (!keep)
            points = breakPoints(word);
        int from = 0;
        for (int p : points) {
            out += QStringView(word).mid(from, p - from);
            out += SoftHyphen;
            from = p;
        }
        out += QStringView(word).mid(from);
        i = end;
    }
}

QString Hyphenator::hyphenate(const QString &text, const QSet<QString> &kept) const
{
    if (!m_dict)
        return text;
    QString out;
    out.reserve(text.size() + text.size() / 8);
    qsizetype i = 0;
    while (i < text.size()) {
        if (text.at(i).isSpace()) {
            out += text.at(i++);
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && !text.at(end).isSpace())
            ++end;
        hyphenateToken(text.mid(i, end - i), kept, out);
        i = end;
    }
    return out;
}
