/*
 * Runs the order command as a chain of gates: confirmations about the cover and inactive content,
 * a hidden render, a page limit, a check before printing, then the modal order dialog. Each
 * refusal or failure returns 0 early. The rendered book is held in a unique_ptr that the dialog
 * only borrows, so it is destroyed when OrderBook returns.
 */
#include "OrderCommand.h"

#include "core/base/StrRes.h"
#include "core/book/BookFiles.h"
#include "core/book/cBook.h"
#include "frmPrint.h"
#include "gui/base/GuiUtilities.h"
#include "gui/base/MessageBox.h"
#include "gui/base/WindowPlacement.h"

namespace {

// Puts the common follow-up text under the given question; only a Yes answer lets the command go
// on.
bool askGoOn(QWidget *owner, const QString &first)
{
    return ShowMessage(first + QStringLiteral("\r\n") + GetMessageText(118), {MessageIcon::Question, MessageButtons::YesNo}, QString(), owner) == MessageAnswer::Yes;
}

}

int OrderBook(QWidget *mainWindow, cBook &book, const RenderForOrder &render)
{
    // Asked when the cover image is not a bare file name or the cover has no name; a No ends the
    // command.
    if ((!IsBareFileName(book.CoverImage()) || book.CoverName().isEmpty()) && !askGoOn(mainWindow, GetMessageText(117)))
        return 0;
    const int count = book.ContentCount();
    const int active = book.ActiveContentCount();
    // For example, 10 contents with 7 active fill the placeholders with 3 and 10.
    if (active < count
        && !askGoOn(mainWindow, FillPlaceholders(GetMessageText(119), QString::number(count - active),
                                                 QString::number(count))))
        return 0;

    SetHourglass(true);
    QString error;
    // A missing renderer counts as a failed render, so the error message then has an empty detail.
    std::unique_ptr<BookPdfExport> document = render ? render(book, error) : nullptr;
    SetHourglass(false);
    if (!document) {
        ShowMessage(MessageWithDetail(132, error), {MessageIcon::Critical}, QString(), mainWindow);
        return 0;
    }
    if (document->pageCount() > MaxOrderPages) {
        ShowMessage(FillPlaceholders(GetMessageText(112), QString::number(MaxOrderPages)), {MessageIcon::Exclamation}, QString(), mainWindow);
        return 0;
    }
    SetHourglass(true);
    const QList<Preflight::Finding> findings = Preflight::check(book, document->pageCount());
    SetHourglass(false);
    frmPrint dialog(mainWindow);
    dialog.setFindings(findings);
    dialog.adjustSize();
    CenterWindow(&dialog, mainWindow);
    dialog.Init(&book, document.get());
    dialog.exec();
    return dialog.ChosenQuestion();
}
