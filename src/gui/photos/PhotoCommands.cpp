/*
 * Entry points the main window calls: run the cover editor modally and return its result, or
 * import a question's photo.
 */
#include "PhotoCommands.h"

#include "SelectImage.h"
#include "frmCover.h"
#include "gui/base/WindowPlacement.h"

#include <QString>

namespace PhotoCommands {

int EditCover(QWidget *owner, cBook &book)
{
    frmCover window(owner);
    CenterWindow(&window, owner);
    window.Init(book);
    window.exec();
    return window.Result();
}

bool SelectQuestionImage(QWidget *owner, QString &sImageFile)
{
    return SelectImage(1, sImageFile, owner);
}

}
