#pragma once

#include <QString>

// settings.ini is a Windows profile file: "[Section]" lines and "key=value"
// lines. Section and key names compare without regard to case, the first
// match wins, every other line is kept as it is. QSettings is not used: it
// would read "120,80,1020,730" as a list and escape values on writing.
// The file is UTF-8 and replaced atomically on every write.

QString ReadIniValue(const QString &file, const QString &section, const QString &key);
bool WriteIniValue(const QString &file, const QString &section, const QString &key, const QString &value);

// The program's settings: settings.ini in the user folder, section "Main".
QString ReadSetting(const QString &key);
void WriteSetting(const QString &key, const QString &value);
