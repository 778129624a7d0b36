#include "ToolCommand.h"
#include "ToolHelp.h"

#include "core/base/AppStart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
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
    if (args.isEmpty()) {
        ToolHelp::printOverview(commands, err);
        return 1;
    }
    if (args.first() == QLatin1String("--help")) {
        ToolHelp::printOverview(commands, out);
        return 0;
    }
    if (args.first() == QLatin1String("--version")) {
        out << "kvendo-tool " << KVENDO_VERSION << '\n';
        return 0;
    }
    // Build step: the manual page from the same texts as the help.
    if (args.first() == QLatin1String("--write-manual-page")) {
        if (args.size() != 3) {
            err << "usage: kvendo-tool --write-manual-page OUT.1 DATE\n";
            return 1;
        }
        QFile page(args.at(1));
        if (!page.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || page.write(ToolHelp::manualPage(commands, args.at(2)).toUtf8()) < 0 || !page.flush()) {
            err << "cannot write " << args.at(1) << '\n';
            return 1;
        }
        return 0;
    }
    const QString name = args.takeFirst();
    for (const ToolCommand &c : commands) {
        if (c.name == name) {
            if (args.contains(QLatin1String("--help"))) {
                ToolHelp::printCommand(c, out);
                return 0;
            }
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
    err << "unknown command: " << name << "\n\"kvendo-tool --help\" lists the commands.\n";
    return 1;
}
