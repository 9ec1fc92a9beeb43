// Name/value property cells: the value of a host property object, written whole in the value
// column of a name/value table.
#include <cstdint>
#include <string>
#include <utility>

#include "writer/layout.h"
#include "writer/text_writer.h"
#include "writer/width_rules.h"

void TTextWriter::WritePropertyValueCell(PCIMInstance instance, PCIMProperty property) {
  RunOutputOperation([&](std::string&) {
    // The value column of a name/value table, whatever table is open.
    const std::int32_t width = NTextLayout::NameValueCellWidth(tableWidth, nameColumnWidth);
    const std::string name = property->GetDeclaration(TCIMContext())->GetPropertyName(TCIMContext());
    std::string value = GetPropertyValue(instance, name, NTextLayout::kBareCommaSeparator);
    const bool trimBlanks = IsRaidProviderClass(instance->GetClass(TCIMContext())->GetClassName(TCIMContext()));
    // The value is not split: it adds no continuation line to its row.
    AppendPaddedCell(std::move(value), width, trimBlanks);
  });
}
