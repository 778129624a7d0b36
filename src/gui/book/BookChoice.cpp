/*
 * Runs the new-book and choose-book dialogs modally, centred over owner, and turns each dialog's
 * outcome into a book folder for the caller. CreateBook creates the folder from the chosen type
 * and first name only after OK. SelectBook takes the folder straight from the dialog, whether it
 * was picked from the list or restored from a backup.
 */
#include "BookChoice.h"

#include "core/base/Globals.h"
#include "core/base/StrRes.h"
#include "core/book/BookCreation.h"
#include "frmBookNew.h"
#include "frmBookSelect.h"
#include "gui/base/GuiUtilities.h"
#include "gui/base/MessageBox.h"
#include "gui/base/WindowPlacement.h"

bool CreateBook(QString &folder, QWidget *owner)
{
    frmBookNew dialog(owner);
    dialog.adjustSize();
    CenterWindow(&dialog, owner);
    SetHourglass(false);
    dialog.exec();
    // Result 1 means OK; Abbrechen (2) or the close box (0) create nothing.
    if (dialog.Result() != 1)
        return false;
    QString path, error;
    if (!BookCreation::CreateBookFolder(Global::BooksPath, Global::TemplatePath, dialog.Style(), dialog.Vorname(), path, error)) {
        // The message is shown only when CreateBookFolder filled path, with that path put into the
        // text; otherwise the failure returns false silently.
        if (!path.isEmpty())
            ShowMessage(FillPlaceholders(GetMessageText(102), path), {MessageIcon::Critical}, QString(), owner);
        return false;
    }
    folder = path;
    return true;
}

bool SelectBook(QString &folder, QWidget *owner, const OpenBackupFunction &openBackup, bool *restored)
{
    frmBookSelect dialog(owner, openBackup);
    CenterWindow(&dialog, owner);
    SetHourglass(false);
    dialog.exec();
    if (dialog.Book().isEmpty())
        return false;
    folder = dialog.Book();
    if (restored)
        *restored = dialog.Restored();
    return true;
}
