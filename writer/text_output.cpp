// Handing an operation's text to the report file.
#include "writer/text_output.h"

#include "host/status.h"
#include "writer/report_failure.h"

void TTextOutput::Commit() {
  if (buffer.empty()) return;
  if (!file.is_open()) {
    buffer.clear();
    return;
  }
  file.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
  file.flush();
  ++commits;
  buffer.clear();  // keeps its capacity for the next operation
  if (!file) {
    ThrowReportFailure("Report: Failed to write output file", NORXNXA20::NStatus::FileWriteFailed);
  }
}

void TTextOutput::CommitAfterFailure() noexcept {
  if (file.is_open() && !buffer.empty()) {
    file.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    file.flush();
    ++commits;
  }
  buffer.clear();
}
