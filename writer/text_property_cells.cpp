// Name/value property cells: the value of a host property object, written whole in the value
// column of a name/value table.
#include <cstdint>
#include <string>
#include <utility>

#include "writer/layout.h"
#include "writer/text_writer.h"
#include "writer/width_rules.h"

namespace {

// Array elements of a name/value cell are joined by a bare comma.
const char PropertyArraySeparator[] = ",";

}  // namespace

void TTextWriter::WritePropertyValueCell(PCIMInstance instance, PCIMProperty property) {
  TOutputOperation operation(textOutput);
  // The value column of a name/value table, whatever table is open.
  const std::int32_t width = NTextLayout::NameValueCellWidth(tableWidth, nameColumnWidth);
  const std::string name = property->GetDeclaration(TCIMContext())->GetPropertyName(TCIMContext());
  std::string value = GetPropertyValue(instance, name, PropertyArraySeparator);
  const std::string className = instance->GetClass(TCIMContext())->GetClassName(TCIMContext());
  const bool trimBlanks = IsRaidProviderClass(className);

  // The value is not split: it adds no continuation line to its row.
  std::string& out = textOutput.Text();
  out += PadString(std::move(value), width, trimBlanks);
  out += NTextLayout::kCellEnd;
  operation.Finish();
}
