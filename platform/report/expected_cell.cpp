// The cell a writer is about to fill, as the report library's value reader sees it.
#include "platform/report/expected_cell.h"

#include <atomic>
#include <map>
#include <mutex>

namespace NExpectedCell {

namespace {

// One expected cell per writer; writers of different threads do not meet here. Most reads expect
// nothing: the count of expectations lets them return without the lock and the lookup.
std::mutex guard;
std::atomic<std::size_t> expectations{0};
std::map<const TWriter*, TCell>& Cells() {
  static std::map<const TWriter*, TCell> cells;
  return cells;
}

}  // namespace

std::int32_t TableWidth(std::int32_t tablePercent, std::int32_t pageWidth) {
  return static_cast<std::int32_t>(static_cast<double>(std::int64_t{tablePercent} * pageWidth) / 100.0);
}

std::int32_t ColumnCellWidth(std::int32_t tableWidth, std::int32_t columnPercent) {
  return static_cast<std::int32_t>(tableWidth / 100.0 * columnPercent - 2.0);
}

std::int32_t GridCellWidth(std::int32_t tableWidth, std::int32_t columnPercent) {
  return tableWidth * columnPercent / 100 - 2;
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
  const auto found = Cells().find(writer);
  if (found == Cells().end()) return std::nullopt;
  return found->second;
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

TExpectation::TExpectation(const TWriter* cellWriter, TCell cell) : writer(cellWriter) {
  const std::lock_guard<std::mutex> lock(guard);
  Cells()[writer] = cell;
  expectations.store(Cells().size(), std::memory_order_release);
}

TExpectation::~TExpectation() {
  const std::lock_guard<std::mutex> lock(guard);
  Cells().erase(writer);
  expectations.store(Cells().size(), std::memory_order_release);
}

}  // namespace NExpectedCell
