/*
 * Splits an RTF byte stream into tokens. next() looks at one byte to pick the token kind and hands
 * off to text() or controlWord(), and each of these moves m_pos past what it consumed. Text,
 * ControlWord and Binary tokens carry views into m_data, not copies, so m_data must outlive them.
 */
#include "RtfLexer.h"

#include <limits>

namespace Rtf {

namespace {

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Longer names exist in no writer's output; they are cut so that a hostile
// run of letters costs nothing.
constexpr qsizetype MaxWordLength = 32;

}

Lexer::Lexer(QByteArrayView data) : m_data(data) {}

Token Lexer::next()
{
    while (m_pos < m_data.size()) {
        const char c = m_data[m_pos];
        switch (c) {
        case '{':
            ++m_pos;
            return {Token::GroupStart};
        case '}':
            ++m_pos;
            return {Token::GroupEnd};
        case '\\':
            return controlWord();
        case '\r':
        case '\n':
            ++m_pos; // line ends in RTF are not text
            continue;
        default:
            return text();
        }
    }
    return {Token::End};
}

Token Lexer::text()
{
    const qsizetype start = m_pos;
    while (m_pos < m_data.size()) {
        const char c = m_data[m_pos];
        // A text run ends at any byte that next() treats specially, so the next call starts a new
        // token there.
        if (c == '{' || c == '}' || c == '\\' || c == '\r' || c == '\n')
            break;
        ++m_pos;
    }
    Token t{Token::Text};
    t.word = m_data.sliced(start, m_pos - start);
    return t;
}

Token Lexer::controlWord()
{
    ++m_pos; // the backslash
    // A backslash as the last byte yields End, which ends the parser's loop.
    if (m_pos >= m_data.size())
        return {Token::End};

    const char first = m_data[m_pos];
    if (!isLetter(first)) {
        ++m_pos;
        if (first == '\'') {
            const int high = m_pos < m_data.size() ? hexValue(m_data[m_pos]) : -1;
            const int low = m_pos + 1 < m_data.size() ? hexValue(m_data[m_pos + 1]) : -1;
            // Both hex digits must be present. On failure m_pos has moved only past the quote, so
            // the bytes that follow are read again as text.
            if (high < 0 || low < 0) {
                Token t{Token::ControlSymbol};
                t.symbol = '\'';
                return t; // a broken escape is dropped by the reader
            }
            m_pos += 2;
            Token t{Token::HexByte};
            t.symbol = static_cast<unsigned char>(high * 16 + low);
            return t;
        }
        // m_pos has already moved past the line end, so next() does not see it again.
        if (first == '\r' || first == '\n') {
            Token t{Token::ControlWord}; // "\<line end>" is an old spelling of \par
            t.word = "par";
            return t;
        }
        Token t{Token::ControlSymbol};
        t.symbol = static_cast<unsigned char>(first);
        return t;
    }

    const qsizetype start = m_pos;
    while (m_pos < m_data.size() && isLetter(m_data[m_pos]))
        ++m_pos;
    Token t{Token::ControlWord};
    // All letters are consumed, but only the first MaxWordLength go into the token, so an
    // over-long word is looked up by its first 32 letters.
    t.word = m_data.sliced(start, std::min(m_pos - start, MaxWordLength));

    bool negative = false;
    // A minus counts only when a digit follows it; in "\li-x" the minus is read as text.
    if (m_pos < m_data.size() && m_data[m_pos] == '-' && m_pos + 1 < m_data.size() && isDigit(m_data[m_pos + 1])) {
        negative = true;
        ++m_pos;
    }
    if (m_pos < m_data.size() && isDigit(m_data[m_pos])) {
        qint64 value = 0;
        while (m_pos < m_data.size() && isDigit(m_data[m_pos])) {
            // Digits stop adding once the value passes INT_MAX, though all of them are still
            // consumed. The clamp then caps the value, so \fs99999999999 gets INT_MAX as its
            // parameter.
            if (value <= std::numeric_limits<int>::max())
                value = value * 10 + (m_data[m_pos] - '0');
            ++m_pos;
        }
        value = std::min<qint64>(value, std::numeric_limits<int>::max());
        t.hasParameter = true;
        t.parameter = static_cast<int>(negative ? -value : value);
    }
    if (m_pos < m_data.size() && m_data[m_pos] == ' ')
        ++m_pos; // the delimiter belongs to the control word

    if (t.word == "bin" && t.hasParameter) {
        // A negative count reads no bytes. A count beyond the end takes what is left and sets the
        // flag that parse() reports as a truncated file.
        const qint64 wanted = std::max(0, t.parameter);
        const qint64 available = m_data.size() - m_pos;
        if (wanted > available)
            m_binaryTruncated = true;
        const qsizetype count = static_cast<qsizetype>(std::min(wanted, available));
        Token bin{Token::Binary};
        bin.word = m_data.sliced(m_pos, count);
        m_pos += count;
        return bin;
    }
    return t;
}

}
