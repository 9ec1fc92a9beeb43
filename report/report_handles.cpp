// The special members of TReport and TReportParametersBuilder. Their handle shares one object
// with every copy; boost::shared_ptr takes the new reference before it lets go of the old one.
#include "report/report.h"

TReport::TReport(const TReport& other) = default;
TReport& TReport::operator=(const TReport& other) = default;
TReport::~TReport() = default;

TReportParametersBuilder::TReportParametersBuilder(const TReportParametersBuilder& other) = default;
TReportParametersBuilder& TReportParametersBuilder::operator=(const TReportParametersBuilder& other) = default;
TReportParametersBuilder::~TReportParametersBuilder() = default;
