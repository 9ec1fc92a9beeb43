// The report of two compared inventories, from a namespace of change records.
#pragma once

#include "host/cim_objects.h"
#include "platform/report/report_run.h"
#include "writer/writer.h"

namespace NReportDriver {

// True when the namespace holds the records of a comparison (docs/inventory-changes.md).
bool IsChangeNamespace(const NORXNXA20::PCIMNamespace& cimNamespace);

// The whole report: what was compared, the count of changes per section ("No changes" when
// there are none), then every change with its old and new value shown as the inventory report
// shows them.
void WriteChangeReport(TWriter& writer, const TReportRun& run, NORXNXA20::TCIMContext context);

}  // namespace NReportDriver
