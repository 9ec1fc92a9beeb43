// The export writer's construction, destruction, BeginReport and the operations it ignores.
#include <cerrno>
#include <exception>

#include "host/status.h"
#include "json_export/json_writer.h"
#include "writer/report_failure.h"

namespace {
// Takes a report file from opening to publication. BeginReport reads the file name from the
// context, publishes a report still open, resets the heading and table state and opens the new
// file; the destructor ends the last report through FinishReport. The exception count stored at
// the beginning lets the destructor tell a failure during the report from an exception already in
// flight before it. The hook operations leave the report untouched.
const char kFilenameKey[] = "filename";
const char kOutputSuffix[] = ".jsonl";
const char kFormatName[] = "json";
}  // namespace

TJsonWriter::TJsonWriter() = default;

// Counts are compared because a writer may itself be used while an exception unwinds: begun at 1
// and ended at 1, its report is published; at 2 it is kept as partial. Without noexcept(false) a
// refused publication would end the program instead of reaching the caller.
TJsonWriter::~TJsonWriter() noexcept(false) { FinishReport(std::uncaught_exceptions() > exceptionsAtBegin); }

void TJsonWriter::FinishReport(bool failing) {
  if (!output.IsOpen()) return;
  if (failing) {
    // The failure was reported where it happened.
    output.KeepPartial();
    return;
  }
  if (output.Publish() != 0) {
    ThrowFileFailure(kWriteFailedMessage, NORXNXA20::NStatus::FileWriteFailed, output);
  }
}

void TJsonWriter::BeginReport(PCIMNamespace reportNamespace, TCIMContext context, const std::string& text) {
  const TCIMContext::const_iterator filename = context.find(kFilenameKey);
  formatName = kFormatName;
  if (filename == context.end()) {
    ThrowReportFailure("JSON: 'filename' not passed via context", NORXNXA20::NStatus::ParameterMissing);
  }
  cimNamespace = reportNamespace;
  outputName = filename->second.ToString();
  driverText = text;

  // A second report on the same writer: the first is complete, so it is published.
  FinishReport(false);
  // The labels and the row need no reset here, as OpenTable and BeginTableRow clear them.
  section.clear();
  subsection.clear();
  machine.clear();
  tableNumber = 0;
  tableKind = TTableKind::None;
  exceptionsAtBegin = std::uncaught_exceptions();
  const int openError = output.Open(outputName + kOutputSuffix);
  if (openError != 0) {
    ThrowFileFailure(kOpenFailedMessage,
                     openError == EACCES ? NORXNXA20::NStatus::AccessDenied : NORXNXA20::NStatus::FileOpenFailed,
                     output);
  }
}

void TJsonWriter::WriterHookOne() {}
void TJsonWriter::WriterHookTwo() {}
void TJsonWriter::WriterHookThree(std::int32_t) {}
void TJsonWriter::WriterHookFour() {}
void TJsonWriter::WriterHookFive(std::int32_t) {}
void TJsonWriter::WriterHookSix() {}
void TJsonWriter::WriterHookSeven() {}
void TJsonWriter::WriterHookEight() {}
void TJsonWriter::WriterHookNine(std::int32_t, std::int32_t, std::int32_t) {}
void TJsonWriter::WriterHookTen() {}
void TJsonWriter::WriterHookMultiProperty(PCIMInstance, TReportProperty, TReportProperty, TReportProperty,
                                          TReportProperty, TReportProperty, TReportProperty, TReportProperty,
                                          TReportProperty, std::int32_t) {}
void TJsonWriter::WriterHookEleven() {}
void TJsonWriter::WriterHookTwelve(PCIMInstance) {}

void TJsonWriter::WriterHookThirteen(std::vector<PCIMInstance> instances, std::string first, std::string second) {
  // Released in the order they were given: the pointers, then the two texts.
  instances.clear();
  first.clear();
  second.clear();
}

void TJsonWriter::WriterHookFourteen() {}

void TJsonWriter::WriteParameterReport(TReportParameters parameters) { WriteGenericReport(parameters); }
void TJsonWriter::WriteSecondParameterReport(TReportParameters parameters) { WriteGenericReport(parameters); }
