/*
 * Registers "import-photo": checks that the book folder exists, reads the picture with PhotoLoader
 * and writes it with PhotoStore as image type 1, or 2 with --cover. Loader and store each keep
 * their own LastError, printed under a message text filled with the failing file's name. A failure
 * of the photo itself ends with exit 1, while a failed preview is only reported.
 */
#include "ToolCommand.h"

#include "core/base/Dos.h"
#include "core/base/StrRes.h"
#include "core/photos/PhotoLoader.h"
#include "core/photos/PhotoStore.h"

#include <QDir>
#include <QFileInfo>

// Stores a picture into a book folder exactly as the photo import does
// without a crop: the numbered photo and its preview.
static ToolRegistration reg{ToolCommand{
    QStringLiteral("import-photo"),
    QStringLiteral("import-photo BOOKFOLDER PICTURE [--cover]"),
    [](const QStringList &args, QTextStream &out, QTextStream &err) {
        QStringList rest = args;
        const bool cover = rest.removeAll(QStringLiteral("--cover")) > 0;
        if (rest.size() != 2) {
            err << "usage: kvendo-tool import-photo BOOKFOLDER PICTURE [--cover]\n";
            return 1;
        }
        // The folder gets a trailing separator from AddBackslash, the form passed to FolderExists
        // and Store; relative arguments are resolved against the current folder.
        const QString folder = Dos::AddBackslash(QDir(rest.at(0)).absolutePath());
        const QString picture = QFileInfo(rest.at(1)).absoluteFilePath();
        if (!Dos::FolderExists(folder)) {
            err << folder << ", Ordner nicht gefunden\n";
            return 1;
        }
        PhotoLoader loader;
        Photo photo;
        if (!loader.Load(picture, photo)) {
            err << FillPlaceholders(GetMessageText(106), picture) << '\n' << loader.LastError() << '\n';
            return 1;
        }
        const int imageType = cover ? 2 : 1;
        // makeOpaque is applied to question photos only, never to the cover.
        if (imageType == 1)
            photo.makeOpaque();
        PhotoStore store;
        // On failure failedFile names the file that could not be written, which need not be the
        // picture's own name.
        if (!store.Store(photo, folder, imageType)) {
            err << FillPlaceholders(GetMessageText(107), store.failedFile()) << '\n' << store.LastError() << '\n';
            return 1;
        }
        // Store can succeed while its preview failed; previewError is then non-empty and goes to
        // standard error, yet the command still prints the stored name and exits 0.
        if (!store.previewError().isEmpty())
            err << FillPlaceholders(GetMessageText(107), store.previewFile()) << '\n' << store.previewError() << '\n';
        out << "stored: " << store.ImageFile() << '\n';
        return 0;
    },
    QStringLiteral("Stores a picture in a book as a photo."),
    QStringLiteral("Stores the picture file PICTURE (JPG, GIF, BMP or PNG) in the book in\n"
        "BOOKFOLDER as the photo import does without a crop: the numbered photo and\n"
        "its preview. Prints \"stored: \" and the stored photo's file name.\n"
        "\n"
        "--cover\n"
        "    Stores the picture as the cover photo instead of a question's photo.\n"
        "\n"
        "Exit code 0 when the photo was stored, 1 when the folder is missing, the\n"
        "picture cannot be read or the photo cannot be written, with the reason on\n"
        "standard error. A preview that could not be written is reported on standard\n"
        "error but does not fail the command.")}};
