#include "shell/StartRoutine.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    StartRoutine::Windows windows;
    return StartRoutine::run(app, windows);
}
