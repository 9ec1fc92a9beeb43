// TWriter::PadString and TWriter::TruncString: filling and cutting texts by characters.
#include <string>

#include "writer/utf8.h"
#include "writer/writer.h"

namespace {
const char kBlanks[] = " \t";
}  // namespace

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
  const std::size_t characters = NUtf8::CountCharactersUpTo(text, wanted);
  if (characters < wanted) text.append(wanted - characters, ' ');
  return text;
}

std::string TWriter::TruncString(std::string text, std::int32_t count) {
  if (count < 1) return std::string();
  text.resize(NUtf8::AdvanceCharacters(text, 0, static_cast<std::size_t>(count)));
  return text;
}
