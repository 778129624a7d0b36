/*
 * Carries out the book's photo commands: replacing or removing a question's photo, deleting its
 * old stored files, and running the cover editor modally.
 */
#include "PhotoCommands.h"

#include "PhotoStore.h"
#include "SelectImage.h"
#include "frmCover.h"
#include "book/cBook.h"
#include "shell/Globals.h"
#include "shell/WindowPlacement.h"

namespace PhotoCommands {

bool ReplaceQuestionPhoto(QWidget *owner, cBook &book, int index)
{
    cContent *content = nullptr;
    if (!book.GetContent(index, content) || !content)
        return false;
    const QString oldImage = content->Image;
    QString newImage;
    if (!SelectImage(1, newImage, owner))
        return false;
    // Deletes the old files only after a new image was chosen, and never when the same name came
    // back, which would delete the chosen photo.
    if (!oldImage.isEmpty() && oldImage != newImage)
        PhotoStore::DeletePhoto(Global::BookPath, oldImage);
    book.SetImage(index, newImage);
    return true;
}

bool RemoveQuestionPhoto(cBook &book, int index)
{
    cContent *content = nullptr;
    // Without a photo, storage and book stay untouched.
    if (!book.GetContent(index, content) || !content || content->Image.isEmpty())
        return false;
    PhotoStore::DeletePhoto(Global::BookPath, content->Image);
    book.SetImage(index, QString());
    return true;
}

int EditCover(QWidget *owner, cBook &book)
{
    frmCover window(owner);
    CenterWindow(&window, owner);
    window.Init(book);
    window.exec();
    return window.Result();
}

}
