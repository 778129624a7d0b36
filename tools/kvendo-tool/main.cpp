#include "ToolCommand.h"

#include "core/base/AppStart.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>

#include <algorithm>

namespace {
QList<ToolCommand> &registry()
{
    static QList<ToolCommand> commands;
    return commands;
}
}

ToolRegistration::ToolRegistration(ToolCommand command)
{
    registry().append(std::move(command));
}

const QList<ToolCommand> &toolCommands()
{
    return registry();
}

int main(int argc, char *argv[])
{
    // Rendering needs fonts and a paint device but never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app.arguments().mid(1);
    auto &commands = registry();
    std::sort(commands.begin(), commands.end(), [](const ToolCommand &a, const ToolCommand &b) { return a.name < b.name; });
    if (args.isEmpty() || args.first() == QLatin1String("--help")) {
        err << "usage: kvendo-tool COMMAND ...\n";
        for (const ToolCommand &c : commands)
            err << "  " << c.usage << '\n';
        return args.isEmpty() ? 1 : 0;
    }
    const QString name = args.takeFirst();
    for (const ToolCommand &c : commands) {
        if (c.name == name) {
            // Set up only for a command that runs: the set-up creates the
            // user's folders, which a mistyped command must not leave behind.
            // The start routine makes the program folder current, which the
            // window program wants; the tool goes back so that relative paths
            // on its command line mean what the caller meant. The program's
            // own files are reached through AppPath, never the current folder.
            const QString startDirectory = QDir::currentPath();
            AppStart::initHeadless();
            QDir::setCurrent(startDirectory);
            const int rc = c.run(args, out, err);
            out.flush();
            err.flush();
            return rc;
        }
    }
    err << "unknown command: " << name << '\n';
    return 1;
}
