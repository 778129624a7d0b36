/*
 * Encode walks the text once, copying it into character data that can stand between two tags.
 * AppendEncodedUtf8 gives the book file's writer UTF-8 bytes of that result. It first scans with
 * needsEncoding, so a text that Encode would leave as it is goes straight to UTF-8 with no
 * temporary string. Decode passes text through unchanged.
 */
#include "TextCoder.h"

#include <QByteArray>
#include <QStringEncoder>

namespace TextCoder {

QString Encode(const QString &text)
{
    QString out;
    // An eighth more room covers occasional escapes, e.g. 80 characters reserve 90; each "&" grows
    // by four characters.
    out.reserve(text.size() + text.size() / 8);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        // A valid pair is copied as two units and i steps past its low half, so only unpaired
        // halves reach the next test.
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            out.append(c);
            out.append(text.at(++i));
            continue;
        }
        // A low half first, or a high half at the text's end, lands here.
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
        // Control characters the switch did not take are dropped here.
        if (u < 0x20)
            continue;
        out.append(c);
    }
    return out;
}

namespace {

// True when Encode would change the text; most texts pass unchanged.
bool needsEncoding(QStringView text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // This test must match every change Encode makes: below U+0020 anything but tab, line feed
        // and carriage return; above it markup characters, U+FFFE, U+FFFF and any surrogate, so a
        // text with one emoji goes through Encode, which copies the pair unchanged.
        if (u < 0x20 ? (u != u'\t' && u != u'\n' && u != u'\r')
                     : (u == u'&' || u == u'<' || u == u'>' || c.isSurrogate() || u >= 0xFFFE))
            return true;
    }
    return false;
}

// Encode has already replaced lone surrogates, so the encoder never sees one.
void appendUtf8(QByteArray &out, QStringView text)
{
    const qsizetype used = out.size();
    // One UTF-16 unit needs at most three UTF-8 bytes (a pair, two units, needs four), so size
    // times three is always enough; truncate then cuts back to the bytes written.
    out.resize(used + text.size() * 3);
    QStringEncoder encoder(QStringEncoder::Utf8);
    char *end = encoder.appendToBuffer(out.data() + used, text);
    out.truncate(end - out.constData());
}

}

void AppendEncodedUtf8(QByteArray &out, QStringView text)
{
    if (needsEncoding(text)) {
        appendUtf8(out, Encode(text.toString()));
        return;
    }
    appendUtf8(out, text);
}

QString Decode(const QString &text)
{
    // The XML parser has already resolved every reference Encode wrote.
    return text;
}

}
