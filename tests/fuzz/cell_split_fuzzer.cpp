// Fuzz target: the cell split and the fill at any width, 0 and negative ones included, against a
// plain restatement of the split, its cursor and the writer's own SplitCellText and PadString.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>

#include "support/text_writer_access.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/utf8_reference.h"
#include "writer/cell_split.h"
#include "writer/text_writer.h"
#include "text_rules/utf8.h"

namespace {

class TPadProbe : public TTextWriter {
 public:
  using TWriter::PadString;
  using TWriter::TruncString;
};

[[noreturn]] void Fail(const char* what, const std::string& text, std::int32_t width) {
  std::fprintf(stderr, "cell split fault: %s (width %d, text of %zu bytes)\n", what, width, text.size());
  std::abort();
}

void Expect(bool holds, const char* what, const std::string& text, std::int32_t width) {
  if (!holds) Fail(what, text, width);
}

// The split restated: tabs to spaces; a vertical tab ends the line and drops itself and the
// character after it; else the cut is the width less 3 (the width itself up to 3) in columns, a
// line feed at or before it ends the line and is dropped, and a negative cut reaches the first
// line feed or, without one, leaves nothing.
struct TSplit {
  std::string line;
  std::string dropped;
  std::string rest;
};

TSplit ReferenceSplit(std::string text, std::int32_t width) {
  for (char& c : text) {
    if (c == '\t') c = ' ';
  }
  const std::size_t verticalTab = text.find('\v');
  if (verticalTab != std::string::npos) {
    const std::size_t after = verticalTab + 1;
    const std::size_t skip = after < text.size() ? NFuzzUtf8::CharacterLength(text, after) : 0;
    return {text.substr(0, verticalTab), text.substr(verticalTab, 1 + skip), text.substr(after + skip)};
  }
  const std::int64_t cut = width > 3 ? std::int64_t{width} - 3 : width;
  const std::size_t lineFeed = text.find('\n');
  if (cut < 0) {
    if (lineFeed == std::string::npos) return {"", text, ""};
    return {text.substr(0, lineFeed), "\n", text.substr(lineFeed + 1)};
  }
  const std::size_t cutAt = NFuzzUtf8::Fit(text, cut);
  if (lineFeed != std::string::npos && lineFeed <= cutAt) {
    return {text.substr(0, lineFeed), "\n", text.substr(lineFeed + 1)};
  }
  return {text.substr(0, cutAt), "", text.substr(cutAt)};
}

std::int32_t DecodeWidth(TFuzzInput& input) {
  switch (input.Byte() % 4) {
    case 0: return input.Number(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    case 1: return input.Number(-8, 8);
    default: return input.Number(-3, 80);
  }
}

void CheckOneSplit(const std::string& text, std::int32_t width) {
  const TSplit expected = ReferenceSplit(text, width);
  const auto [line, rest] = NTextLayout::SplitCellText(text, width);
  Expect(line == expected.line, "line differs from the restated split", text, width);
  Expect(rest == expected.rest, "rest differs from the restated split", text, width);
  Expect(line.find('\t') == std::string::npos && rest.find('\t') == std::string::npos, "a tab survived", text, width);
  if (text.find('\v') == std::string::npos) {
    Expect(line.find('\n') == std::string::npos, "a line feed in the line", text, width);
    const std::int64_t cut = width > 3 ? std::int64_t{width} - 3 : width;
    // A negative cut reaches the first line feed wherever it lies.
    if (cut >= 0) {
      Expect(static_cast<std::int64_t>(NFuzzUtf8::Columns(line)) <= cut, "line wider than the cut", text, width);
    }
  }
  if (NFuzzUtf8::IsValid(text)) {
    Expect(NFuzzUtf8::IsValid(line) && NFuzzUtf8::IsValid(rest), "a character cut in half", text, width);
  }
  // Only a wide character at a cut of 1 column may take nothing.
  if (width >= 1 && !text.empty() && NFuzzUtf8::Width(text, 0, NFuzzUtf8::CharacterLength(text, 0)) <= 1) {
    Expect(rest.size() < text.size(), "no progress at a positive width", text, width);
  }

  TTextWriter writer;
  const auto viaWriter = TTextWriterTestAccess::SplitCellText(writer, text, width);
  Expect(viaWriter.first == line && viaWriter.second == rest, "the writer's SplitCellText differs", text, width);
}

// Walking a text with the cursor gives the same lines as splitting the rest again and again.
void CheckCursor(const std::string& text, std::int32_t width) {
  NTextLayout::TCellCursor cursor(text);
  std::string rest = text;
  for (int step = 0; step < 4096; ++step) {
    const TSplit expected = ReferenceSplit(rest, width);
    const std::string line(cursor.NextLine(width));
    Expect(line == expected.line, "cursor line differs", text, width);
    Expect(cursor.Rest() == expected.rest, "cursor rest differs", text, width);
    Expect(cursor.AtEnd() == expected.rest.empty(), "cursor end differs", text, width);
    if (expected.rest.empty() || expected.rest.size() == rest.size()) break;
    rest = expected.rest;
  }
}

// Continuation lines: a rest with a vertical tab is split there; one without goes out whole.
void CheckContinuation(const std::string& text) {
  NTextLayout::TCellCursor cursor(text);
  std::string rest = text;
  for (int step = 0; step < 4096; ++step) {
    std::string_view line;
    const bool split = cursor.NextVerticalTabLine(line);
    Expect(split == (rest.find('\v') != std::string::npos), "continuation split chosen wrongly", text, 0);
    if (!split) {
      Expect(line == rest && cursor.AtEnd(), "continuation without a vertical tab not whole", text, 0);
      return;
    }
    const TSplit expected = ReferenceSplit(rest, 0);
    Expect(line == expected.line && cursor.Rest() == expected.rest, "continuation split differs", text, 0);
    rest = expected.rest;
  }
}

void CheckFill(const std::string& text, std::int32_t width) {
  TPadProbe probe;
  const std::string filled = probe.PadString(text, width, false);
  Expect(filled.compare(0, text.size(), text) == 0, "the fill changed the text", text, width);
  Expect(filled.find_first_not_of(' ', text.size()) == std::string::npos, "the fill is not spaces", text, width);
  const std::size_t columns = NFuzzUtf8::Columns(text);
  const std::size_t wanted = width < 1 ? columns : std::max<std::size_t>(columns, static_cast<std::size_t>(width));
  Expect(filled.size() - text.size() + columns == wanted, "filled to the wrong width", text, width);
  const std::string cut = probe.TruncString(text, width);
  Expect(cut.size() == NFuzzUtf8::Fit(text, width) && text.compare(0, cut.size(), cut) == 0,
         "TruncString is not the longest start that fits", text, width);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TFuzzInput input(data, size);
  const std::int32_t width = DecodeWidth(input);
  const bool raw = input.Flag();
  const std::string text = raw ? input.RawText(4096) : input.CellText(512);
  CheckOneSplit(text, width);
  CheckCursor(text, width);
  CheckContinuation(text);
  // The fill is bounded here: a width of millions would only fill millions of spaces.
  if (width <= 4096) CheckFill(text, width);
  return 0;
}
