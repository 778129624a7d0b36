#pragma once

#include "core/base/AppStart.h"

#include <functional>

class QApplication;
class QWidget;
class InstanceGuard;

// The program's start: single instance, folders, settings, the start book,
// the welcome window and the main window.
namespace StartRoutine {

// The windows the start routine opens. main.cpp fills them in; a missing
// one counts as cancelled (dialogs) or as not there (windows).
struct Windows {
    AppStart::BookDialogs bookDialogs;
    std::function<void()> showWelcome;                        // modal, centred on the desktop
    std::function<QWidget *(InstanceGuard &guard)> mainWindow; // loaded, not yet shown
    // The steps of closing the main window without asking anything: the
    // session ends or the program is told to stop, and nobody may be there
    // to answer.
    std::function<void(QWidget *main)> endWithoutDialogs;
};

// Returns the process exit code once the main window has closed, or at once
// when the start ends early.
int run(QApplication &app, const Windows &windows);

// Loads Qt's own German texts (buttons, context menus, file dialogs).
void installGermanTranslations(QApplication &app);

// Shows a loaded window at its place without a visible jump.
void showWithoutFlicker(QWidget *window);

}
