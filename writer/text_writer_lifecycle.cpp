// The text writer's construction, destruction, BeginReport and the operations plain text ignores.
#include <cerrno>
#include <exception>
#include <optional>

#include "host/status.h"
#include "writer/report_failure.h"
#include "writer/text_writer.h"

namespace {
const char kFilenameKey[] = "filename";
const char kOutputSuffix[] = ".txt";
const char kFormatName[] = "text";
}  // namespace

TTextWriter::TTextWriter() = default;

TTextWriter::~TTextWriter() noexcept(false) { FinishReport(std::uncaught_exceptions() > exceptionsAtBegin); }

void TTextWriter::FinishReport(bool failing) {
  if (!output.IsOpen()) return;
  // The last lines, the unfinished one too, belong to the report, complete or partial; a write
  // refused here, of the last block, is reported here.
  const bool failedBefore = textOutput.HasFailed();
  const bool written = textOutput.CommitAll();
  if (failing || failedBefore) {
    // The failure was reported where it happened.
    output.KeepPartial();
    return;
  }
  if (!written) {
    output.KeepPartial();
    ThrowFileFailure(kWriteFailedMessage, NORXNXA20::NStatus::FileWriteFailed, output);
  }
  if (output.Publish() != 0) {
    ThrowFileFailure(kWriteFailedMessage, NORXNXA20::NStatus::FileWriteFailed, output);
  }
}

void TTextWriter::BeginReport(PCIMNamespace reportNamespace, TCIMContext context, const std::string& text) {
  const TCIMContext::const_iterator filename = context.find(kFilenameKey);
  formatName = kFormatName;
  if (filename == context.end()) {
    ThrowReportFailure("TEXT: 'filename' not passed via context", NORXNXA20::NStatus::ParameterMissing);
  }
  const std::optional<std::int32_t> width = NPageWidth::FromContext(context);
  if (!width) {
    const TCIMContext::const_iterator entry = context.find(NPageWidth::kContextKey);
    ThrowReportFailure("TEXT: 'width' is not a page width: '" + entry->second.ToString() + "'",
                       NORXNXA20::NStatus::InvalidArgument);
  }
  cimNamespace = reportNamespace;
  outputName = filename->second.ToString();
  driverText = text;

  // A second report on the same writer: the first is complete, so it is published.
  FinishReport(false);
  textOutput.Reset();
  pageWidth = *width;
  exceptionsAtBegin = std::uncaught_exceptions();
  const int openError = output.Open(outputName + kOutputSuffix);
  if (openError != 0) {
    ThrowFileFailure(kOpenFailedMessage,
                     openError == EACCES ? NORXNXA20::NStatus::AccessDenied : NORXNXA20::NStatus::FileOpenFailed,
                     output);
  }
}

void TTextWriter::WriterHookOne() {}
void TTextWriter::WriterHookTwo() {}
void TTextWriter::WriterHookThree(std::int32_t) {}
void TTextWriter::WriterHookFour() {}
void TTextWriter::WriterHookFive(std::int32_t) {}
void TTextWriter::WriterHookSix() {}
void TTextWriter::WriterHookSeven() {}
void TTextWriter::WriterHookEight() {}
void TTextWriter::WriterHookNine(std::int32_t, std::int32_t, std::int32_t) {}
void TTextWriter::WriterHookTen() {}
void TTextWriter::WriterHookMultiProperty(PCIMInstance, TReportProperty, TReportProperty, TReportProperty,
                                          TReportProperty, TReportProperty, TReportProperty, TReportProperty,
                                          TReportProperty, std::int32_t) {}
void TTextWriter::WriterHookEleven() {}
void TTextWriter::WriterHookTwelve(PCIMInstance) {}

void TTextWriter::WriterHookThirteen(std::vector<PCIMInstance> instances, std::string first, std::string second) {
  // Released in the order they were given: the pointers, then the two texts.
  instances.clear();
  first.clear();
  second.clear();
}

void TTextWriter::WriterHookFourteen() {}
void TTextWriter::TextWriterHook() {}
