// Collection value cells: a data-collection instance's header properties as they are, and every
// other property's eleven comma-separated fields regrouped into three (NCollectionGroups).
#include <cstdint>
#include <string>
#include <utility>

#include "writer/collection_groups.h"
#include "writer/layout.h"
#include "writer/text_writer.h"
#include "writer/width_rules.h"

void TTextWriter::WriteCollectionValueCell(PCIMInstance instance, PCIMProperty property) {
  RunOutputOperation([&](std::string&) {
    // The value column of a name/value table, whatever table is open.
    const std::int32_t width = NTextLayout::NameValueCellWidth(tableWidth, nameColumnWidth);
    const std::string name = property->GetDeclaration(TCIMContext())->GetPropertyName(TCIMContext());
    std::string value = GetPropertyValue(instance, name, NTextLayout::kBareCommaSeparator);
    AppendPaddedCell(NCollectionGroups::IsHeaderProperty(name) ? std::move(value) : NCollectionGroups::Grouped(value),
                     width);
  });
}
