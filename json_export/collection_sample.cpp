// A data collection's sample as the report shows it.
#include "json_export/collection_sample.h"

#include <algorithm>

#include "writer/layout.h"

namespace NCollectionSample {

bool IsHeaderProperty(const std::string& name) {
  return name == "DateTimeOfCollection" || name == "ElementName" || name == "MachineType" || name == "SampleInterval";
}

std::string Grouped(const std::string& sample) {
  constexpr int kFields = 11;
  std::string shown;
  std::size_t next = 0;  // where the next field starts; past the end once the text is used up
  for (int field = 1; field <= kFields; ++field) {
    if (field == 4) shown += NTextLayout::kSecondGroupLead;
    if (field == 8) shown += NTextLayout::kThirdGroupLead;
    if (next >= sample.size()) continue;
    const std::size_t end = std::min(sample.find(',', next), sample.size());
    shown.append(sample, next, end - next);
    next = end + 1;
  }
  return shown;
}

}  // namespace NCollectionSample
