#include "IniFile.h"

#include "Globals.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace {

constexpr int maxValueLength = 511;
constexpr qint64 maxFileSize = 4 * 1024 * 1024;

QStringList readLines(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // read(maxFileSize) would take a buffer of that size for every value read
    QString text = QString::fromUtf8(f.size() > maxFileSize ? f.read(maxFileSize) : f.readAll());
    // fromUtf8 drops one byte order mark; a second one, from an editor that
    // added its own, would hide the first line until a write dropped it.
    while (text.startsWith(QChar(QChar::ByteOrderMark)))
        text.remove(0, 1);
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The section name of a "[name]" line, or a null string for other lines.
QString sectionOf(const QString &line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return QString();
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return QString();
    return t.mid(1, close - 1).trimmed();
}

bool keyMatches(const QString &line, const QString &key, QString *value = nullptr)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    if (line.left(eq).trimmed().compare(key.trimmed(), Qt::CaseInsensitive) != 0)
        return false;
    if (value) {
        QString v = line.mid(eq + 1).trimmed();
        // The profile reader drops one pair of matching quotes around a value.
        if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) && v.back() == v.front())
            v = v.mid(1, v.size() - 2);
        *value = v;
    }
    return true;
}

}

QString ReadIniValue(const QString &file, const QString &section, const QString &key)
{
    bool inSection = false;
    for (const QString &line : readLines(file)) {
        const QString s = sectionOf(line);
        if (!s.isNull()) {
            if (inSection)
                break; // only the first section of that name counts
            inSection = s.compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        QString value;
        if (inSection && keyMatches(line, key, &value))
            return value.left(maxValueLength);
    }
    return QString();
}

bool WriteIniValue(const QString &file, const QString &section, const QString &key, const QString &value)
{
    QStringList lines = readLines(file);
    QString clean = value;
    clean.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString newLine = key + QLatin1Char('=') + clean;

    qsizetype sectionStart = -1; // index of the first matching section header
    qsizetype insertAt = -1;     // after the last key/value line of that section
    bool done = false;
    bool inSection = false;
    for (qsizetype i = 0; i < lines.size() && !done; ++i) {
        const QString s = sectionOf(lines.at(i));
        if (!s.isNull()) {
            if (inSection)
                break; // the first matching section has ended
            inSection = s.compare(section, Qt::CaseInsensitive) == 0;
            if (inSection) {
                sectionStart = i;
                insertAt = i + 1;
            }
            continue;
        }
        if (!inSection)
            continue;
        if (keyMatches(lines.at(i), key)) {
            lines[i] = newLine;
            done = true;
        } else if (!lines.at(i).trimmed().isEmpty()) {
            insertAt = i + 1;
        }
    }
    if (!done) {
        if (sectionStart < 0) {
            lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
            lines.append(newLine);
        } else {
            lines.insert(insertAt, newLine);
        }
    }

    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
    return out.commit();
}

QString ReadSetting(const QString &key)
{
    return ReadIniValue(Global::SettingsFile(), QStringLiteral("Main"), key);
}

void WriteSetting(const QString &key, const QString &value)
{
    WriteIniValue(Global::SettingsFile(), QStringLiteral("Main"), key, value);
}
