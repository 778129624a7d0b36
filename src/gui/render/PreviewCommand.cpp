/*
 * Renders the book into a preview window, reports a failed render or warns about a long book, then
 * shows the preview modally at its stored place and zoom and writes both back afterwards.
 * StartZoom turns the stored zoom into a start value, warnAboutLength chooses at most one
 * page-count message, and Run ties the steps together and returns the question chosen in the
 * preflight check.
 */
#include "PreviewCommand.h"

#include "core/base/IniFile.h"
#include "core/base/StrRes.h"
#include "core/base/Utilities.h"
#include "core/book/cBook.h"
#include "frmRender.h"
#include "gui/base/GuiUtilities.h"
#include "gui/base/MessageBox.h"
#include "gui/base/WindowPlacement.h"

namespace PreviewCommand {

namespace {

void warnAboutLength(QWidget *mainWindow, int pageCount)
{
    // At most one message shows: 301 pages or more get the over-limit message, 252 to 300 the
    // warning, 251 or fewer nothing.
    if (pageCount > MaxPages)
        ShowMessage(FillPlaceholders(GetMessageText(112), QString::number(MaxPages)), {MessageIcon::Exclamation}, QString(), mainWindow);
    else if (pageCount >= WarnPages)
        ShowMessage(FillPlaceholders(GetMessageText(111), QString::number(WarnPages), QString::number(MaxPages)),
                    {MessageIcon::Exclamation}, QString(), mainWindow);
}

}

QString StartZoom(const QString &setting)
{
    // The program's number rule: "125.0" is 125, text that is no number 0.
    int zoom = ReadNumber(setting);
    // A stored "10" gives 75 and "250" gives 200; a value in range but not in the zoom list, such
    // as 110, is passed on unchanged.
    if (zoom < 25)
        zoom = 75;
    if (zoom > 200)
        zoom = 200;
    return QString::number(zoom);
}

int Run(QWidget *mainWindow, cBook &book, const Hooks &hooks)
{
    int chosen = 0;
    SetHourglass(true);
    {
        frmRender window(mainWindow);
        window.setStatusLine(hooks.statusLine);
        int pageCount = 0;
        // The hourglass is cleared before either message, so the pointer is normal while the
        // message waits.
        if (!window.Render(book, pageCount, true)) {
            SetHourglass(false);
            ShowMessage(MessageWithDetail(132, window.LastError()), {MessageIcon::Critical}, QString(), mainWindow);
        } else {
            SetHourglass(false);
            if (hooks.statusLine)
                hooks.statusLine(QString());
            warnAboutLength(mainWindow, pageCount);

            // Made native first, so that the frame is known and the stored
            // outer rectangle comes back exactly.
            window.winId();
            PlaceWindow(&window, QStringLiteral("WindowPosPreview"), mainWindow);
            window.setZoom(StartZoom(ReadSetting(QStringLiteral("PreviewZoom"))));

            if (hooks.beforeShow)
                hooks.beforeShow(window);
            window.exec();
            KeepWindowPlace(&window, QStringLiteral("WindowPosPreview"));
            WriteSetting(QStringLiteral("PreviewZoom"), window.Zoom());
            // Non-zero only when a double click in the preflight list closed the window.
            chosen = window.ChosenQuestion();
        }
    }
    // Runs on both paths, after the window has been destroyed at the end of its block.
    if (hooks.statusLine)
        hooks.statusLine(QString());
    SetHourglass(false);
    return chosen;
}

}
