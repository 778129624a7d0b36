/*
 * Keeps the personal word list as a UTF-8 text file with one word a line. load() reads at most 4
 * MiB and drops blank lines and repeats, and save() trims each word and writes the whole list in
 * one commit.
 */
#include "core/language/PersonalWords.h"

#include "core/base/Globals.h"

#include <QFile>
#include <QSaveFile>
#include <QSet>

namespace PersonalWords {

QString filePath()
{
    return Global::UserPath + QStringLiteral("Wörterbuch.txt");
}

QStringList load(const QString &path)
{
    QFile file(path);
    // A word list is small; a huge file is not one and is not read whole.
    constexpr qint64 maxBytes = 4 * 1024 * 1024;
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxBytes)
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    QStringList words;
    // Repeats are matched exactly after trimming, so "Müller" and "müller" are both kept. Trimming
    // also removes a carriage return left by Windows line ends.
    QSet<QString> seen;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString word = line.trimmed();
        if (word.isEmpty() || seen.contains(word))
            continue;
        seen.insert(word);
        words.append(word);
    }
    return words;
}

bool save(const QStringList &words, QString *error, const QString &path)
{
    QByteArray bytes;
    for (const QString &word : words) {
        const QString clean = word.trimmed();
        if (!clean.isEmpty())
            bytes += clean.toUtf8() + '\n';
    }
    // QSaveFile writes to a temporary file, and only commit() replaces the target. When open or
    // write fails, commit() is never reached and the old list stays as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = path + QStringLiteral(", ") + file.errorString();
        return false;
    }
    return true;
}

}
