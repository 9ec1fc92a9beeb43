// A data collection's sample as both writers show it.
#include "writer/collection_groups.h"

#include <algorithm>
#include <cstddef>

#include "writer/layout.h"

namespace NCollectionGroups {

namespace {

// The properties that describe the collection itself.
const char* const HeaderProperties[] = {"DateTimeOfCollection", "ElementName", "MachineType", "SampleInterval"};

// A sample has this many fields; where the second and third groups start (1-based).
constexpr int FieldCount = 11;
constexpr int SecondGroupField = 4;
constexpr int ThirdGroupField = 8;

}  // namespace

bool IsHeaderProperty(const std::string& name) {
  return std::any_of(std::begin(HeaderProperties), std::end(HeaderProperties),
                     [&name](const char* header) { return name == header; });
}

std::string Grouped(const std::string& sample) {
  std::string shown;
  shown.reserve(sample.size() + sizeof NTextLayout::kSecondGroupLead + sizeof NTextLayout::kThirdGroupLead);
  std::size_t next = 0;  // where the next field starts; past the end once the text is used up
  for (int field = 1; field <= FieldCount; ++field) {
    if (field == SecondGroupField) shown += NTextLayout::kSecondGroupLead;
    if (field == ThirdGroupField) shown += NTextLayout::kThirdGroupLead;
    if (next >= sample.size()) continue;
    const std::size_t end = std::min(sample.find(',', next), sample.size());
    shown.append(sample, next, end - next);
    next = end + 1;
  }
  return shown;
}

}  // namespace NCollectionGroups
