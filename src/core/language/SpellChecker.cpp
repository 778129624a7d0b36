/*
 * Checks German text with a hunspell dictionary, on top of which lie the user's word list and the
 * words ignored for this session. loadFor() finds the dictionary files, and load() opens them,
 * records the dictionary's character encoding and teaches hunspell the personal words again.
 * words() cuts a text into words worth checking. isCorrect() asks the accepted set first and
 * hunspell second through dictionaryKnows(). Its answers, like those of suggestions(), are cached
 * per exact word, and loading or changing the personal words empties both caches. encode() and
 * decode() convert between QString and the dictionary's bytes.
 */
#include "core/language/SpellChecker.h"

#include "core/language/PersonalWords.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

#include <hunspell/hunspell.hxx>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Longer "words" are no words (a pasted line of dashes, a code); hunspell
// refuses them anyway, and asking it for corrections would only take time.
constexpr int LongestWord = 64;
// The answers remembered; a long session of typing stays far below this.
constexpr qsizetype CacheLimit = 50000;

// Combining marks count as word characters, so a letter written with a separate accent stays
// inside one word.
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c.isMark();
}

// Characters that join two parts into one word: "E-Mail", "z.B.", "geht's".
bool isJoiner(QChar c)
{
    return c == u'-' || c == u'.' || c == u'\'' || c == u'\u2019';
}

bool isApostrophe(QChar c)
{
    return c == u'\'' || c == u'\u2019';
}

// Characters that the ISO 8859-15 table puts where ISO 8859-1 has others.
// Debian's German dictionaries are UTF-8 today; older ones and other
// dictionaries a user installs may still name this table, which Qt's own
// converters do not know without ICU.
constexpr struct {
    uchar byte;
    char16_t ch;
} Latin9[] = {{0xA4, u'\u20AC'}, {0xA6, u'\u0160'}, {0xA8, u'\u0161'}, {0xB4, u'\u017D'},
              {0xB8, u'\u017E'}, {0xBC, u'\u0152'}, {0xBD, u'\u0153'}, {0xBE, u'\u0178'}};

// Makes encoding names comparable regardless of case, spaces around them and separators:
// "iso8859-15" becomes "ISO885915" and "utf-8" becomes "UTF8".
QByteArray normalEncodingName(const std::string &name)
{
    QByteArray n = QByteArray::fromStdString(name).trimmed().toUpper();
    n.replace("-", "");
    n.replace("_", "");
    return n;
}

}

SpellChecker::SpellChecker() = default;
SpellChecker::~SpellChecker() = default;

QString SpellChecker::dictionaryName(const QLocale &locale)
{
    // Only the territory tells AT and CH apart. Every other German territory, and every non-German
    // locale, gets de_DE.
    if (locale.language() == QLocale::German || locale.language() == QLocale::SwissGerman) {
        switch (locale.territory()) {
        case QLocale::Austria:
            return u"de_AT"_s;
        case QLocale::Switzerland:
        case QLocale::Liechtenstein:
            return u"de_CH"_s;
        default:
            break;
        }
    }
    return u"de_DE"_s;
}

QStringList SpellChecker::dictionaryFolders()
{
    return {u"/usr/share/hunspell/"_s};
}

bool SpellChecker::loadFor(const QString &name, const QStringList &folders, QString *error)
{
    // The requested name is tried in every folder before de_DE is tried in any, so for "de_AT" all
    // folders are searched for de_AT first.
    QStringList names{name};
    if (name != u"de_DE"_s)
        names.append(u"de_DE"_s);
    for (const QString &n : names) {
        // The name becomes part of a path: only the shape of a dictionary
        // name is taken.
        static const QRegularExpression shape(u"^[A-Za-z]{2,3}(_[A-Za-z]{2})?$"_s);
        // A name such as "de_AT" or "de" passes. A name with a slash, a dot or other characters is
        // skipped silently, so only the final error reports it.
        if (!shape.match(n).hasMatch())
            continue;
        for (QString folder : folders) {
            if (!folder.endsWith(u'/'))
                folder += u'/';
            const QString aff = folder + n + u".aff"_s;
            const QString dic = folder + n + u".dic"_s;
            // Both files must lie in the same folder. The first folder holding both is loaded and
            // its result returned, even a failure, without trying later folders.
            if (QFileInfo(aff).isFile() && QFileInfo(dic).isFile())
                return load(aff, dic, error);
        }
    }
    if (error)
        *error = u"Kein Wörterbuch für die Rechtschreibprüfung gefunden (%1)."_s.arg(name);
    return false;
}

