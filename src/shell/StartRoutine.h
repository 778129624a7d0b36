#pragma once

class QApplication;

// The program's start: single instance, folders, settings, the start book,
// the welcome window and the main window. Returns the process exit code.
namespace StartRoutine {
int run(QApplication &app);
}
