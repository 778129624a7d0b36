/*
 * Turns RTF character sets and code pages into Unicode text. codePageForCharset maps an \fcharset
 * number to a code page, and decoderName maps a code page to a QStringDecoder codec name.
 * CodePageDecoder creates one decoder per code page on first use and keeps it in m_decoders, so
 * each decoder's state lasts as long as the CodePageDecoder. The symbol code page bypasses the
 * codecs and is mapped byte by byte.
 */
#include "RtfCodePage.h"

namespace Rtf {

namespace {

// Gives the codec name for a code page, or an empty name, which sends decoderFor to its fallback.
// Windows code pages 1250 to 1258 and 874 become "windows-N", and 437 to 869 get the prefix "IBM",
// so 850 gives "IBM850".
QByteArray decoderName(int codePage)
{
    switch (codePage) {
    case 10000:
        return "macintosh";
    case 65001:
        return "UTF-8";
    case 932:
        return "Shift_JIS";
    case 936:
        return "GBK";
    case 950:
        return "Big5";
    case 949:
        return "windows-949";
    case 1361:
        return "johab";
    default:
        break;
    }
    if ((codePage >= 1250 && codePage <= 1258) || codePage == 874)
        return "windows-" + QByteArray::number(codePage);
    if (codePage >= 437 && codePage <= 869)
        return "IBM" + QByteArray::number(codePage);
    return {};
}

// The bullets Word writes with symbol fonts in list labels; other symbol
// glyphs have no fixed Unicode meaning and fall back to code page 1252.
QChar symbolGlyph(unsigned char byte, const QString &fontName)
{
    // The font name is matched case-insensitively by prefix, so any font whose name begins with
    // Wingdings uses this table.
    if (fontName.startsWith(QLatin1String("Wingdings"), Qt::CaseInsensitive)) {
        switch (byte) {
        case 0xA7: return QChar(0x25AA);
        case 0x6C: return QChar(0x25CF);
        case 0x6E: return QChar(0x25A0);
        case 0x71: return QChar(0x2751);
        case 0x76: return QChar(0x2756);
        case 0xD8: return QChar(0x27A2);
        case 0xFC: return QChar(0x2713);
        default: return {};
        }
    }
    return byte == 0xB7 ? QChar(0x2022) : QChar();
}

}

int codePageForCharset(int charset, int documentCodePage)
{
    switch (charset) {
    case 0: // ANSI is Western, whatever the document's code page
        return 1252;
    case 1:
        return documentCodePage;
    case 2:
        return SymbolCodePage;
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    default: return documentCodePage;
    }
}

CodePageDecoder::CodePageDecoder() = default;
CodePageDecoder::~CodePageDecoder() = default;

QStringDecoder *CodePageDecoder::decoderFor(int codePage)
{
    auto it = m_decoders.find(codePage);
    if (it != m_decoders.end())
        return it->get();
    const QByteArray name = decoderName(codePage);
    // An empty name, or one the installed codecs don't know, falls back to windows-1252, and if
    // even that is missing, to Latin-1. The result is cached under the code page that was asked
    // for, so the fallback is chosen once per code page.
    auto decoder = std::make_shared<QStringDecoder>(name.isEmpty() ? "windows-1252" : name.constData());
    if (!decoder->isValid())
        decoder = std::make_shared<QStringDecoder>("windows-1252");
    if (!decoder->isValid()) // no ICU: Latin-1 still keeps every byte readable
        decoder = std::make_shared<QStringDecoder>(QStringConverter::Latin1);
    m_decoders.insert(codePage, decoder);
    return decoder.get();
}

QString CodePageDecoder::decode(int codePage, QByteArrayView bytes, const QString &fontName)
{
    if (codePage == SymbolCodePage) {
        QString out;
        out.reserve(bytes.size());
        for (char c : bytes) {
            const auto byte = static_cast<unsigned char>(c);
            const QChar mapped = symbolGlyph(byte, fontName);
            // Bytes without a symbol mapping are decoded one at a time as code page 1252, through
            // the cached decoder for that code page.
            out += mapped.isNull() ? decode(1252, QByteArrayView(&c, 1)) : QString(mapped);
        }
        return out;
    }
    QStringDecoder *decoder = decoderFor(codePage);
    return decoder->decode(bytes);
}

}
