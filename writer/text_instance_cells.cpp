// Instance property cells: a value read from the instance or through an association, cut to the
// column and continued on the row's continuation lines; and the texts that shape cell values.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "writer/layout.h"
#include "writer/text_writer.h"

namespace {

// Cells of these provider classes arrive blank-padded to fixed lengths and are filled trimmed.
// Views, so that a class of another length is told apart without reading its name.
constexpr std::string_view RaidProviderClasses[] = {
    "ORXSG_zcLogicalDisk",
    "ORXSG_zcDiskDrive",
    "ORXSG_zcSCSIProtocolController",
    "ORXSG_zcDiskGroup",
};

}  // namespace

void TTextWriter::WriteInstanceCell(PCIMInstance instance, TReportProperty property) {
  RunOutputOperation([&](std::string&) {
    const std::int32_t width = ValueCellWidth(property);

    std::string value;
    if (property.HasAssociationTarget()) {
      // Associated values always go one to a line, whatever the column's own separator says.
      const std::string separator = GetArraySeparatorText(TReportProperty::SeparatorLineBreak);
      value = GetPropertyValueFromAssociation(instance, property.GetProperty(), property.GetAssociationClass(),
                                              property.GetAssociationTarget(), separator);
      if (property.HasSecondaryAssociationTarget() && value.empty()) {
        value = GetPropertyValueFromAssociation(instance, property.GetProperty(), property.GetAssociationClass(),
                                                property.GetSecondaryAssociationTarget(), separator);
      }
    } else {
      value = GetPropertyValue(instance, property.GetProperty(),
                               GetArraySeparatorText(property.GetArrayValueSeparator()));
    }

    // The split as SplitCellText makes it, the line into the cell buffer and the rest kept in
    // the value's own storage.
    NTextLayout::TCellCursor text(std::move(value));
    text.NextLine(width, truncation, cellText);
    const bool trimBlanks = IsRaidProviderClass(instance->GetClass(TCIMContext())->GetClassName(TCIMContext()));

    cellText = PadString(std::move(cellText), width, trimBlanks);
    AppendCell(cellText);
    RecordCell(width, std::move(text).TakeRest());
  });
}

std::string TTextWriter::GetArraySeparatorText(TReportProperty::ArrayValueSeparator separator) {
  switch (separator) {
    case TReportProperty::SeparatorLineBreak:
      return NTextLayout::kLineBreakSeparator;
    case TReportProperty::SeparatorComma:
      return NTextLayout::kCommaSeparator;
    case TReportProperty::SeparatorDash:
      return NTextLayout::kDashSeparator;
    case TReportProperty::SeparatorSpace:
    default:
      return NTextLayout::kSpaceSeparator;
  }
}

std::string TTextWriter::EscapeText(std::string text) {
  return text;  // plain text needs no escaping
}

bool TTextWriter::IsRaidProviderClass(const std::string& className) {
  for (const std::string_view raidClass : RaidProviderClasses) {
    if (className == raidClass) {
      return true;
    }
  }
  return false;
}
