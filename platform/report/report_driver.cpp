// TReport: the report driver.
#include <boost/make_shared.hpp>

#include "platform/report/report_run.h"
#include "report/report.h"
#include "writer/writer.h"

TReport::TReport(NORXNXA20::PCIMNamespace cimNamespace, NORXNXA20::TCIMContext context, std::string rootPath)
    : handle(boost::make_shared<TReportRun>(cimNamespace, context, rootPath)), flag(false) {}

void TReport::Write(TWriter* writer, NORXNXA20::TCIMContext context) {
  writer->BeginReport(handle->cimNamespace, context, handle->rootPath);
}
