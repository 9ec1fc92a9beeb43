// TReportRun: what one report run of TReport holds behind its shared handle.
#pragma once

#include <string>

#include "host/cim_objects.h"

class TReportRun {
 public:
  TReportRun(NORXNXA20::PCIMNamespace runNamespace, NORXNXA20::TCIMContext runContext, std::string runRootPath)
      : cimNamespace(std::move(runNamespace)), context(std::move(runContext)), rootPath(std::move(runRootPath)) {}

  NORXNXA20::PCIMNamespace cimNamespace;
  NORXNXA20::TCIMContext context;
  std::string rootPath;
};
