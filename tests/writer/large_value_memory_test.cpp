// The memory of a large value on its way through a cell: counted by this program's own operator
// new and delete, a 4 MB value is never held more than twice at once.
#include <gtest/gtest.h>

#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "writer/namespace_cell_fixture.h"

namespace {

// Bytes live while counting, relative to where the count began, and their peak.
std::atomic<bool> countingHeap{false};
std::atomic<std::int64_t> liveBytes{0};
std::atomic<std::int64_t> peakLiveBytes{0};

void* CountedAllocation(std::size_t size) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  if (countingHeap.load()) {
    const auto bytes = static_cast<std::int64_t>(malloc_usable_size(block));
    const std::int64_t live = liveBytes.fetch_add(bytes) + bytes;
    std::int64_t peak = peakLiveBytes.load();
    while (live > peak && !peakLiveBytes.compare_exchange_weak(peak, live)) {
    }
  }
  return block;
}

void CountedRelease(void* block) noexcept {
  if (block == nullptr) return;
  if (countingHeap.load()) liveBytes.fetch_sub(static_cast<std::int64_t>(malloc_usable_size(block)));
  std::free(block);
}

}  // namespace

void* operator new(std::size_t size) { return CountedAllocation(size); }
void* operator new[](std::size_t size) { return CountedAllocation(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return CountedAllocation(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& nothrow) noexcept { return operator new(size, nothrow); }
void operator delete(void* block) noexcept { CountedRelease(block); }
void operator delete[](void* block) noexcept { CountedRelease(block); }
void operator delete(void* block, std::size_t) noexcept { CountedRelease(block); }
void operator delete[](void* block, std::size_t) noexcept { CountedRelease(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { CountedRelease(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { CountedRelease(block); }

namespace {

using NORXNXA20::TCIMValue;

class LargeValueMemoryTest : public TNamespaceCellTest {};

TEST_F(LargeValueMemoryTest, AFourMegabyteValueIsHeldTwiceAtMost) {
  constexpr std::size_t kValueSize = 4 * 1024 * 1024;
  std::string value;
  value.reserve(kValueSize);
  while (value.size() < kValueSize) value += static_cast<char>('0' + value.size() % 10);

  NORXNXA20::TNamespaceBuilder builder;
  builder.DefineClass("CIM_Device").Key("DeviceID", TCIMValue::TType::String).Property("Text", TCIMValue::TType::String);
  const std::string path = builder.AddInstance("CIM_Device", {{"DeviceID", TCIMValue("d")}, {"Text", TCIMValue(value)}});
  Open(builder.Build());
  writer.SetGeometry(0, 40);
  const NORXNXA20::PCIMInstance instance = Instance(path);
  const TReportProperty column = Column("Text", "100");  // 38 wide, cut at 35

  liveBytes.store(0);
  peakLiveBytes.store(0);
  countingHeap.store(true);
  writer.BeginTableRow(false);
  writer.WriteInstanceCell(instance, column);
  writer.EndTableRow();
  countingHeap.store(false);

  EXPECT_LE(peakLiveBytes.load(), static_cast<std::int64_t>(2 * kValueSize + 64 * 1024));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"| " + value.substr(0, 35) + "    |", "| " + value.substr(35) + " |"}));
}

}  // namespace
