// The split of a cell text into the line to print now and the rest, once as a pure function and
// once as a cursor that walks a text line by line without copying or rescanning its rest.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace NTextLayout {

// Where a text is cut when no vertical tab or earlier line feed ends its line: the width less 3
// above 3, else the width itself (widths 1 to 6 cut at 1, 2, 3, 1, 2, 3). The cut counts columns.
constexpr std::int32_t CutPosition(std::int32_t width) { return width > 3 ? width - 3 : width; }

// The cut of a text to count columns, as the report library's TruncString makes it: every line
// of a split is what it returns, and the rest starts right after it. A cut is one virtual call
// that the text moves into once.
class TTruncate {
 public:
  virtual std::string operator()(std::string text, std::int32_t count) const = 0;

 protected:
  TTruncate() = default;
  TTruncate(const TTruncate&) = default;
  TTruncate& operator=(const TTruncate&) = default;
  ~TTruncate() = default;
};

// The longest start of text that fits in count columns without splitting a character (zero-width
// characters stay with the one before them); empty for count < 1.
class TFitColumns final : public TTruncate {
 public:
  std::string operator()(std::string text, std::int32_t count) const override;
};
inline const TFitColumns FitColumns{};

// The line to print now and the rest of text at width. Tabs become spaces; a vertical tab ends
// the line whatever the width, and drops itself and the character after it; otherwise a line feed
// within the cut ends the line and is dropped, else the line is what fits in CutPosition(width)
// columns (a wide character that would straddle the cut starts the rest). A negative cut reaches
// the first line feed wherever it lies, and without one leaves an empty line and an empty rest.
std::pair<std::string, std::string> SplitCellText(std::string text, std::int32_t width,
                                                  const TTruncate& truncate = FitColumns);

// A cell text printed piece by piece. The cursor keeps its position in the text and where the
// next vertical tab and line feed lie, so walking the whole text costs time linear in its length.
class TCellCursor {
 public:
  TCellCursor() = default;
  explicit TCellCursor(std::string cellText) : text(std::move(cellText)) {}

  // Starts over on source's text, leaving source empty with the storage of the text before, so
  // that a grid walked cell by cell neither frees nor allocates a text per cell.
  void Take(std::string& source) {
    text.swap(source);
    source.clear();
    position = 0;
    tabsReplaced = false;
    verticalTabKnown = false;
    lineFeedKnown = false;
  }

  bool AtEnd() const { return position >= text.size(); }
  // The rest, in the text's own storage; the cursor is spent.
  std::string TakeRest() && {
    text.erase(0, std::min(position, text.size()));
    return std::move(text);
  }
  std::string_view Rest() const { return std::string_view(text).substr(position); }

  // The next line as SplitCellText cuts the rest at width; moves past it. The line has room for
  // its fill to width, so that filling it allocates nothing more.
  std::string NextLine(std::int32_t width, const TTruncate& truncate = FitColumns);
  // The same into line, whose storage is used again.
  void NextLine(std::int32_t width, const TTruncate& truncate, std::string& line);
  // The same, but a line that would take nothing from a rest that is not empty takes its first
  // character whole, with the zero-width characters after it, so that every line makes progress.
  void NextLineTakingSomething(std::int32_t width, const TTruncate& truncate, std::string& line);

  // A continuation line: when the rest holds a vertical tab, the piece before it, moving past the
  // vertical tab and the character after it (tabs become spaces, as SplitCellText would have
  // them), and true; otherwise the whole rest unchanged, moving to the end, and false. The line
  // stays valid until the next call.
  bool NextVerticalTabLine(std::string_view& line, const TTruncate& truncate = FitColumns);
  // The same into line, whose storage is used again.
  bool NextVerticalTabLine(std::string& line, const TTruncate& truncate);

 private:
  void ReplaceTabs();
  std::size_t NextVerticalTab();
  std::size_t NextLineFeed();
  // piece = the text from position to end, with room for a fill to width.
  void Piece(std::size_t end, std::int32_t width, std::string& piece) const;

  std::string text;
  std::string splitLine;  // the last line NextVerticalTabLine cut at a vertical tab
  std::size_t position = 0;
  bool tabsReplaced = false;
  // Where the next vertical tab and line feed at or after position lie; searched again only once
  // position has passed them.
  std::size_t verticalTab = 0;
  bool verticalTabKnown = false;
  std::size_t lineFeed = 0;
  bool lineFeedKnown = false;
};

}  // namespace NTextLayout
