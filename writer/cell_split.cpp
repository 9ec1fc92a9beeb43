// Splitting cell texts at vertical tabs, line feeds and the cut, the cut made by the truncation.
#include "writer/cell_split.h"

#include <algorithm>
#include <limits>

#include "writer/layout.h"
#include "text_rules/utf8.h"

namespace NTextLayout {

namespace {

// The count at which the truncation keeps a whole piece: more columns than any piece takes, so
// that a piece of zero-width characters alone is kept too and no piece is measured twice.
constexpr std::int32_t kWholePiece = std::numeric_limits<std::int32_t>::max();

}  // namespace

std::string TFitColumns::operator()(std::string text, std::int32_t count) const {
  text.resize(NUtf8::FitColumns(text, 0, count));
  return text;
}

std::pair<std::string, std::string> SplitCellText(std::string text, std::int32_t width, const TTruncate& truncate) {
  TCellCursor cursor(std::move(text));
  std::string line;
  cursor.NextLine(width, truncate, line);
  return {std::move(line), std::move(cursor).TakeRest()};
}

void TCellCursor::ReplaceTabs() {
  if (tabsReplaced) return;
  // Tabs are rare: memchr finds them faster than a test of every byte.
  for (std::size_t tab = text.find(kTab, position); tab != std::string::npos; tab = text.find(kTab, tab + 1)) {
    text[tab] = ' ';
  }
  tabsReplaced = true;
}

std::size_t TCellCursor::NextVerticalTab() {
  if (!verticalTabKnown || (verticalTab != std::string::npos && verticalTab < position)) {
    verticalTab = text.find(kVerticalTab, position);
    verticalTabKnown = true;
  }
  return verticalTab;
}

std::size_t TCellCursor::NextLineFeed() {
  if (!lineFeedKnown || (lineFeed != std::string::npos && lineFeed < position)) {
    lineFeed = text.find(kLineFeed, position);
    lineFeedKnown = true;
  }
  return lineFeed;
}

void TCellCursor::Piece(std::size_t end, std::int32_t width, std::string& piece) const {
  // Room for the fill of any column a report has; a wider fill grows the line itself.
  constexpr std::int32_t kFillReserved = 1024;
  const std::size_t room = end - position + static_cast<std::size_t>(std::clamp(width, 0, kFillReserved));
  if (piece.capacity() < room) piece.reserve(room);
  piece.assign(text, position, end - position);
}

std::string TCellCursor::NextLine(std::int32_t width, const TTruncate& truncate) {
  std::string line;
  NextLine(width, truncate, line);
  return line;
}

void TCellCursor::NextLine(std::int32_t width, const TTruncate& truncate, std::string& line) {
  ReplaceTabs();
  const std::size_t verticalTabAt = NextVerticalTab();
  if (verticalTabAt != std::string::npos) {
    // Everything before the vertical tab; the separator's second space goes with the vertical
    // tab, and a multi-byte character there is dropped whole rather than split.
    Piece(verticalTabAt, width, line);
    line = truncate(std::move(line), kWholePiece);
    const std::size_t after = verticalTabAt + 1;
    position = after < text.size() ? after + NUtf8::CharacterLength(text, after) : after;
    return;
  }
  const std::int32_t cut = CutPosition(width);
  const std::size_t lineFeedAt = NextLineFeed();
  if (cut < 0) {
    if (lineFeedAt == std::string::npos) {
      Piece(text.size(), width, line);
      line = truncate(std::move(line), cut);
      position = text.size();
      return;
    }
    Piece(lineFeedAt, width, line);
    line = truncate(std::move(line), kWholePiece);
    position = lineFeedAt + 1;
    return;
  }
  // The truncation sees what fits in the cut and the character after it, up to a line feed.
  const std::size_t end = lineFeedAt == std::string::npos ? text.size() : lineFeedAt;
  const std::size_t fits = NUtf8::FitColumns(std::string_view(text).substr(0, end), position, cut);
  Piece(std::min(end, NUtf8::AfterCharacter(text, fits)), width, line);
  line = truncate(std::move(line), cut);
  position += std::min(line.size(), end - position);
  // A line feed at or before the cut ends the line and is dropped.
  if (position == lineFeedAt) ++position;
}

void TCellCursor::NextLineTakingSomething(std::int32_t width, const TTruncate& truncate, std::string& line) {
  const std::size_t before = position;
  NextLine(width, truncate, line);
  if (position == before && !AtEnd()) {
    const std::size_t after = NUtf8::AfterCharacter(text, position);
    line.assign(text, position, after - position);
    position = after;
  }
}

bool TCellCursor::NextVerticalTabLine(std::string_view& line, const TTruncate& truncate) {
  const bool split = NextVerticalTabLine(splitLine, truncate);
  line = splitLine;
  return split;
}

bool TCellCursor::NextVerticalTabLine(std::string& line, const TTruncate& truncate) {
  const std::size_t verticalTabAt = NextVerticalTab();
  if (verticalTabAt == std::string::npos) {
    // The last piece. A large one becomes the line itself, so that it is never held twice; a
    // short one is copied into the line, whose storage has room for its fill already.
    constexpr std::size_t kMovedPiece = 4096;
    if (text.size() - std::min(position, text.size()) < kMovedPiece) {
      line.assign(text, std::min(position, text.size()), std::string::npos);
    } else {
      text.erase(0, position);
      line.swap(text);
    }
    text.clear();
    position = 0;
    return false;
  }
  // Splitting at the vertical tab turns the tabs of the line and of the rest into spaces; the
  // rest stays that way, so once is enough.
  NextLine(0, truncate, line);
  return true;
}

}  // namespace NTextLayout
