// The report library's accessors of TReportProperty.
#include "report/report_parameters.h"

// Getters that hand out the record's strings by value, so changing a result leaves the record as
// it was.
typedef TReportParameters::TReportProperty TReportProperty;

std::string TReportProperty::GetProperty() { return propertyName; }
// Text, not a number: WriteSensorTable stores a percent of 25 as "25".
std::string TReportProperty::GetColumnWidth() { return columnWidth; }
std::string TReportProperty::GetLabel() { return label; }
std::string TReportProperty::GetAssociationClass() { return associationClass; }
std::string TReportProperty::GetAssociationTarget() { return associationTarget; }
std::string TReportProperty::GetSecondaryAssociationTarget() { return secondaryAssociationTarget; }
bool TReportProperty::HasAssociationTarget() { return !associationTarget.empty(); }
// Looks at its own string alone, so it can be true while HasAssociationTarget is false.
bool TReportProperty::HasSecondaryAssociationTarget() { return !secondaryAssociationTarget.empty(); }
TReportProperty::ArrayValueSeparator TReportProperty::GetArrayValueSeparator() { return separator; }
