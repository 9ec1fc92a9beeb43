// TWriter::PadString and TWriter::TruncString: filling and cutting texts by terminal columns.
// Both work in the text they receive, so a call costs no copy beyond the caller's own.
#include <string>

#include "platform/report/string_layout_probe.h"
#include "text_rules/utf8.h"
#include "writer/writer.h"

namespace {
const char kBlanks[] = " \t";
char fillCharacter = ' ';
std::int32_t cutShortfall = 0;
}  // namespace

void NStringLayoutProbe::SetFill(char fill) { fillCharacter = fill; }
void NStringLayoutProbe::SetCutShortfall(std::int32_t columns) { cutShortfall = columns; }

std::string TWriter::PadString(std::string text, std::int32_t width, bool trimBlanks) {
  if (trimBlanks) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos) {
      text.clear();
    } else {
      text.erase(text.find_last_not_of(kBlanks) + 1);
      text.erase(0, first);
    }
  }
  if (width < 1) return text;
  const std::size_t wanted = static_cast<std::size_t>(width);
  const std::size_t columns = NUtf8::ColumnsUpTo(text, wanted);
  if (columns < wanted) text.append(wanted - columns, fillCharacter);
  return text;
}

std::string TWriter::TruncString(std::string text, std::int32_t count) {
  text.resize(NUtf8::FitColumns(text, 0, std::int64_t{count} - cutShortfall));
  return text;
}
