// The special members of TReportClass: its columns, its sorter and its nested sections are
// copied in full, to any depth.
#include "report/report_parameters.h"

typedef TReportParameters::TReportClass TReportClass;

TReportClass::TReportClass(const TReportClass& other) = default;
TReportClass& TReportClass::operator=(const TReportClass& other) = default;
TReportClass::~TReportClass() = default;
