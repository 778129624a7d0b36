#pragma once

#include <QString>

#include <functional>

class QWidget;

// Every message box and file dialog of the program goes through here, so
// that tests can answer them (setResponder) instead of a person.

// What a message box shows and what the user answered. Callers use these
// names; the numbers are the message-box convention the catalogue was
// written for, which the seam below hands to tests (Request::style,
// Answer::code) and nothing else sees.
enum class MessageIcon { None = 0, Critical = 16, Question = 32, Exclamation = 48, Information = 64 };
enum class MessageButtons { Ok = 0, OkCancel = 1, YesNo = 4 };
enum class MessageAnswer { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

struct MessageStyle {
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    bool secondIsDefault = false; // No or Cancel is the default button

    // The style flags: icon + buttons + 256 for the second button as default.
    int flags() const { return int(icon) | int(buttons) | (secondIsDefault ? 256 : 0); }
};

// Shows text modally over owner (the main window when none is given) and
// returns the button pressed; Esc answers Cancel, No or OK.
MessageAnswer ShowMessage(const QString &text, MessageStyle style, const QString &title = QString(),
                          QWidget *owner = nullptr);

namespace Dialogs {

struct Request {
    enum Kind { Message, OpenFile, Folder, SaveFile };
    Kind kind = Message;
    QString text;   // message text, or the dialog's title
    int style = 0;  // message style flags
    QString title;  // message title as shown
    QString folder; // start folder of a file or folder dialog; the suggested file of a save dialog
    QString filter; // file dialog filter
    QWidget *owner = nullptr;
};

struct Answer {
    int code = 0;  // the message's button code
    QString path;  // the chosen file or folder, "" when cancelled
};

using Responder = std::function<Answer(const Request &)>;
// Tests install a responder; an empty one brings the real dialogs back.
void setResponder(Responder responder);

QString GetOpenFileName(QWidget *owner, const QString &title, const QString &folder, const QString &filter);
QString GetExistingDirectory(QWidget *owner, const QString &title, const QString &folder);
// The file to save to, starting at suggestedPath (folder and name); a name
// typed without an extension gets defaultSuffix. The dialog itself asks
// before an existing file is replaced. "" when cancelled.
QString GetSaveFileName(QWidget *owner, const QString &title, const QString &suggestedPath, const QString &filter,
                        const QString &defaultSuffix);

}

// The default owner of message boxes: none during the start, then the main window.
QWidget *OwnerWindow();
void SetOwnerWindow(QWidget *window);
