#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringDecoder>

#include <memory>

namespace Rtf {

// Code page 42 stands for the symbol fonts (\fcharset2), whose bytes are
// glyph numbers rather than characters.
constexpr int SymbolCodePage = 42;

// The Windows code page that \fcharsetN selects; charset 1 (default) and
// unknown charsets mean the document's own code page.
int codePageForCharset(int charset, int documentCodePage);

// Turns the bytes of \'hh escapes and 8-bit text into characters, one decoder
// per code page for the whole read, so that a double-byte character split
// over two escapes comes out whole.
class CodePageDecoder {
public:
    CodePageDecoder();
    ~CodePageDecoder();

    // fontName only matters for symbol fonts (their bullets are mapped).
    QString decode(int codePage, QByteArrayView bytes, const QString &fontName = QString());

private:
    QStringDecoder *decoderFor(int codePage);
    QHash<int, std::shared_ptr<QStringDecoder>> m_decoders;
};

}
