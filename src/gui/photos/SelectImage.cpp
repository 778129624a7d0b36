/*
 * Runs the photo import: an open-file dialog with an image filter, then the crop window
 * frmGetImage, which stores the picture. The function reports whether a picture was stored and
 * remembers the chosen file's folder; an exception from either step ends in message 109.
 */
#include "SelectImage.h"

#include "core/base/Dos.h"
#include "core/base/Globals.h"
#include "core/base/StrRes.h"
#include "frmGetImage.h"
#include "gui/base/GuiUtilities.h"
#include "gui/base/MessageBox.h"
#include "gui/base/WindowPlacement.h"

#include <QDir>
#include <QFileInfo>

#include <exception>

QString ImageFileFilter()
{
    // The entries of "Alle Bilder (jpg gif bmp png)|*.jpg; *.gif; *.bmp; *.png|
    // JPG (*.jpg)|*.jpg|...". Cameras name their files in capitals (IMG_0001.JPG)
    // and the dialog compares case-sensitively here, so each pattern comes
    // in both spellings.
    const QList<QPair<QString, QStringList>> entries = {
        {QStringLiteral("Alle Bilder (jpg gif bmp png)"), {QStringLiteral("jpg"), QStringLiteral("gif"), QStringLiteral("bmp"), QStringLiteral("png")}},
        {QStringLiteral("JPG"), {QStringLiteral("jpg")}},
        {QStringLiteral("GIF"), {QStringLiteral("gif")}},
        {QStringLiteral("BMP"), {QStringLiteral("bmp")}},
        {QStringLiteral("PNG"), {QStringLiteral("png")}},
    };
    QStringList filters;
    for (const auto &entry : entries) {
        QStringList patterns;
        for (const QString &ext : entry.second)
            patterns << QStringLiteral("*.") + ext;
        for (const QString &ext : entry.second)
            patterns << QStringLiteral("*.") + ext.toUpper();
        // Example: the JPG entry becomes "JPG (*.jpg *.JPG)"; the entries are then joined with
        // ";;".
        filters << entry.first + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

bool SelectImage(int ImageType, QString &sImageFile, QWidget *owner)
{
    bool stored = false;
    try {
        const QString file = Dialogs::GetOpenFileName(owner, QStringLiteral("Foto hinzufügen"), Global::LastImagePath, ImageFileFilter());
        // Cancelling the file dialog leaves sImageFile and LastImagePath unchanged.
        if (file.isEmpty())
            return false;

        SetHourglass(true);
        {
            frmGetImage window(owner);
            PlaceWindow(&window, QStringLiteral("WindowPosImage"), owner);
            // Init shows its own message when the file cannot be loaded; stored then stays false,
            // but the folder is still remembered below.
            if (window.Init(Global::BookPath, ImageType, file)) {
                SetHourglass(false);
                window.exec();
                if (window.Result() == 1) {
                    // Only OK fills sImageFile; Abbrechen or the close box leaves it as it was.
                    sImageFile = window.ImageFile();
                    stored = true;
                }
                // The place is kept after either answer, so the window reopens where the user left
                // it.
                KeepWindowPlace(&window, QStringLiteral("WindowPosImage"));
            }
        }
        QString folder, fileName, baseName, extension;
        Dos::SplitPath(QDir::fromNativeSeparators(QFileInfo(file).absoluteFilePath()), folder, fileName, baseName, extension);
        // Stored with a trailing separator for the next file dialog, whether or not a picture was
        // stored.
        Global::LastImagePath = Dos::AddBackslash(folder);
        SetHourglass(false);
    } catch (const std::exception &e) {
        // Running out of memory on a huge picture lands here.
        SetHourglass(false);
        // The exception's text becomes the message's detail; the hourglass is already off when the
        // box appears.
        ShowMessage(MessageWithDetail(109, QString::fromLocal8Bit(e.what())), {MessageIcon::Critical}, QString(), owner);
        return false;
    }
    return stored;
}
