// The page width a report is laid out on: the one asked for, else the terminal's for a report
// shown on it, else the format's 200.
#pragma once

#include <optional>

namespace NCimreport {

// The columns of the terminal a report on standard output is shown on: standard output's when it
// is a terminal, else standard error's (a pager reading the report through a pipe shows it on the
// terminal it shares with the program), else the environment's COLUMNS; nothing when none tells.
std::optional<int> TerminalColumns();

// The page width: requested when it is not 0; for standard output, the terminal's columns less
// the two characters of a table's frame, so that no border wraps, but never narrower or wider than
// --width allows; otherwise 200.
int ChoosePageWidth(int requested, bool toStandardOutput, std::optional<int> terminalColumns);

}  // namespace NCimreport
