#pragma once

#include "ToolCommand.h"

// The help of kvendo-tool and its manual page come from the same texts: the
// overview below and each command's usage, summary and description. A
// description is plain text in paragraphs separated by an empty line; a line
// indented by four spaces explains the line above it (an option or an
// argument), which the manual page sets as a tagged paragraph.
namespace ToolHelp {

// "kvendo-tool --help": what the tool is, then every command's usage and summary.
void printOverview(const QList<ToolCommand> &commands, QTextStream &out);

// "kvendo-tool COMMAND --help": usage, summary and description.
void printCommand(const ToolCommand &command, QTextStream &out);

// kvendo-tool(1) in troff, from the same texts; date is the release's
// ("2026-12-13"), so that the page only changes when its words do.
QString manualPage(const QList<ToolCommand> &commands, const QString &date);

}
