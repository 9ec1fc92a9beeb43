// The special members of TReportParameters: a deep copy of the whole tree of class sections.
#include "report/report_parameters.h"

TReportParameters::TReportParameters(const TReportParameters& other) = default;

// The vector assignment reuses, copies or destroys sections as needed; assigning a record to
// itself leaves it unchanged.
TReportParameters& TReportParameters::operator=(const TReportParameters& other) = default;

TReportParameters::~TReportParameters() = default;
