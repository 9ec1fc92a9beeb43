// The special members of TReportProperty: member by member, in declaration order.
#include "report/report_parameters.h"

typedef TReportParameters::TReportProperty TReportProperty;

// The separator and the flag have no meaning until the report library sets them; zero and false
// keep a fresh record harmless.
TReportProperty::TReportProperty() : separator(SeparatorLineBreak), flag(false) {}

TReportProperty::TReportProperty(const TReportProperty& other) = default;

// Every member assigns itself safely, so self-assignment needs no test.
TReportProperty& TReportProperty::operator=(const TReportProperty& other) = default;

TReportProperty::~TReportProperty() = default;
