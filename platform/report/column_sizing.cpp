// Column percents chosen from what the columns hold, before a column table starts.
#include "platform/report/column_sizing.h"

#include <numeric>

#include "platform/report/expected_cell.h"
#include "platform/report/word_break.h"

namespace NColumnSizing {

namespace {

// Column percents are of the table's width: together they make the whole table.
constexpr std::int32_t kWholeTable = 100;
// The narrowest column a table gives.
constexpr std::int32_t kNarrowest = 1;

// The narrowest percent whose cell keeps the characters uncut, at least kNarrowest.
std::int32_t PercentFor(std::size_t characters, std::int32_t tablePercent) {
  for (std::int32_t percent = kNarrowest; percent < kWholeTable; ++percent) {
    const std::int32_t width = NExpectedCell::ColumnCellWidth(tablePercent, percent);
    if (width >= 1 && NWordBreak::CutOf(width) >= static_cast<std::int32_t>(characters)) return percent;
  }
  return kWholeTable;
}

std::int32_t Sum(const std::vector<std::int32_t>& numbers) { return std::accumulate(numbers.begin(), numbers.end(), 0); }

// The column that gives up one percent next: the most above its floor, the widest among equals.
std::size_t Giver(const std::vector<std::int32_t>& percents, const std::vector<std::int32_t>& floors) {
  std::size_t giver = percents.size();
  for (std::size_t i = 0; i < percents.size(); ++i) {
    if (percents[i] <= floors[i]) continue;
    if (giver == percents.size() || percents[i] - floors[i] > percents[giver] - floors[giver] ||
        (percents[i] - floors[i] == percents[giver] - floors[giver] && percents[i] > percents[giver])) {
      giver = i;
    }
  }
  return giver;
}

void ShrinkTo(std::vector<std::int32_t>& percents, const std::vector<std::int32_t>& floors, std::int32_t total) {
  while (Sum(percents) > total) {
    const std::size_t giver = Giver(percents, floors);
    if (giver == percents.size()) return;
    --percents[giver];
  }
}

}  // namespace

std::vector<std::int32_t> ChoosePercents(const std::vector<TColumnContent>& columns, std::int32_t tablePercent) {
  std::vector<std::int32_t> percents;
  std::vector<std::int32_t> wordFloors;
  for (const TColumnContent& column : columns) {
    percents.push_back(PercentFor(column.widestLine, tablePercent));
    wordFloors.push_back(PercentFor(column.widestWord, tablePercent));
  }
  if (percents.empty()) return percents;
  const std::int32_t need = Sum(percents);
  if (need <= kWholeTable) {
    const std::int32_t spare = kWholeTable - need;
    std::int32_t shared = 0;
    for (std::int32_t& percent : percents) {
      const std::int32_t share = spare * percent / need;
      percent += share;
      shared += share;
    }
    for (std::size_t i = 0; shared < spare; i = (i + 1) % percents.size(), ++shared) ++percents[i];
    return percents;
  }
  ShrinkTo(percents, wordFloors, kWholeTable);
  ShrinkTo(percents, std::vector<std::int32_t>(percents.size(), kNarrowest), kWholeTable);
  return percents;
}

}  // namespace NColumnSizing
