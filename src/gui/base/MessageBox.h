#pragma once

#include <QString>

#include <functional>

class QWidget;

// Every message box and file dialog of the program goes through here, so
// that tests can answer them (setResponder) instead of a person.

// Message-box style flags as the program passes them: icon 16 critical,
// 32 question, 48 exclamation, 64 information; buttons 0 OK, 1 OK and
// Cancel, 4 Yes and No; 256 makes the second button the default.
// Returns 1 OK, 2 Cancel, 6 Yes, 7 No.
int ShowMessage(const QString &text, int style, const QString &title = QString(), QWidget *owner = nullptr);

namespace Dialogs {

struct Request {
    enum Kind { Message, OpenFile, Folder };
    Kind kind = Message;
    QString text;   // message text, or the dialog's title
    int style = 0;  // message style flags
    QString title;  // message title as shown
    QString folder; // start folder of a file or folder dialog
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

}

// The default owner of message boxes: none during the start, then the main window.
QWidget *OwnerWindow();
void SetOwnerWindow(QWidget *window);
