#include "BookSearch.h"

#include "cBook.h"

#include <algorithm>

namespace {

// Ends every field in the folded text; folding turns control characters
// into blanks, so neither a field nor a searched phrase contains it and no
// hit runs from one field into the next.
constexpr QChar Separator = QChar(1);

constexpr int ContextBefore = 40;
constexpr int ContextAfter = 80;

bool isBlank(char16_t c)
{
    return c <= 32 || c == 127 || (c >= 128 && QChar::isSpace(c));
}

// Runs of blanks and line breaks become one blank.
QString oneLine(QStringView text)
{
    QString line;
    line.reserve(text.size());
    bool blank = false;
    for (const QChar c : text) {
        if (isBlank(c.unicode())) {
            if (!blank)
                line.append(u' ');
            blank = true;
        } else {
            line.append(c);
            blank = false;
        }
    }
    return line;
}

// Folding by hand rather than through QString::toCaseFolded and a Unicode
// normalisation: the German pairs (ä/ae, ß/ss) are no Unicode folding, and
// the position of every folded character in the stored text is needed to
// select a hit in the answer. It writes straight into room made beforehand
// (at most two characters for one), as a whole book is folded at once.
void foldInto(QStringView text, QString &out, QList<int> *origin)
{
    const qsizetype n = text.size();
    const qsizetype base = out.size();
    out.resize(base + 2 * n);
    char16_t *const first = reinterpret_cast<char16_t *>(out.data()) + base;
    char16_t *p = first;
    const char16_t *src = text.utf16();
    bool blank = false;
    const auto put = [&](char16_t f, qsizetype from) {
        *p++ = f;
        if (origin)
            origin->append(int(from));
    };
    for (qsizetype i = 0; i < n; ++i) {
        char16_t c = src[i];
        if (c < 128) {
            if (c <= 32 || c == 127) {
                if (!blank)
                    put(u' ', i);
                blank = true;
                continue;
            }
            blank = false;
            if (c >= u'A' && c <= u'Z')
                c += 32;
            put(c, i);
            continue;
        }
        if (QChar::isSpace(c)) {
            if (!blank)
                put(u' ', i);
            blank = true;
            continue;
        }
        blank = false;
        switch (c) {
        case 0x00E4: case 0x00C4: put(u'a', i); put(u'e', i); break;
        case 0x00F6: case 0x00D6: put(u'o', i); put(u'e', i); break;
        case 0x00FC: case 0x00DC: put(u'u', i); put(u'e', i); break;
        case 0x00DF: case 0x1E9E: put(u's', i); put(u's', i); break;
        case 0x0308: {
            // A combining diaeresis after a, o or u (text pasted from some
            // systems) reads as the umlaut: the pair is one letter.
            const char16_t last = p > first ? p[-1] : 0;
            const bool umlaut = i > 0 && (last == u'a' || last == u'o' || last == u'u')
                                && (!origin || origin->back() == int(i - 1));
            if (umlaut)
                put(u'e', i - 1);
            else
                put(c, i);
            break;
        }
        default:
            put(char16_t(QChar::toCaseFolded(char32_t(c))), i);
            break;
        }
    }
    out.resize(base + (p - first));
}

}

BookSearch::BookSearch(const cBook &book)
{
    qsizetype size = 0;
    const int count = book.ContentCount();
    m_fields.reserve(count * 2);
    for (int i = 1; i <= count; ++i) {
        cContent *e = nullptr;
        if (!book.GetContent(i, e) || !e)
            continue;
        if (!e->Title.isEmpty())
            m_fields.append({0, i, SearchHit::Question, e->Title});
        if (!e->Answer.isEmpty())
            m_fields.append({0, i, SearchHit::Answer, e->Answer});
        size += e->Title.size() + e->Answer.size() + 2;
    }
    // Room for the worst case (every character folding to two), so that the
    // text is never copied while it grows; what is not used is given back.
    m_folded.reserve(2 * size + 2);
    for (Field &f : m_fields) {
        f.offset = m_folded.size();
        foldInto(f.text, m_folded, nullptr);
        m_folded.append(Separator);
    }
    m_folded.squeeze();
}

QString BookSearch::fold(QStringView text, QList<int> *origin)
{
    QString out;
    out.reserve(text.size() + 8);
    if (origin) {
        origin->clear();
        origin->reserve(text.size() + 8);
    }
    foldInto(text, out, origin);
    return out;
}

QList<SearchHit> BookSearch::find(const QString &phrase, int limit, bool *more) const
{
    if (more)
        *more = false;
    const QString needle = fold(phrase).trimmed();
    QList<SearchHit> hits;
    if (needle.isEmpty() || limit <= 0)
        return hits;
    const QStringView haystack(m_folded);
    QList<int> origin;
    qsizetype mapped = -1;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = haystack.indexOf(needle, from);
        if (at < 0)
            break;
        const auto it = std::upper_bound(m_fields.cbegin(), m_fields.cend(), at,
                                         [](qsizetype pos, const Field &f) { return pos < f.offset; });
        const qsizetype fieldNo = (it - m_fields.cbegin()) - 1;
        const Field &f = m_fields.at(fieldNo);
        // The positions are worked out only for fields with a match.
        if (fieldNo != mapped) {
            fold(f.text, &origin);
            mapped = fieldNo;
        }
        const qsizetype s = at - f.offset;
        const qsizetype e = s + needle.size();
        const bool wholeStart = s == 0 || origin.at(s) != origin.at(s - 1);
        const bool wholeEnd = e == origin.size() || origin.at(e) != origin.at(e - 1);
        if (!wholeStart || !wholeEnd) {
            from = at + 1;
            continue;
        }
        if (hits.size() >= limit) {
            if (more)
                *more = true;
            break;
        }
        const int start = origin.at(s);
        const int end = e < origin.size() ? origin.at(e) : int(f.text.size());
        hits.append({f.index, f.field, start, end - start});
        from = at + needle.size();
    }
    return hits;
}

QString BookSearch::fieldText(const SearchHit &hit) const
{
    for (const Field &f : m_fields) {
        if (f.index == hit.index && f.field == hit.field)
            return f.text;
    }
    return {};
}

SearchContext BookSearch::context(const QString &text, int start, int length)
{
    const int size = int(text.size());
    start = qBound(0, start, size);
    const int end = qBound(start, start + length, size);
    // Whole words at both ends where there is a blank to cut at.
    int from = qMax(0, start - ContextBefore);
    if (from > 0) {
        for (int i = from; i < start; ++i) {
            if (isBlank(text.at(i).unicode())) {
                from = i + 1;
                break;
            }
        }
    }
    int to = qMin(size, end + ContextAfter);
    if (to < size) {
        for (int i = to; i > end; --i) {
            if (isBlank(text.at(i).unicode())) {
                to = i;
                break;
            }
        }
    }
    QString before = oneLine(QStringView(text).mid(from, start - from));
    QString after = oneLine(QStringView(text).mid(end, to - end));
    while (!before.isEmpty() && before.front() == u' ')
        before.remove(0, 1);
    while (!after.isEmpty() && after.back() == u' ')
        after.chop(1);
    if (from > 0)
        before.prepend(QStringLiteral("… "));
    if (to < size)
        after.append(QStringLiteral(" …"));
    const QString hit = oneLine(QStringView(text).mid(start, end - start));
    return {before + hit + after, int(before.size()), int(hit.size())};
}
