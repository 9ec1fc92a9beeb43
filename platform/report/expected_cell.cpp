// The cell a writer is about to fill, as the report library's value reader sees it.
#include "platform/report/expected_cell.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace NExpectedCell {

namespace {

// One expected cell per writer, held by its expectation; writers of different threads do not meet
// here. Most reads expect nothing: the count of expectations lets them return without the lock and
// the lookup. A report has a writer or two at a time, so a short list, kept for its storage, finds
// them faster than a map and allocates nothing per cell.
typedef std::pair<const TWriter*, const TCell*> TExpected;
std::mutex guard;
std::atomic<std::size_t> expectations{0};
std::vector<TExpected>& Cells() {
  static std::vector<TExpected> cells;
  return cells;
}

std::vector<TExpected>::iterator CellOf(const TWriter* writer) {
  std::vector<TExpected>& cells = Cells();
  return std::find_if(cells.begin(), cells.end(), [writer](const TExpected& entry) { return entry.first == writer; });
}

}  // namespace

std::int32_t TableWidth(std::int32_t tablePercent, std::int32_t pageWidth) {
  return static_cast<std::int32_t>(static_cast<double>(std::int64_t{tablePercent} * pageWidth) / 100.0);
}

std::int32_t NameColumnWidth(std::int32_t tableWidth, std::int32_t namePercent) {
  return static_cast<std::int32_t>(tableWidth / 100.0 * namePercent);
}

std::int32_t NameValueCellWidth(std::int32_t tableWidth, std::int32_t nameColumnWidth) {
  return tableWidth - nameColumnWidth - 4;
}

std::optional<TCell> Find(const TWriter* writer) {
  if (expectations.load(std::memory_order_acquire) == 0) return std::nullopt;
  const std::lock_guard<std::mutex> lock(guard);
  const auto found = CellOf(writer);
  if (found == Cells().end()) return std::nullopt;
  return *found->second;
}

const std::vector<std::string>* ReadyParagraphs(const TCell& cell, const NORXNXA20::ICIMInstance* instance,
                                                const std::string& name, const std::string* associationClass,
                                                const std::string* target, bool exact) {
  if (cell.ready == nullptr) return nullptr;
  const auto same = [](const std::string* a, const std::string* b) { return a == nullptr ? b == nullptr : b != nullptr && *a == *b; };
  for (const TReadyValues& values : *cell.ready) {
    if (values.instance == instance && values.exact == exact && *values.name == name &&
        same(values.associationClass, associationClass) && same(values.target, target)) {
      return &values.paragraphs;
    }
  }
  return nullptr;
}

TExpectation::TExpectation(const TWriter* cellWriter, TCell expected) : writer(cellWriter), cell(expected) {
  const std::lock_guard<std::mutex> lock(guard);
  const auto found = CellOf(writer);
  if (found != Cells().end()) {
    found->second = &cell;
  } else {
    Cells().emplace_back(writer, &cell);
  }
  expectations.store(Cells().size(), std::memory_order_release);
}

TExpectation::~TExpectation() {
  const std::lock_guard<std::mutex> lock(guard);
  const auto found = CellOf(writer);
  if (found != Cells().end()) {
    *found = Cells().back();
    Cells().pop_back();
  }
  expectations.store(Cells().size(), std::memory_order_release);
}

}  // namespace NExpectedCell
