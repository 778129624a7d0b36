#pragma once

#include <QString>

// The message catalogue: the texts the program shows, by number.
QString GetMessageText(int number); // 100 to 133, German
QString GetErrorText(int number);   // 1 to 6, English

// Replaces every "%1" (then every "%2") with the value as plain text; nothing
// else in the text is interpreted.
QString FillPlaceholders(const QString &text, const QString &first, const QString &second = QString());

// The catalogue text, a line break ("\r\n") and the detail, as failures are shown.
QString MessageWithDetail(int number, const QString &detail);
