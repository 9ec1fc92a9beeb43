// Handing the completed lines of the writer's operations to the report file.
#include "writer/text_output.h"

#include <algorithm>
#include <cstring>

#include "host/status.h"
#include "writer/layout.h"
#include "writer/report_failure.h"

std::size_t TTextOutput::CompletedLength() {
  const std::size_t from = std::min(searchedUpTo, buffer.size());
  const void* lineEnd = memrchr(buffer.data() + from, NTextLayout::kLineEnd, buffer.size() - from);
  searchedUpTo = buffer.size();
  return lineEnd == nullptr ? 0 : static_cast<std::size_t>(static_cast<const char*>(lineEnd) - buffer.data()) + 1;
}

bool TTextOutput::WriteFront(std::size_t size) {
  if (size == 0) return !failed;
  if (failed || !file.IsOpen()) {
    buffer.erase(0, size);
    searchedUpTo = buffer.size();
    return !failed;
  }
  const int error = file.Write(buffer.data(), size);
  ++commits;
  handedOver = true;
  if (error == 0) bytesWritten += size;
  buffer.erase(0, size);  // keeps its capacity for the next operation
  searchedUpTo = buffer.size();
  if (error != 0) failed = true;
  return error == 0;
}

void TTextOutput::WriteCompleted() {
  const std::size_t completed = CompletedLength();
  if (completed == 0) return;
  if (!WriteFront(completed)) {
    // Kept before it is named: a partial report that cannot be made is not named.
    file.KeepPartial();
    ThrowFileFailure(kWriteFailedMessage, NORXNXA20::NStatus::FileWriteFailed, file);
  }
}

void TTextOutput::CommitAfterFailure() noexcept {
  const std::size_t completed = CompletedLength();
  if (completed != 0) WriteFront(completed);
}

bool TTextOutput::CommitAll() noexcept { return WriteFront(buffer.size()); }

void TTextOutput::Reset() {
  buffer.clear();
  searchedUpTo = 0;
  failed = false;
  handedOver = false;
}
