// Column percents chosen from what the columns hold, before a column table starts.
#include "platform/report/column_sizing.h"

#include <algorithm>
#include <numeric>

#include "platform/report/expected_cell.h"
#include "platform/report/word_break.h"

namespace NColumnSizing {

namespace {

// Column percents are of the table's width: together they make the whole table.
constexpr std::int32_t kWholeTable = 100;
// The narrowest column a table gives.
constexpr std::int32_t kNarrowest = 1;
// A value this short ("10 Gb/s", "3200 MT/s", "empty slot") reads worse in two lines than a long
// one does in three: longer columns wrap first.
constexpr std::size_t kShortValue = 10;

enum class TRoom { Cut, WholeCell };

// The narrowest percent whose cell holds the characters within the cut, or within the whole cell,
// at least kNarrowest.
std::int32_t CellWidth(std::int32_t tableWidth, std::int32_t percent, TCellRule rule) {
  return rule == TCellRule::Column ? NExpectedCell::ColumnCellWidth(tableWidth, percent)
                                   : NExpectedCell::GridCellWidth(tableWidth, percent);
}

bool Holds(std::int32_t width, std::size_t characters, TRoom room) {
  const std::int32_t holds = room == TRoom::Cut ? NWordBreak::CutOf(width) : width;
  return width >= 1 && holds >= static_cast<std::int32_t>(characters);
}

std::int32_t PercentFor(std::size_t characters, std::int32_t tableWidth, TCellRule rule, TRoom room) {
  std::int32_t percent = kNarrowest;
  const auto holdsAt = [&](std::int32_t at) { return Holds(CellWidth(tableWidth, at, rule), characters, room); };
  // The cells of 3 characters or fewer, whose cut is not the width less 3, one by one.
  for (; percent < kWholeTable && (tableWidth <= 0 || CellWidth(tableWidth, percent, rule) <= 3); ++percent) {
    if (holdsAt(percent)) return percent;
  }
  if (percent == kWholeTable) return kWholeTable;
  // Past them a cell holds the characters from some width on, and the widths grow with the
  // percent: from the percent whose width is about that width, step to the first that holds.
  const std::int64_t needed = static_cast<std::int64_t>(characters) + (room == TRoom::Cut ? 3 : 0);
  std::int32_t at = static_cast<std::int32_t>(
      std::clamp<std::int64_t>((needed + 2) * kWholeTable / tableWidth, percent, kWholeTable));
  while (at > percent && holdsAt(at - 1)) --at;
  while (at < kWholeTable && !holdsAt(at)) ++at;
  return at;
}

// The narrowest percent that keeps every word of the column whole.
std::int32_t WordFloor(const TColumnContent& column, std::int32_t tableWidth, TCellRule rule) {
  return std::max(PercentFor(column.widestWord, tableWidth, rule, column.broken ? TRoom::WholeCell : TRoom::Cut),
                  PercentFor(column.labelWord, tableWidth, rule, TRoom::WholeCell));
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

// A further table takes the columns that did not fit before it. Where that is one column alone
// beside the first, it takes the last column of the table before it too, when that one keeps two
// and they fit. It goes on taking them while the table before it wraps its values (needs more than
// the whole table) and it holds them unwrapped: no further table, fewer lines broken.
void BalanceWithTheOneBefore(std::vector<std::size_t>& before, std::vector<std::size_t>& last,
                             const std::vector<std::int32_t>& floors, const std::vector<std::int32_t>& needs) {
  const auto total = [](const std::vector<std::size_t>& group, const std::vector<std::int32_t>& percents) {
    std::int32_t sum = 0;
    for (const std::size_t i : group) sum += percents[i];
    return sum;
  };
  const auto moveOne = [&] {
    last.insert(last.begin() + 1, before.back());
    before.pop_back();
  };
  if (last.size() == 2 && before.size() > 3 && total(last, floors) + floors[before.back()] <= kWholeTable) moveOne();
  while (before.size() > 3 && total(before, needs) > kWholeTable &&
         total(last, needs) + needs[before.back()] <= kWholeTable) {
    moveOne();
  }
}

// Each table with the one before it, from the last: a column a table gives on to the next may let
// the one before it give one too.
void BalanceGroups(std::vector<std::vector<std::size_t>>& groups, const std::vector<std::int32_t>& floors,
                   const std::vector<std::int32_t>& needs) {
  for (std::size_t g = groups.size(); g > 1; --g) BalanceWithTheOneBefore(groups[g - 2], groups[g - 1], floors, needs);
}

}  // namespace

std::int32_t NeededPercent(const TColumnContent& column, std::int32_t tableWidth, TCellRule rule) {
  return std::max({PercentFor(column.widestLine, tableWidth, rule, TRoom::Cut),
                   PercentFor(column.labelLine, tableWidth, rule, TRoom::WholeCell), WordFloor(column, tableWidth, rule)});
}

std::vector<TColumnPercents> PercentsOf(const std::vector<TColumnContent>& columns, std::int32_t tableWidth,
                                        TCellRule rule) {
  std::vector<TColumnPercents> percents;
  percents.reserve(columns.size());
  for (const TColumnContent& column : columns) {
    TColumnPercents asked;
    asked.line = std::max(PercentFor(column.widestLine, tableWidth, rule, TRoom::Cut),
                          PercentFor(column.labelLine, tableWidth, rule, TRoom::WholeCell));
    asked.word = WordFloor(column, tableWidth, rule);
    asked.shortLine = PercentFor(std::min(column.widestLine, kShortValue), tableWidth, rule, TRoom::Cut);
    percents.push_back(asked);
  }
  return percents;
}

std::vector<std::vector<std::size_t>> GroupsThatFit(const std::vector<TColumnContent>& columns,
                                                    std::int32_t tableWidth, TCellRule rule) {
  return GroupsThatFit(PercentsOf(columns, tableWidth, rule));
}

std::vector<std::vector<std::size_t>> GroupsThatFit(const std::vector<TColumnPercents>& columns) {
  std::vector<std::vector<std::size_t>> groups;
  if (columns.empty()) return groups;
  std::vector<std::int32_t> floors;
  std::vector<std::int32_t> needs;
  floors.reserve(columns.size());
  needs.reserve(columns.size());
  // A table holds its columns at their words and with a short value on one line.
  for (const TColumnPercents& column : columns) {
    floors.push_back(std::max(column.word, column.shortLine));
    needs.push_back(std::max(column.line, column.word));
  }
  // Each group is led by the first column; its room is made once.
  const auto startGroup = [&]() {
    groups.emplace_back();
    groups.back().reserve(columns.size());
    groups.back().push_back(0);
  };
  startGroup();
  std::int32_t taken = floors[0];
  for (std::size_t i = 1; i < columns.size(); ++i) {
    if (taken + floors[i] > kWholeTable && groups.back().size() > 1) {
      startGroup();
      taken = floors[0];
    }
    groups.back().push_back(i);
    taken += floors[i];
  }
  BalanceGroups(groups, floors, needs);
  return groups;
}

std::vector<std::int32_t> ChoosePercents(const std::vector<TColumnContent>& columns, std::int32_t tableWidth,
                                         TCellRule rule) {
  return ChoosePercents(PercentsOf(columns, tableWidth, rule));
}

std::vector<std::int32_t> ChoosePercents(const std::vector<TColumnPercents>& columns) {
  std::vector<std::int32_t> percents;
  std::vector<std::int32_t> shortFloors;
  std::vector<std::int32_t> wordFloors;
  percents.reserve(columns.size());
  shortFloors.reserve(columns.size());
  wordFloors.reserve(columns.size());
  for (const TColumnPercents& column : columns) {
    percents.push_back(std::max(column.line, column.word));
    wordFloors.push_back(column.word);
    shortFloors.push_back(std::max(column.word, column.shortLine));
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
  ShrinkTo(percents, shortFloors, kWholeTable);
  ShrinkTo(percents, wordFloors, kWholeTable);
  ShrinkTo(percents, std::vector<std::int32_t>(percents.size(), kNarrowest), kWholeTable);
  return percents;
}

}  // namespace NColumnSizing
