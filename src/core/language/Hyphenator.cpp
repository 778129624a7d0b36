#include "core/language/Hyphenator.h"

#include <QFile>

#include <hyphen.h>

#include <cstdlib>
#include <future>
#include <mutex>
#include <system_error>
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

struct GermanPatterns {
    std::once_flag started;
    std::shared_future<std::shared_ptr<const Hyphenator>> loaded;
};

GermanPatterns &germanPatterns()
{
    static GermanPatterns patterns;
    return patterns;
}

}

void Hyphenator::preloadGerman()
{
    // libhyphen takes more than a second of processor time to read the
    // German patterns (a list of some 70,000 compound words before the
    // patterns proper). Read once per process, beside other work.
    GermanPatterns &p = germanPatterns();
    std::call_once(p.started, [&p] {
        const auto load = [] { return std::shared_ptr<const Hyphenator>(std::make_shared<Hyphenator>()); };
        try {
            p.loaded = std::async(std::launch::async, load).share();
        } catch (const std::system_error &) {
            p.loaded = std::async(std::launch::deferred, load).share(); // no thread: read when asked
        }
    });
}

const Hyphenator &Hyphenator::german()
{
    preloadGerman();
    return *germanPatterns().loaded.get();
}

Hyphenator::Hyphenator(const QString &patternFile)
{
    if (patternFile.isEmpty() || !QFile::exists(patternFile))
        return;
    HyphenDict *dict = hnj_hyphen_load(QFile::encodeName(patternFile).constData());
    if (!dict)
        return;
    // The German patterns are written in ISO 8859-1; a pattern file in
    // another character set would be read wrongly by our encoding below.
    const QByteArray cset(dict->cset);
    if (cset.trimmed().toUpper() != "ISO8859-1") {
        hnj_hyphen_free(dict);
        return;
    }
    m_dict = dict;
    m_dictOwner.reset(dict);
}

Hyphenator::~Hyphenator() = default;

QList<int> Hyphenator::breakPoints(const QString &word) const
{
    QList<int> points;
    if (!m_dict || word.size() < MinWordLength || word.size() > 100)
        return points;
    const QString lower = word.toLower();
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
