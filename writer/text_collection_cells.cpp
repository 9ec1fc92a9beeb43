// Collection value cells: a data-collection instance's header properties as they are, and every
// other property's eleven comma-separated fields regrouped into three.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "writer/layout.h"
#include "writer/text_writer.h"
#include "writer/width_rules.h"

namespace {

// The properties that describe the collection itself; their values are shown unchanged.
const char* const CollectionHeaderProperties[] = {
    "DateTimeOfCollection",
    "ElementName",
    "MachineType",
    "SampleInterval",
};

// A sample has this many fields; later ones are dropped.
constexpr int SampleFieldCount = 11;
// Where the groups start (1-based field numbers), and what goes in front of each.
constexpr int SecondGroupField = 4;
constexpr int ThirdGroupField = 8;

bool IsCollectionHeaderProperty(const std::string& name) {
  for (const char* headerProperty : CollectionHeaderProperties) {
    if (name == headerProperty) {
      return true;
    }
  }
  return false;
}

}  // namespace

void TTextWriter::WriteCollectionValueCell(PCIMInstance instance, PCIMProperty property) {
  RunOutputOperation([&](std::string&) {
    // The value column of a name/value table, whatever table is open.
    const std::int32_t width = NTextLayout::NameValueCellWidth(tableWidth, nameColumnWidth);
    const std::string name = property->GetDeclaration(TCIMContext())->GetPropertyName(TCIMContext());
    std::string value = GetPropertyValue(instance, name, NTextLayout::kBareCommaSeparator);
    AppendPaddedCell(IsCollectionHeaderProperty(name) ? std::move(value) : RegroupCollectionValue(value), width);
  });
}

std::string TTextWriter::RegroupCollectionValue(const std::string& text) {
  std::string result;
  result.reserve(text.size() + sizeof NTextLayout::kSecondGroupLead + sizeof NTextLayout::kThirdGroupLead);
  std::size_t position = 0;  // start of what is left of the text
  for (int field = 1; field <= SampleFieldCount; ++field) {
    if (field == SecondGroupField) {
      result += NTextLayout::kSecondGroupLead;
    } else if (field == ThirdGroupField) {
      result += NTextLayout::kThirdGroupLead;
    }
    if (position >= text.size()) {
      continue;
    }
    const std::size_t comma = text.find(',', position);
    if (comma == std::string::npos) {
      result.append(text, position, std::string::npos);
      position = text.size();
    } else {
      result.append(text, position, comma - position);
      position = comma + 1;
    }
  }
  return result;
}
