// TTextOutput: the text the writer's operations produce, handed to the report file line-complete.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "writer/report_file.h"

class TOutputOperation;

// Operations append their text here; the completed lines go to the file in blocks of whole lines,
// one write each, once the outermost open operation finishes with a block's worth held, and the
// rest when the report ends or fails. A report takes one write per block, not one per operation:
// a machine's sections are some hundred operations. The file never ends inside a line before the
// report ends, and a failing report's partial file holds everything its operations completed.
class TTextOutput {
 public:
  explicit TTextOutput(TReportFile& reportFile) : file(reportFile) {}
  TTextOutput(const TTextOutput&) = delete;
  TTextOutput& operator=(const TTextOutput&) = delete;

  std::string& Text() { return buffer; }
  bool IsOperationOpen() const { return openOperations > 0; }

  // One write of the completed lines once a block's worth is held; nothing before, or when no
  // line is complete. The first lines go at once, and every commit after a refused write tries
  // again, so that a file the system refuses (a full disk) fails the report at its first
  // operation and at each one after. Without an open file the text is dropped. A write the system
  // refuses is logged with the file and the system's reason and throws status 12; the file is
  // then kept as the partial report.
  void Commit() {
    if (buffer.size() >= kBlockText || !handedOver || failed) WriteCompleted();
  }
  // Inside an operation, at a line end: a block's worth goes, so that a long operation (a table
  // of many rows, a cell of a million lines) keeps its memory bounded.
  void CommitIfLarge() {
    if (buffer.size() >= kBlockText) WriteCompleted();
  }
  // For an operation that is leaving by an exception: every completed line held goes to the file
  // now, and a refused write is not reported over the failure already under way.
  void CommitAfterFailure() noexcept;
  // Writes everything, an unfinished last line too, for the end of the report. Returns false
  // when the system refuses (or refused before).
  bool CommitAll() noexcept;
  // True once a write has failed: the report is then incomplete and is never published.
  bool HasFailed() const { return failed; }
  // Forgets what a previous report left unwritten.
  void Reset();

  // Writes and bytes handed to the file so far.
  std::uint64_t CommitCount() const { return commits; }
  std::uint64_t BytesWritten() const { return bytesWritten; }
  // What the buffer holds allocated: a block and a line or so, whatever one operation writes.
  std::size_t BufferCapacity() const { return buffer.capacity(); }

 private:
  friend class TOutputOperation;
  // A block: large enough that its write costs little beside the text, small enough to be held.
  static constexpr std::size_t kBlockText = 64 * 1024;

  void WriteCompleted();
  bool WriteFront(std::size_t size);
  // One past the last line end of the buffer, or 0 when it holds none.
  std::size_t CompletedLength();

  TReportFile& file;
  std::string buffer;
  std::int32_t openOperations = 0;
  std::uint64_t commits = 0;
  std::uint64_t bytesWritten = 0;
  // The buffer holds no line end before this: what the operations appended since is searched.
  std::size_t searchedUpTo = 0;
  bool failed = false;
  // Whether this report's first lines went to the file.
  bool handedOver = false;
};

// Opens an operation on the output for the life of the object. Operations nest (WriteTable calls
// BeginTableRow and the other frame operations); only the outermost Finish commits. When an
// exception leaves the outermost operation, the completed lines held are written all the same.
class TOutputOperation {
 public:
  explicit TOutputOperation(TTextOutput& textOutput) : output(textOutput) { ++output.openOperations; }
  ~TOutputOperation() {
    if (!finished && --output.openOperations == 0) output.CommitAfterFailure();
  }
  TOutputOperation(const TOutputOperation&) = delete;
  TOutputOperation& operator=(const TOutputOperation&) = delete;

  void Finish() {
    finished = true;
    if (--output.openOperations == 0) output.Commit();
  }

 private:
  TTextOutput& output;
  bool finished = false;
};
