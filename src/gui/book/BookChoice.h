#pragma once

#include <QString>

#include <functional>

class QWidget;

// The new-book and choose-book dialogs with what follows them. Both return
// true with folder set (ending in "/") when the user created or chose a book.
// owner nullptr: centred over the desktop, as during the start.
bool CreateBook(QString &folder, QWidget *owner);
// Restores a backup the user picks as a new book; true with its folder.
using OpenBackupFunction = std::function<bool(QWidget *owner, QString &folder)>;
// With openBackup the choose-book dialog also offers "Sicherung öffnen…";
// restored is then set when the folder is such a new book.
bool SelectBook(QString &folder, QWidget *owner, const OpenBackupFunction &openBackup = {}, bool *restored = nullptr);
