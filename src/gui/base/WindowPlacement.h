#pragma once

#include <QPixmap>
#include <QString>

class QWidget;

// Placing windows: the rectangle text of the settings file, centring over
// an owner, bringing the main window forward, and window pictures.

QString GetWindowPos(const QWidget *window);
// Empty text: centred over the desktop. Otherwise the stored rectangle,
// kept on the screen.
void RestoreWindowPos(QWidget *window, const QString &text);
// Centres the window over owner (nullptr: the desktop), kept on the screen.
void CenterWindow(QWidget *window, const QWidget *owner);
// A dialog where it stood last (the rectangle stored under settingsKey), or
// centred over owner before it has ever been shown.
void PlaceWindow(QWidget *window, const QString &settingsKey, const QWidget *owner);
// Stores the dialog's rectangle under settingsKey for PlaceWindow.
void KeepWindowPlace(const QWidget *window, const QString &settingsKey);
// Restores a minimised window and brings it in front; true when it is active.
bool ForceForeground(QWidget *window);
void SetWindowIcon(QWidget *window, bool alsoApplication);
// What the window shows, without its outer two pixels.
QPixmap CaptureWindow(QWidget *window);

// Size of the primary screen in pixels (the rectangle rules work on it).
QSize PrimaryScreenSize();

