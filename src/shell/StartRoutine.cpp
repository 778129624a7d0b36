/*
 * Runs the headless start-up and returns exit code zero.
 */
#include "StartRoutine.h"

#include "AppStart.h"

#include <QApplication>

namespace StartRoutine {

int run(QApplication &app)
{
    AppStart::initHeadless();
    return 0;
}

}
