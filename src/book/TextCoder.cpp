/*
 * Prepares text for XML character content. Encode escapes &, < and >, keeps tabs and line breaks
 * and turns vertical tab and form feed into newlines. It drops other control characters and U+FFFE
 * and U+FFFF, and replaces lone surrogates with U+FFFD. Decode returns its input unchanged.
 */
#include "TextCoder.h"

namespace TextCoder {

QString Encode(const QString &text)
{
    QString out;
    // An eighth more room is reserved for the longer entity forms.
    out.reserve(text.size() + text.size() / 8);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        // A complete surrogate pair is copied as a whole, so only a lone half reaches the
        // replacement below.
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            out.append(c);
            out.append(text.at(++i));
            continue;
        }
        if (c.isSurrogate()) {
            out.append(QChar(QChar::ReplacementCharacter));
            continue;
        }
        switch (u) {
        case u'&': out.append(QLatin1String("&amp;")); continue;
        case u'<': out.append(QLatin1String("&lt;")); continue;
        case u'>': out.append(QLatin1String("&gt;")); continue;
        case u'\t': case u'\n': case u'\r': out.append(c); continue;
        case 0x0B: case 0x0C: out.append(QLatin1Char('\n')); continue;
        case 0xFFFE: case 0xFFFF: continue;
        default: break;
        }
        if (u < 0x20)
            continue;
        out.append(c);
    }
    return out;
}

QString Decode(const QString &text)
{
    // The XML parser has already resolved every reference Encode wrote.
    return text;
}

}
