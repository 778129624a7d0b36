#pragma once

#include <QStringList>
#include <QTextStream>

#include <functional>

// A sub-command of kvendo-tool. Results go to out as plain "word: value"
// lines, errors to err; the return value is the exit code (0 success, 1 failure).
struct ToolCommand {
    QString name;
    QString usage;
    std::function<int(const QStringList &args, QTextStream &out, QTextStream &err)> run;
    // One line for the command overview, and the full explanation (what it
    // does, its arguments and options, what it prints) shown by
    // "kvendo-tool COMMAND --help" and in the manual page.
    QString summary = {};
    QString description = {};
};

// Registers a sub-command at static-initialisation time; each command file
// holds one `static ToolRegistration reg{...};`.
struct ToolRegistration {
    explicit ToolRegistration(ToolCommand command);
};

const QList<ToolCommand> &toolCommands();
