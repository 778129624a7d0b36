#include "shell/StartRoutine.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    return StartRoutine::run(app);
}