bool SpellChecker::load(const QString &affFile, const QString &dicFile, QString *error)
{
    auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    // hunspell reports neither a missing nor an unreadable file; it would
    // simply know no words.
    for (const QString &file : {affFile, dicFile}) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return fail(file + u", "_s + f.errorString());
    }
    // hunspell reads both files in its constructor. The checker's own state is replaced only after
    // the encoding check, so a failed load keeps the previous dictionary working.
    auto hunspell = std::make_unique<Hunspell>(QFile::encodeName(affFile).constData(), QFile::encodeName(dicFile).constData());
    const QByteArray encoding = normalEncodingName(hunspell->get_dict_encoding());
    const bool utf8 = encoding == "UTF8";
    // ISO 8859-1 and 8859-15 are converted by hand in encode() and decode(). Any other non-UTF-8
    // name must be one QStringEncoder knows, because those functions then use Qt's converters.
    if (!utf8 && encoding != "ISO88591" && encoding != "ISO885915" && !QStringEncoder(encoding.constData()).isValid())
        return fail(affFile + u", unbekannte Zeichenkodierung "_s + QString::fromLatin1(encoding));
    m_hunspell = std::move(hunspell);
    m_utf8 = utf8;
    m_encoding = encoding;
    m_dictionary = QFileInfo(affFile).completeBaseName();
    // Cached answers belong to the old dictionary. The new hunspell object knows none of the words
    // taught to the old one, so the personal words are taught again.
    m_known.clear();
    m_suggested.clear();
    for (const QString &word : std::as_const(m_personal))
        teach(word);
    return true;
}

// Returns false when a character cannot be written in the dictionary's encoding. dictionaryKnows()
// then treats the word as unknown, suggestions() offers nothing, and teach() skips the word.
bool SpellChecker::encode(const QString &word, std::string &out) const
{
    if (m_utf8) {
        out = word.toStdString();
        return true;
    }
    if (m_encoding == "ISO88591" || m_encoding == "ISO885915") {
        const bool latin9 = m_encoding == "ISO885915";
        out.clear();
        out.reserve(size_t(word.size()));
        for (const QChar c : word) {
            char16_t u = c.unicode();
            if (latin9) {
                const auto it = std::find_if(std::begin(Latin9), std::end(Latin9), [u](const auto &e) { return e.ch == u; });
                if (it != std::end(Latin9)) {
                    out.push_back(char(it->byte));
                    continue;
                }
                // The bytes that table gave away no longer stand for these.
                if (std::any_of(std::begin(Latin9), std::end(Latin9), [u](const auto &e) { return e.byte == u; }))
                    return false;
            }
            // A character above 0xFF has no single byte in either table. For example, U+20AC makes
            // a word unencodable under ISO 8859-1, while under 8859-15 the table lookup above has
            // already written it.
            if (u > 0xFF)
                return false;
            out.push_back(char(u));
        }
        return true;
    }
    QStringEncoder encoder(m_encoding.constData());
    const QByteArray bytes = encoder.encode(word);
    if (encoder.hasError())
        return false;
    out = bytes.toStdString();
    return true;
}

