/*
 * Extracts a link address from a HYPERLINK field instruction in two passes. First the text after
 * the keyword is split into arguments, then the switches and their arguments are set apart from
 * the address.
 */
#include "RtfFields.h"

#include <QStringList>

namespace Rtf {

QString HyperlinkAddress(const QString &instruction)
{
    // HYPERLINK "address" [\l "anchor"] [\o "tip"]: arguments in quotes or bare,
    // a backslash in quotes escapes the next character.
    QStringList arguments;
    QString current;
    bool inQuotes = false;
    bool has = false;
    // mid(9) drops the nine letters of HYPERLINK. A quoted empty argument "" still counts, because
    // has is set at the opening quote.
    const QString rest = instruction.trimmed().mid(9);
    for (qsizetype i = 0; i < rest.size(); ++i) {
        const QChar c = rest[i];
        if (inQuotes) {
            if (c == QLatin1Char('\\') && i + 1 < rest.size()) {
                current += rest[++i];
            } else if (c == QLatin1Char('"')) {
                inQuotes = false;
            } else {
                current += c;
            }
        } else if (c == QLatin1Char('"')) {
            inQuotes = true;
            has = true;
        } else if (c.isSpace()) {
            if (has)
                arguments.append(current);
            current.clear();
            has = false;
        } else {
            current += c;
            has = true;
        }
    }
    if (has)
        arguments.append(current);

    QString address;
    QString anchor;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (a.startsWith(QLatin1Char('\\')) && a.size() == 2) {
            if (a.at(1).toLower() == QLatin1Char('l') && i + 1 < arguments.size())
                anchor = arguments[i + 1];
            // Every two-character switch except \m and \n swallows the next argument. So HYPERLINK
            // \o "tip" "a.htm" skips the tip and gives a.htm, and adding \l "top" gives a.htm#top.
            if (a.at(1).toLower() != QLatin1Char('m') && a.at(1).toLower() != QLatin1Char('n'))
                ++i; // switches with an argument
        } else if (address.isEmpty()) {
            address = a;
        }
    }
    if (!anchor.isEmpty())
        address += QLatin1Char('#') + anchor;
    return address.trimmed();
}

}
