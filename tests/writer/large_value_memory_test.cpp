// The memory of a large value on its way through a cell: counted by this program's own operator
// new and delete, a 4 MB value is never held more than twice at once.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/counted_heap.h"
#include "writer/namespace_cell_fixture.h"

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

  NCountedHeap::Start();
  writer.BeginTableRow(false);
  writer.WriteInstanceCell(instance, column);
  writer.EndTableRow();
  const std::int64_t peak = NCountedHeap::Stop();

  EXPECT_LE(peak, static_cast<std::int64_t>(2 * kValueSize + 64 * 1024));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"| " + value.substr(0, 35) + "    |", "| " + value.substr(35) + " |"}));
}

// An array value read from its instance is a copy that shares the elements: reading a
// million-element array costs no copy of a million strings, only the cell's own text.
TEST_F(LargeValueMemoryTest, AnArrayReadFromItsInstanceSharesItsElements) {
  constexpr std::size_t kElements = 1000000;
  std::vector<TCIMValue> elements;
  for (std::size_t element = 0; element < kElements; ++element) {
    elements.emplace_back("element number " + std::to_string(element));  // beyond the short-string buffer
  }
  NORXNXA20::TNamespaceBuilder builder;
  builder.DefineClass("CIM_Device").Key("DeviceID", TCIMValue::TType::String).Property("Names", TCIMValue::TType::String, true);
  const std::string path = builder.AddInstance(
      "CIM_Device", {{"DeviceID", TCIMValue("d")}, {"Names", TCIMValue::Array(TCIMValue::TType::String, elements)}});
  elements.clear();
  const NORXNXA20::PCIMNamespace cimNamespace = builder.Build();
  const NORXNXA20::PCIMInstance instance = cimNamespace->GetInstance(path, {});

  NCountedHeap::Start();
  const TCIMValue first = instance->GetPropertyValue("Names", {});
  const TCIMValue second = first;
  const std::int64_t peak = NCountedHeap::Stop();

  ASSERT_EQ(second.GetElements().size(), kElements);
  EXPECT_LE(peak, 1024);  // a million strings of 30 bytes would be some 48 MB
}

}  // namespace
