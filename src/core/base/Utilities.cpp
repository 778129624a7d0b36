/*
 * Stateless helpers: addresses are opened only after IsOpenableAddress's scheme check, tokens are
 * found by one-based position, and number parsing and rounding turn bad input into 0 or a clamped
 * int instead of failing.
 */
#include "Utilities.h"

#include <QDesktopServices>
#include <QUrl>
#include <QUuid>

#include <cmath>
#include <limits>

bool IsOpenableAddress(const QString &address)
{
    const QString a = address.trimmed();
    return a.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || a.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)
        || a.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive);
}

void OpenUrl(const QString &address)
{
    QString a = address.trimmed();
    if (!a.contains(QLatin1String("://")))
        a.prepend(QLatin1String("http://"));
    if (!IsOpenableAddress(a))
        return;
    QDesktopServices::openUrl(QUrl(a, QUrl::TolerantMode));
}

void OpenMailTo(const QString &address)
{
    if (address.isEmpty())
        return;
    QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + address, QUrl::TolerantMode));
}

QString NewGuidString()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
}

QString NextToken(int &position, const QString &text, const QString &separator)
{
    // position is one-based and 0 marks the end. Example: text "a,b", separator ",", position 1
    // returns "a" and sets position 3; the next call returns "b" and sets 0.
    if (position <= 0 || text.isEmpty()) {
        position = 0;
        return QString();
    }
    const qsizetype from = position - 1;
    const qsizetype at = separator.isEmpty() ? -1 : text.indexOf(separator, from);
    if (at < 0) {
        position = 0;
        return text.mid(from);
    }
    position = int(at + separator.size() + 1);
    return text.mid(from, at - from);
}

QString CutAtNull(const QString &text)
{
    const qsizetype at = text.indexOf(QChar(0));
    return at < 0 ? text : text.left(at);
}

QString TrimLineFeeds(const QString &text)
{
    QString s = text;
    qsizetype before = -1;
    // Repeats until a pass removes nothing, since dropping a line feed can expose more blanks: "
    // \n x \n " takes two passes to become "x".
    while (!s.isEmpty() && s.size() != before) {
        before = s.size();
        while (s.startsWith(QLatin1Char(' ')))
            s.remove(0, 1);
        while (s.endsWith(QLatin1Char(' ')))
            s.chop(1);
        if (s.startsWith(QLatin1Char('\n')))
            s.remove(0, 1);
        if (s.endsWith(QLatin1Char('\n')))
            s.chop(1);
    }
    return s;
}

int PercentOf(double total, double part)
{
    if (total == 0 || !std::isfinite(total) || !std::isfinite(part))
        return 0;
    // Truncated, not rounded: 2 of 3 is 66.67 and gives 66; anything under 1%, negatives included,
    // reads 0 and anything over 100% reads 100.
    const double p = std::trunc(part / total * 100.0);
    if (!std::isfinite(p))
        return 0;
    if (p > 100)
        return 100;
    if (p < 1)
        return 0;
    return int(p);
}

double NumericValue(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        ++i;
    const qsizetype start = i;
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        ++i;
    qsizetype digits = 0;
    while (i < n && text.at(i).isDigit() && text.at(i).unicode() < 128) {
        ++i;
        ++digits;
    }
    if (i < n && text.at(i) == QLatin1Char('.')) {
        ++i;
        while (i < n && text.at(i).unicode() < 128 && text.at(i).isDigit()) {
            ++i;
            ++digits;
        }
    }
    // A lone sign or "." has no digits and gives 0; exponents are never read, so "1e3" gives 1.
    if (digits == 0)
        return 0;
    bool ok = false;
    const double v = text.mid(start, i - start).toDouble(&ok);
    return ok ? v : 0;
}

int WholeNumber(double value, bool *ok)
{
    const double r = std::nearbyint(value); // the default rounding mode rounds halves to even
    const bool fits = std::isfinite(r) && r >= double(std::numeric_limits<int>::min())
        && r <= double(std::numeric_limits<int>::max());
    if (ok)
        *ok = fits;
    // Out-of-range values clamp to the nearer end; NaN is not below zero, so it yields the int
    // maximum.
    if (!fits)
        return r < 0 ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    return int(r);
}

int ReadNumber(const QString &text)
{
    return WholeNumber(NumericValue(text));
}
