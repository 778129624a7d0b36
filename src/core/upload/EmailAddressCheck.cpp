#include "EmailAddressCheck.h"

#include <QUrl>

namespace {

bool isAsciiLetterOrDigit(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

bool isAtomChar(char16_t c)
{
    static constexpr char16_t specials[] = u"!#$%&'*+/=?^_`{|}~-";
    if (isAsciiLetterOrDigit(c))
        return true;
    for (const char16_t s : specials)
        if (s != 0 && s == c)
            return true;
    return false;
}

}

bool EmailAddressCheck::isValid(const QString &address)
{
    // Checked before anything else so that an absurdly long input costs nothing.
    // The limit is in characters of the typed form; a domain in another script
    // gets longer in its ASCII form and is measured again below.
    if (address.isEmpty() || address.size() > MaxAddressLength)
        return false;
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    if (at <= 0 || at != address.lastIndexOf(QLatin1Char('@')) || at == address.size() - 1)
        return false;
    const QStringView local = QStringView(address).left(at);
    const QString domain = address.mid(at + 1);
    if (!isValidLocalPart(local))
        return false;
    for (const QChar c : domain) {
        // Blanks and control characters never belong to a domain; the IDN
        // conversion would otherwise quietly drop or map some of them.
        if (c.unicode() < 0x21 || c.unicode() == 0x7F || c.isSpace() || c.category() == QChar::Other_Format
            || c.category() == QChar::Other_Control)
            return false;
    }
    const QByteArray ace = QUrl::toAce(domain);
    if (ace.isEmpty() || !isValidDomain(ace))
        return false;
    return local.size() + 1 + ace.size() <= MaxAddressLength;
}

bool EmailAddressCheck::isValidLocalPart(QStringView local)
{
    if (local.isEmpty() || local.size() > MaxLocalLength)
        return false;
    if (local.startsWith(QLatin1Char('.')) || local.endsWith(QLatin1Char('.')))
        return false;
    char16_t previous = 0;
    for (const QChar c : local) {
        const char16_t u = c.unicode();
        if (u == u'.' && previous == u'.')
            return false;
        if (u != u'.' && !isAtomChar(u))
            return false;
        previous = u;
    }
    return true;
}

bool EmailAddressCheck::isValidDomain(const QByteArray &aceDomain)
{
    if (aceDomain.size() > MaxDomainLength)
        return false;
    const QList<QByteArray> labels = aceDomain.split('.');
    if (labels.size() < 2)
        return false;
    for (const QByteArray &label : labels) {
        if (label.isEmpty() || label.size() > MaxLabelLength)
            return false;
        if (label.startsWith('-') || label.endsWith('-'))
            return false;
        for (const char c : label)
            if (c != '-' && !isAsciiLetterOrDigit(char16_t(uchar(c))))
                return false;
    }
    const QByteArray &last = labels.last();
    bool allDigits = true;
    for (const char c : last)
        allDigits = allDigits && c >= '0' && c <= '9';
    return !allDigits;
}
