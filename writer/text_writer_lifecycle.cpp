// The text writer's construction, destruction, BeginReport and the operations plain text ignores.
#include <cerrno>

#include "host/status.h"
#include "writer/report_failure.h"
#include "writer/text_writer.h"

namespace {
const char kFilenameKey[] = "filename";
const char kOutputSuffix[] = ".txt";
const char kFormatName[] = "text";
}  // namespace

TTextWriter::TTextWriter() = default;

// The stream flushes and closes the file, if it was opened, when it is destroyed.
TTextWriter::~TTextWriter() = default;

void TTextWriter::BeginReport(PCIMNamespace reportNamespace, TCIMContext context, const std::string& text) {
  const TCIMContext::const_iterator filename = context.find(kFilenameKey);
  formatName = kFormatName;
  if (filename == context.end()) {
    ThrowReportFailure("TEXT: 'filename' not passed via context", NORXNXA20::NStatus::ParameterMissing);
  }
  cimNamespace = reportNamespace;
  outputName = filename->second.ToString();
  driverText = text;

  // A second report on the same writer starts a new file instead of failing on the open stream.
  if (output.is_open()) {
    output.close();
  }
  errno = 0;
  output.open(outputName + kOutputSuffix, std::ios::out | std::ios::trunc);
  if (!output) {
    const int openError = errno;  // before the logger can change it
    ThrowReportFailure("Report: Failed to open output file",
                       openError == EACCES ? NORXNXA20::NStatus::AccessDenied : NORXNXA20::NStatus::FileOpenFailed);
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
