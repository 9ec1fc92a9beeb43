// Handing the completed lines of the writer's operations to the report file.
#include "writer/text_output.h"

#include "host/status.h"
#include "writer/layout.h"
#include "writer/report_failure.h"

bool TTextOutput::WriteFront(std::size_t size) {
  if (size == 0) return !failed;
  if (failed || !file.IsOpen()) {
    buffer.erase(0, size);
    return !failed;
  }
  const int error = file.Write(buffer.data(), size);
  ++commits;
  if (error == 0) bytesWritten += size;
  buffer.erase(0, size);  // keeps its capacity for the next operation
  if (error != 0) failed = true;
  return error == 0;
}

void TTextOutput::Commit() {
  const std::size_t lastLineEnd = buffer.rfind(NTextLayout::kLineEnd);
  if (lastLineEnd == std::string::npos) return;
  if (!WriteFront(lastLineEnd + 1)) {
    ThrowFileFailure(kWriteFailedMessage, NORXNXA20::NStatus::FileWriteFailed, file, true);
  }
}

void TTextOutput::CommitAfterFailure() noexcept {
  const std::size_t lastLineEnd = buffer.rfind(NTextLayout::kLineEnd);
  if (lastLineEnd != std::string::npos) WriteFront(lastLineEnd + 1);
}

bool TTextOutput::CommitAll() noexcept { return WriteFront(buffer.size()); }

void TTextOutput::Reset() {
  buffer.clear();
  failed = false;
}
