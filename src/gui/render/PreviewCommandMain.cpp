#include "PreviewCommand.h"

#include "core/book/cBook.h"
#include "gui/controls/ctlButtonBar.h"
#include "gui/shell/frmMain.h"

// Kept apart from the rest of the command so that programs without the main
// window (the tests) do not need it linked.
namespace PreviewCommand {

void ShowPreview(frmMain &main)
{
    cBook *book = main.CurrentBook();
    if (!book || !main.BookIsOpen())
        return;
    // A failed save has shown its message; the preview still shows the
    // answer, which is in the book in memory.
    main.SaveAnswer(false);
    book->SetSingleBookmark(main.CurrentIndex());
    Hooks hooks;
    hooks.statusLine = [&main](const QString &text) {
        if (text.isEmpty())
            main.UpdateStatus();
        else if (main.ButtonBar())
            main.ButtonBar()->StatusBar(text);
    };
    const int chosen = Run(&main, *book, hooks);
    if (chosen > 0)
        main.ShowQuestion(chosen);
}

}
