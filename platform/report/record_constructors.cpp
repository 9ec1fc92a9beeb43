// The report library's default constructors of the records it builds.
#include "report/report.h"
#include "report/report_parameters.h"

TReportParameters::TReportParameters() : flag1(false), flag2(false) {}

TReportParameters::TReportClass::TReportClass()
    : flag1(false), flag2(false), number1(0), flag3(false), flag4(false), flag5(false), number2(0) {}

TReportParameters::TInstanceSorter::TSortKey::TSortKey() : flag1(false), flag2(false) {}

TReportParametersBuilder::TReportParametersBuilder() : flag(false) {}
