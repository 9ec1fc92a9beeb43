// The page width a report is laid out on.
#include "cli/page_width_choice.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "cli/command_line.h"
#include "host/page_width.h"

namespace NCimreport {

namespace {

// The frame of a table stands outside its width: "|" on the left, "|" on the right.
constexpr int kFrameCharacters = 2;

std::optional<int> ColumnsOf(int descriptor) {
  if (isatty(descriptor) != 1) return std::nullopt;
  winsize size{};
  if (ioctl(descriptor, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return std::nullopt;
  return static_cast<int>(size.ws_col);
}

// COLUMNS as a count of columns, read as the page width entry is.
std::optional<int> ColumnsOfEnvironment() {
  const char* const text = std::getenv("COLUMNS");
  if (text == nullptr) return std::nullopt;
  return NPageWidth::FromValue(NORXNXA20::TCIMValue::String(text));
}

}  // namespace

std::optional<int> TerminalColumns() {
  if (const std::optional<int> columns = ColumnsOf(STDOUT_FILENO)) return columns;
  if (const std::optional<int> columns = ColumnsOf(STDERR_FILENO)) return columns;
  return ColumnsOfEnvironment();
}

int ChoosePageWidth(int requested, bool toStandardOutput, std::optional<int> terminalColumns) {
  if (requested != 0) return requested;
  if (!toStandardOutput || !terminalColumns) return NPageWidth::kDefault;
  return std::clamp(*terminalColumns - kFrameCharacters, TOptions::kNarrowestWidth, TOptions::kWidestWidth);
}

}  // namespace NCimreport
