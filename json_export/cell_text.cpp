// The text a cell of the report shows.
#include "json_export/cell_text.h"

#include <vector>

namespace NCellText {

namespace {

// Strips spaces only; Lines has turned tabs into spaces before it calls this. A line of nothing
// but spaces becomes empty.
std::string Trimmed(const std::string& line) {
  const std::size_t first = line.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return line.substr(first, line.find_last_not_of(' ') - first + 1);
}

std::vector<std::string> Lines(const std::string& text) {
  // Starts with one empty line, so back() is valid from the first character on and an empty text
  // yields one empty line.
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\v' || c == '\n') {
      lines.back() = Trimmed(lines.back());
      lines.emplace_back();
      if (c == '\v') ++i;  // the break goes on after the one character that follows it
    } else {
      lines.back() += c == '\t' ? ' ' : c;
    }
  }
  lines.back() = Trimmed(lines.back());
  return lines;
}

// Only the empty lines at the two ends go; one between filled lines stays and shows as two
// separators in a row.
std::string Joined(const std::vector<std::string>& lines, char separator) {
  std::size_t begin = 0;
  std::size_t end = lines.size();
  while (begin < end && lines[begin].empty()) ++begin;
  while (end > begin && lines[end - 1].empty()) --end;
  std::string text;
  for (std::size_t i = begin; i < end; ++i) {
    if (i != begin) text += separator;
    text += lines[i];
  }
  return text;
}

}  // namespace

std::string Shown(const std::string& text) { return Joined(Lines(text), '\n'); }

// Cuts before the first break, or keeps the whole text when there is none. A text that opens with
// a break gives an empty result, whereas Shown would go on to its first filled line.
std::string FirstLine(const std::string& text) { return Shown(text.substr(0, text.find_first_of("\v\n"))); }

std::string OneLine(const std::string& text) {
  std::vector<std::string> lines = Lines(text);
  std::vector<std::string> words;
  for (std::string& line : lines) {
    // Empty lines are dropped here, inner ones too, since Joined would turn each into a doubled
    // space.
    if (!line.empty()) words.push_back(std::move(line));
  }
  return Joined(words, ' ');
}

}  // namespace NCellText
