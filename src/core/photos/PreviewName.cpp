/*
 * Builds a picture's preview name in its own folder: its base name plus "-preview.jpg", or empty
 * when the path names no file.
 */
#include "PreviewName.h"

#include "core/base/Dos.h"

QString GetPreviewName(const QString &path)
{
    QString folder, fileName, baseName, extension;
    Dos::SplitPath(path, folder, fileName, baseName, extension);
    if (fileName.isEmpty())
        return {};
    return folder + baseName + QStringLiteral("-preview.jpg");
}
