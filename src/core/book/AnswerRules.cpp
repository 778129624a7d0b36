#include "AnswerRules.h"

#include <algorithm>

namespace AnswerRules {

namespace {

const QChar LF = u'\n';

// Replaces every run of `longer` copies of ch by `shorter` copies until no
// run of `longer` is left, as the rule is written (one pass is not enough:
// a run of 7 spaces becomes 6, then 5).
QString shortenRuns(QString text, QChar ch, int longer, int shorter)
{
    const QString from(longer, ch);
    const QString to(shorter, ch);
    while (text.contains(from))
        text.replace(from, to);
    return text;
}

}

QString TrimLineFeeds(const QString &text)
{
    QString s = text;
    qsizetype before = -1;
    while (s.size() != before) {
        before = s.size();
        qsizetype b = 0;
        qsizetype e = s.size();
        while (b < e && s.at(b) == u' ')
            ++b;
        while (e > b && s.at(e - 1) == u' ')
            --e;
        s = s.mid(b, e - b);
        if (s.startsWith(LF))
            s.remove(0, 1);
        if (s.endsWith(LF))
            s.chop(1);
    }
    return s;
}

QString CleanAnswer(const QString &text)
{
    if (text.isEmpty())
        return {};
    QString s = text;
    // CR CR LF (a line end converted twice) is one line break.
    while (s.contains(QStringLiteral("\r\n")))
        s.replace(QStringLiteral("\r\n"), QString(LF));
    // A lone CR ends a line in text from older programs; dropped with the
    // other control characters it would join the words on either side.
    s.replace(u'\r', LF);
    // The other control characters go before the trimming and the limits,
    // not after them: removed last they could leave blanks at the ends or a
    // run of blanks longer than the limit behind them.
    s.removeIf([](QChar c) { return c.unicode() < 32 && c != LF && c != u'\t'; });
    s = TrimLineFeeds(s);
    s.replace(u'\t', u' ');
    s = shortenRuns(s, u' ', 6, 5);
    s = shortenRuns(s, LF, 4, 3);
    return s;
}

int CountRunBefore(const QString &text, int pos, QChar ch, int limit)
{
    pos = std::clamp(pos, 0, int(text.size()));
    const int from = std::max(0, pos - limit);
    int n = 0;
    for (int i = pos - 1; i >= from && text.at(i) == ch; --i)
        ++n;
    return n;
}

int CountRunAfter(const QString &text, int pos, QChar ch, int limit)
{
    pos = std::clamp(pos, 0, int(text.size()));
    const int to = std::min(int(text.size()), pos + limit);
    int n = 0;
    for (int i = pos; i < to && text.at(i) == ch; ++i)
        ++n;
    return n;
}

bool SpaceAllowed(const QString &text, int selStart)
{
    return CountRunBefore(text, selStart, u' ') + CountRunAfter(text, selStart, u' ') < MaxSpaces;
}

bool LineBreakAllowed(const QString &text, int selStart)
{
    return CountRunBefore(text, selStart, LF) + CountRunAfter(text, selStart, LF) < MaxLineFeeds;
}

}
