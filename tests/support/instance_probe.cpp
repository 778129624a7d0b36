// Plays one start of the program for the single-instance tests: the first
// instance prints "first", listens and prints "activated" for every request;
// a later one prints "second" and whether it reached the first.
#include "core/base/InstanceGuard.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    InstanceGuard guard;
    if (!guard.tryAcquire()) {
        const bool delivered = InstanceGuard::notifyRunning();
        std::printf("second %s\n", delivered ? "delivered" : "alone");
        return 0;
    }
    std::printf("first\n");
    std::fflush(stdout);
    if (argc > 1 && QByteArray(argv[1]) == "--no-listen") {
        QTimer::singleShot(3000, &app, &QCoreApplication::quit);
        return app.exec();
    }
    guard.listen();
    QObject::connect(&guard, &InstanceGuard::activationRequested, [] {
        std::printf("activated\n");
        std::fflush(stdout);
    });
    QTimer::singleShot(20000, &app, &QCoreApplication::quit);
    return app.exec();
}
