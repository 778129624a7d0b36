/*
 * Routes every message box and file dialog either to a test responder or to the real Qt dialog.
 * The responder and the default owner live in function-local statics shared by all calls;
 * setResponder installs one, and an empty one brings the real dialogs back. ShowMessage turns a
 * MessageStyle into flags and fills in the default title and owner, and runMessageBox maps the
 * flags to the icon, the buttons and MessageAnswer's numeric codes.
 */
#include "MessageBox.h"

#include "core/base/Globals.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace {

Dialogs::Responder &responder()
{
    static Dialogs::Responder r;
    return r;
}

// QPointer becomes null once the window is destroyed, so OwnerWindow() never hands out a destroyed
// window.
QPointer<QWidget> &ownerWindow()
{
    static QPointer<QWidget> w;
    return w;
}

QMessageBox::Icon iconOf(int style)
{
    // Bits 4 to 7 pick the icon; the mask drops the button bits and the 256 flag. Example:
    // Question + YesNo + 256 = 292, and 292 & 0xF0 = 32 gives Question.
    switch (style & 0xF0) {
    case 16: return QMessageBox::Critical;
    case 32: return QMessageBox::Question;
    case 48: return QMessageBox::Warning;
    case 64: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

int runMessageBox(const QString &text, int style, const QString &title, QWidget *owner)
{
    QMessageBox box(owner);
    box.setIcon(iconOf(style));
    box.setWindowTitle(title);
    // Texts carry file names and error details; never read them as markup.
    box.setTextFormat(Qt::PlainText);
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    box.setText(shown);
    QList<QPair<QAbstractButton *, int>> buttons;
    // The low four bits pick the buttons: 292 & 0x0F = 4 gives Yes (6) and No (7); any value other
    // than 1 or 4 shows OK alone.
    switch (style & 0x0F) {
    case 1:
        buttons = {{box.addButton(QMessageBox::Ok), 1}, {box.addButton(QMessageBox::Cancel), 2}};
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    case 4:
        buttons = {{box.addButton(QMessageBox::Yes), 6}, {box.addButton(QMessageBox::No), 7}};
        box.setEscapeButton(QMessageBox::No);
        break;
    default:
        buttons = {{box.addButton(QMessageBox::Ok), 1}};
        box.setEscapeButton(QMessageBox::Ok);
        break;
    }
    // 256 makes the second button the default only when there are two; for 292 that is No, and a
    // lone OK ignores the flag.
    const int defaultIndex = (style & 0x100) && buttons.size() > 1 ? 1 : 0;
    box.setDefaultButton(qobject_cast<QPushButton *>(buttons.at(defaultIndex).first));
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    box.raise();
    box.activateWindow();
    box.exec();
    // Maps the clicked button back to its code; with no clicked button the code of the last one
    // (Cancel or No), else 1 for OK.
    for (const auto &b : buttons)
        if (box.clickedButton() == b.first)
            return b.second;
    return buttons.size() > 1 ? buttons.last().second : 1;
}

}

MessageAnswer ShowMessage(const QString &text, MessageStyle messageStyle, const QString &title, QWidget *owner)
{
    const int style = messageStyle.flags();
    // An empty title becomes Global::AppTitle; without an owner the default owner is used, which
    // is null during the start.
    const QString shownTitle = title.isEmpty() ? Global::AppTitle : title;
    QWidget *shownOwner = owner ? owner : OwnerWindow();
    if (responder()) {
        Dialogs::Request r;
        r.kind = Dialogs::Request::Message;
        r.text = text;
        r.style = style;
        r.title = shownTitle;
        r.owner = shownOwner;
        // Nothing is shown; the responder's code becomes the answer unchanged.
        return MessageAnswer(responder()(r).code);
    }
    // No hourglass over a question the user has to answer.
    const bool busy = QGuiApplication::overrideCursor() != nullptr;
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    const int code = runMessageBox(text, style, shownTitle, shownOwner);
    if (busy)
        QGuiApplication::restoreOverrideCursor();
    return MessageAnswer(code);
}

namespace Dialogs {

void setResponder(Responder r)
{
    responder() = std::move(r);
}

QString GetOpenFileName(QWidget *owner, const QString &title, const QString &folder, const QString &filter)
{
    if (responder()) {
        Request r;
        r.kind = Request::OpenFile;
        r.text = title;
        r.folder = folder;
        r.filter = filter;
        r.owner = owner;
        // The responder's path is returned as given; "" counts as cancelled.
        return responder()(r).path;
    }
    return QFileDialog::getOpenFileName(owner, title, folder, filter);
}

QString GetExistingDirectory(QWidget *owner, const QString &title, const QString &folder)
{
    if (responder()) {
        Request r;
        r.kind = Request::Folder;
        r.text = title;
        r.folder = folder;
        r.owner = owner;
        return responder()(r).path;
    }
    return QFileDialog::getExistingDirectory(owner, title, folder);
}

QString GetSaveFileName(QWidget *owner, const QString &title, const QString &suggestedPath, const QString &filter,
                        const QString &defaultSuffix)
{
    if (responder()) {
        Request r;
        r.kind = Request::SaveFile;
        r.text = title;
        // The suggested file goes in folder; defaultSuffix is not part of the request, so a
        // responder's path is used without it.
        r.folder = suggestedPath;
        r.filter = filter;
        r.owner = owner;
        return responder()(r).path;
    }
    // The dialog object rather than the static call: only it adds the suffix
    // before asking about an existing file, so the question is about the
    // file that is really written.
    QFileDialog dialog(owner, title, suggestedPath, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    // Presets folder and name from suggestedPath; the first selected file is returned, or "" if
    // there is none.
    dialog.selectFile(suggestedPath);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

}

QWidget *OwnerWindow()
{
    return ownerWindow().data();
}

void SetOwnerWindow(QWidget *window)
{
    ownerWindow() = window;
}
