#include "ToolCommand.h"

static ToolRegistration reg{ToolCommand{
    QStringLiteral("check-book"),
    QStringLiteral("check-book FOLDER [--resave]"),
    [](const QStringList &args, QTextStream &out, QTextStream &err) {
        err << "not built yet\n";
        return 1;
    }}};