QString SpellChecker::decode(const std::string &bytes) const
{
    if (m_utf8)
        return QString::fromStdString(bytes);
    if (m_encoding == "ISO88591" || m_encoding == "ISO885915") {
        // fromLatin1 maps each byte to the code point of the same value, which is ISO 8859-1
        // exactly. For 8859-15, the reassigned bytes are then replaced by their table characters.
        QString s = QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
        if (m_encoding == "ISO885915") {
            for (QChar &c : s) {
                for (const auto &e : Latin9) {
                    if (c.unicode() == e.byte)
                        c = QChar(e.ch);
                }
            }
        }
        return s;
    }
    QStringDecoder decoder(m_encoding.constData());
    return decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

bool SpellChecker::dictionaryKnows(const QString &word) const
{
    // Words longer than LongestWord, and words that cannot be encoded, are cached as unknown
    // without asking hunspell. When the cache holds CacheLimit entries, it is emptied whole rather
    // than trimmed.
    const auto cached = m_known.constFind(word);
    if (cached != m_known.cend())
        return *cached;
    std::string bytes;
    const bool known = word.size() <= LongestWord && encode(word, bytes) && m_hunspell->spell(bytes);
    if (m_known.size() >= CacheLimit)
        m_known.clear();
    m_known.insert(word, known);
    return known;
}

// Without a loaded dictionary every word counts as correct, so nothing is marked before loading.
// With stop set, "usw" is accepted when the dictionary holds "usw.".
bool SpellChecker::isCorrect(const QString &word, bool stop) const
{
    if (word.isEmpty() || m_accepted.contains(word))
        return true;
    if (!m_hunspell)
        return true;
    if (dictionaryKnows(word) || (stop && dictionaryKnows(word + u'.')))
        return true;
    // "geht's", "gibt's": the German dictionaries hold the verb but not its
    // short form with the apostrophe.
    if (word.size() > 2 && isApostrophe(word.at(word.size() - 2)) && word.endsWith(u's')) {
        // For "geht's" the stem is "geht": the apostrophe and the s are cut off. The stem is then
        // checked against the accepted words and the dictionary, but without the stop.
        const QString stem = word.left(word.size() - 2);
        return m_accepted.contains(stem) || dictionaryKnows(stem);
    }
    return false;
}

// The filtered list is cached whole and only cut to max on return, so a later call with a larger
// max needs no new hunspell request.
QStringList SpellChecker::suggestions(const QString &word, int max) const
{
    if (!m_hunspell || word.isEmpty() || word.size() > LongestWord || max <= 0)
        return {};
    auto cached = m_suggested.constFind(word);
    if (cached == m_suggested.cend()) {
        QStringList found;
        std::string bytes;
        if (encode(word, bytes)) {
            for (const std::string &s : m_hunspell->suggest(bytes)) {
                const QString suggestion = decode(s);
                // Word parts ("-haus", "haus-") are no correction of a
                // whole word that was typed.
                if (suggestion.isEmpty() || suggestion == word || suggestion.startsWith(u'-')
                    || (suggestion.endsWith(u'-') && !word.endsWith(u'-')) || found.contains(suggestion))
                    continue;
                found.append(suggestion);
            }
        }
        if (m_suggested.size() >= CacheLimit)
            m_suggested.clear();
        cached = m_suggested.insert(word, found);
    }
    return cached->mid(0, max);
}

// Adds the word to hunspell's run-time word list only. A word that cannot be encoded is skipped
// here, yet isCorrect() still accepts it through m_accepted.
void SpellChecker::teach(const QString &word)
{
    std::string bytes;
    if (m_hunspell && encode(word, bytes))
        m_hunspell->add(bytes);
}

// Replaces the whole list and keeps each trimmed word once. Ignored words in m_accepted are
// dropped too. Words taught for an earlier list are not removed from hunspell.
void SpellChecker::setPersonalWords(const QStringList &words)
{
    m_personal.clear();
    m_accepted.clear();
    for (const QString &w : words) {
        const QString word = w.trimmed();
        if (word.isEmpty() || m_personal.contains(word))
            continue;
        m_personal.append(word);
        m_accepted.insert(word);
        teach(word);
    }
    m_known.clear();
    m_suggested.clear();
}

// Memory is updated before the file, so the word is accepted even when saving fails. The file is
// read again and the word appended only if absent, so words added there meanwhile survive. An
// empty word changes nothing and counts as success.
bool SpellChecker::addPersonalWord(const QString &w, const QString &path, QString *error)
{
    const QString word = w.trimmed();
    if (word.isEmpty())
        return true;
    if (!m_personal.contains(word))
        m_personal.append(word);
    m_accepted.insert(word);
    teach(word);
    m_known.clear();
    m_suggested.clear();
    QStringList onDisk = PersonalWords::load(path);
    if (onDisk.contains(word))
        return true;
    onDisk.append(word);
    return PersonalWords::save(onDisk, error, path);
}

// Ignored words are not taught to hunspell, so they are accepted but not suggested. No cache needs
// clearing, because isCorrect() looks at m_accepted before any cache.
void SpellChecker::ignore(const QString &word)
{
    if (!word.isEmpty())
        m_accepted.insert(word);
}

// Scans once. At the start of each chunk between white space, the whole chunk is skipped when it
// looks like an address. Elsewhere a word is a run of word characters, and a joiner counts only
// when a word character follows it. So "z.B." yields "z.B" with stop set, and "E-Mail" stays one
// word.
QList<SpellChecker::Word> SpellChecker::words(QStringView text)
{
    QList<Word> out;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        // A chunk between white space that names an address is no prose.
        if (!text.at(i).isSpace() && (i == 0 || text.at(i - 1).isSpace())) {
            qsizetype end = i;
            while (end < n && !text.at(end).isSpace())
                ++end;
            const QStringView chunk = text.mid(i, end - i);
            if (chunk.contains(u'@') || chunk.contains(u"://") || chunk.startsWith(u"www.", Qt::CaseInsensitive)) {
                i = end;
                continue;
            }
        }
        if (!isWordChar(text.at(i))) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        bool digit = false;
        while (i < n) {
            const QChar c = text.at(i);
            if (isWordChar(c)) {
                digit = digit || c.isDigit();
                ++i;
            } else if (isJoiner(c) && i + 1 < n && isWordChar(text.at(i + 1))) {
                ++i;
            } else {
                break;
            }
        }
        qsizetype end = i;
        // "Schul- und Berufszeit": the hyphen belongs to the first part.
        if (end < n && text.at(end) == u'-' && (end + 1 == n || !isWordChar(text.at(end + 1))))
            ++end;
        const bool stop = end < n && text.at(end) == u'.';
        i = end;
        // A word with any digit, such as "A4" or "3D", is passed over, and scanning goes on after
        // it.
        if (digit)
            continue;
        out.append({int(start), int(end - start), stop});
    }
    return out;
}

QList<SpellChecker::Word> SpellChecker::misspelled(QStringView text) const
{
    QList<Word> out;
    if (!m_hunspell)
        return out;
    // Each word is copied out of the view because isCorrect() and its caches take a QString.
    for (const Word &w : words(text)) {
        if (!isCorrect(text.mid(w.start, w.length).toString(), w.stop))
            out.append(w);
    }
    return out;
}
