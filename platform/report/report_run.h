// TReportRun: what one report run of TReport holds behind its shared handle.
#pragma once

#include <string>
#include <utility>

#include "host/cim_objects.h"
#include "host/visibility.h"
#include "inventory_report/report_definition.h"

class HOST_API TReportRun {
 public:
  // The definition is not copied: it outlives the run (the built-in one lives as long as the
  // program), and a fleet's runs, one per machine, share it.
  TReportRun(NORXNXA20::PCIMNamespace runNamespace, NORXNXA20::TCIMContext runContext, std::string runRootPath,
             const TReportDefinition& runDefinition)
      : cimNamespace(std::move(runNamespace)),
        context(std::move(runContext)),
        rootPath(std::move(runRootPath)),
        definition(runDefinition) {}

  NORXNXA20::PCIMNamespace cimNamespace;
  NORXNXA20::TCIMContext context;
  std::string rootPath;
  // Which classes the report shows and how.
  const TReportDefinition& definition;
};
