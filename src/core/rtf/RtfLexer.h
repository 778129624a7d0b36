#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace Rtf {

// One piece of RTF syntax. Text and Binary point into the lexer's input.
struct Token {
    enum Type { End, GroupStart, GroupEnd, ControlWord, ControlSymbol, HexByte, Text, Binary };
    Token(Type t = End) : type(t) {}

    Type type = End;
    QByteArrayView word;  // ControlWord: the letters; Text, Binary: the bytes
    bool hasParameter = false;
    int parameter = 0;
    unsigned char symbol = 0; // ControlSymbol: the character; HexByte: the byte
};

// Splits RTF into tokens. It never reads past its input and always advances,
// whatever the bytes are; \binN is resolved here because its bytes must not
// be tokenised.
class Lexer {
public:
    explicit Lexer(QByteArrayView data);

    Token next();
    // \binN asked for more bytes than the input holds.
    bool binaryTruncated() const { return m_binaryTruncated; }
    qsizetype position() const { return m_pos; }

private:
    Token controlWord();
    Token text();

    QByteArrayView m_data;
    qsizetype m_pos = 0;
    bool m_binaryTruncated = false;
};

}
