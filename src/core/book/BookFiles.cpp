/*
 * Checks that a name is a single file name, joins it to a book folder and derives a picture's
 * preview file name.
 */
#include "BookFiles.h"

#include "core/base/Dos.h"

bool IsBareFileName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        // Any slash, backslash, colon or character below 32 fails the name, so the joined path
        // stays directly inside the book folder.
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 32)
            return false;
    }
    return true;
}

bool BookFilePath(const QString &bookFolder, const QString &name, QString &path)
{
    if (bookFolder.isEmpty() || !IsBareFileName(name))
        return false;
    path = Dos::AddBackslash(bookFolder) + name;
    return true;
}

QString GetPreviewName(const QString &path)
{
    QString folder, fileName, baseName, extension;
    Dos::SplitPath(path, folder, fileName, baseName, extension);
    if (fileName.isEmpty())
        return {};
    return folder + baseName + QStringLiteral("-preview.jpg");
}
