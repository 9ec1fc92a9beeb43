// Splitting cell texts at vertical tabs, line feeds and the cut.
#include "writer/cell_split.h"

#include <algorithm>

#include "writer/layout.h"
#include "writer/utf8.h"

namespace NTextLayout {

std::pair<std::string, std::string> SplitCellText(std::string text, std::int32_t width) {
  TCellCursor cursor(std::move(text));
  std::string line(cursor.NextLine(width));
  return {std::move(line), std::string(cursor.Rest())};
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

std::string_view TCellCursor::TakeUntil(std::size_t end, std::size_t restBegin) {
  const std::string_view line = std::string_view(text).substr(position, end - position);
  position = std::min(restBegin, text.size());
  return line;
}

std::string_view TCellCursor::NextLine(std::int32_t width) {
  ReplaceTabs();
  const std::size_t verticalTabAt = NextVerticalTab();
  if (verticalTabAt != std::string::npos) {
    // The separator's second space goes with the vertical tab; a multi-byte character there is
    // dropped whole rather than split.
    const std::size_t after = verticalTabAt + 1;
    const std::size_t restBegin = after < text.size() ? after + NUtf8::CharacterLength(text, after) : after;
    return TakeUntil(verticalTabAt, restBegin);
  }
  const std::int32_t cut = CutPosition(width);
  const std::size_t lineFeedAt = NextLineFeed();
  if (cut < 0) {
    if (lineFeedAt != std::string::npos) return TakeUntil(lineFeedAt, lineFeedAt + 1);
    return TakeUntil(position, text.size());
  }
  const std::size_t cutAt = NUtf8::AdvanceCharacters(text, position, static_cast<std::size_t>(cut));
  if (lineFeedAt != std::string::npos && lineFeedAt <= cutAt) return TakeUntil(lineFeedAt, lineFeedAt + 1);
  return TakeUntil(cutAt, cutAt);
}

bool TCellCursor::NextVerticalTabLine(std::string_view& line) {
  const std::size_t verticalTabAt = NextVerticalTab();
  if (verticalTabAt == std::string::npos) {
    line = TakeUntil(text.size(), text.size());
    return false;
  }
  // Splitting at the vertical tab turns the tabs of the line and of the rest into spaces; the
  // rest stays that way, so once is enough.
  ReplaceTabs();
  line = NextLine(0);
  return true;
}

}  // namespace NTextLayout
