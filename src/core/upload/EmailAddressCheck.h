#pragma once

#include <QString>

// The syntax check of the feedback e-mail address, before the book is sent.
//
// The rule is the one browsers apply to <input type="email">, tightened by
// the length limits and dot rules of the mail standards:
// - exactly one "@"; nothing but the address (no blanks, no control
//   characters, no display name, no quoted local part, no "[ip]" domain);
// - local part: 1 to 64 characters of A-Z a-z 0-9 and ! # $ % & ' * + / = ? ^ _ ` { | } ~ - .
//   with no dot at its start or end and no two dots in a row;
// - domain: an international domain name is allowed and checked in its
//   ASCII (punycode) form: at least two labels, each 1 to 63 characters of
//   letters, digits and "-", not starting or ending with "-", at most 253
//   characters in all; the last label is not all digits (no bare IP address);
// - the whole address, with the domain in ASCII form, at most 254 characters.
// A doubtful address is not refused for good: the upload asks the user, who
// may confirm it.
class EmailAddressCheck
{
public:
    static bool isValid(const QString &address);

    static constexpr int MaxAddressLength = 254;
    static constexpr int MaxLocalLength = 64;
    static constexpr int MaxDomainLength = 253;
    static constexpr int MaxLabelLength = 63;

private:
    static bool isValidLocalPart(QStringView local);
    static bool isValidDomain(const QByteArray &aceDomain);
};
