// TReport, the report driver of one report run, and TReportParametersBuilder. Both hold their
// state behind a shared handle: copies share one object.
#pragma once

#include <string>

#include <boost/shared_ptr.hpp>

#include "host/cim_objects.h"
#include "host/visibility.h"
#include "report/report_parameters.h"

class TWriter;
class TReportRun;         // report library: the state of one run
class TReportDefinition;  // report library: which classes and columns a report shows

class HOST_API TReport {
 public:
  // Report library.
  TReport(NORXNXA20::PCIMNamespace cimNamespace, NORXNXA20::TCIMContext context, std::string rootPath);
  // Drives the writer through the whole report (report library). Writer exceptions pass through.
  void Write(TWriter* writer, NORXNXA20::TCIMContext context);

  TEXT_API TReport(const TReport& other);             // plug-in
  TEXT_API TReport& operator=(const TReport& other);  // plug-in
  TEXT_API ~TReport();                                // plug-in

  boost::shared_ptr<TReportRun> handle;
  std::string text1;
  std::string text2;
  std::string text3;
  bool flag;
};

class HOST_API TReportParametersBuilder {
 public:
  TReportParametersBuilder();  // report library

  TEXT_API TReportParametersBuilder(const TReportParametersBuilder& other);             // plug-in
  TEXT_API TReportParametersBuilder& operator=(const TReportParametersBuilder& other);  // plug-in
  TEXT_API ~TReportParametersBuilder();                                                 // plug-in

  boost::shared_ptr<TReportDefinition> handle;
  std::string text;
  bool flag;
};
