#pragma once

#include <QString>

// The coding of every text the program puts into one of its XML files (the
// book file, the upload info file). Encode yields character data that can
// stand between two tags as it is; Decode reverses it after the XML parser
// has resolved the references.
//
// XML 1.0 cannot carry every character. What happens to those:
// - carriage returns: a line break is "\n" in the program; "\r\n" and a lone
//   "\r" are written as they are and come back as "\n" (XML's own line-end
//   rule), so line breaks survive in the form the editor and renderer use;
// - vertical tab and form feed (word processors' line and page breaks in
//   pasted text) become "\n";
// - other control characters below U+0020, U+FFFE and U+FFFF are dropped;
// - a lone surrogate half becomes U+FFFD.
// Every other text comes back exactly.
namespace TextCoder {

QString Encode(const QString &text);
QString Decode(const QString &text);

// Appends UTF-8 bytes of Encode(text) to out; the book file's writer uses it
// so that large books are not copied through temporary strings.
void AppendEncodedUtf8(QByteArray &out, QStringView text);

}
