// TTextOutput: the text the writer's operations produce, handed to the report file line-complete.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "writer/report_file.h"

class TOutputOperation;

// Operations append their text here; when the outermost open operation finishes, every line it
// completed goes to the file in one write, and a line not yet ended stays here until an operation
// ends it. So every completed line is in the file when its operation returns, and an operation
// that completes no line (the lead of a row, a cell) writes nothing.
class TTextOutput {
 public:
  explicit TTextOutput(TReportFile& reportFile) : file(reportFile) {}
  TTextOutput(const TTextOutput&) = delete;
  TTextOutput& operator=(const TTextOutput&) = delete;

  std::string& Text() { return buffer; }
  bool IsOperationOpen() const { return openOperations > 0; }

  // One write of the completed lines; nothing when no line is complete. Without an open file the
  // text is dropped. A write the system refuses is logged with the file and the system's reason
  // and throws status 12; the file is then kept as the partial report.
  void Commit();
  // Commits at a line end once the text has grown large, so that a long operation (a table of
  // many rows, a cell of a million lines) keeps its memory bounded.
  void CommitIfLarge() {
    if (buffer.size() >= kLargeText) Commit();
  }
  // Commit for an operation that is leaving by an exception: the lines it completed still go to
  // the file, and a refused write is not reported over the failure already under way.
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
  // What the buffer holds allocated: bounded by CommitIfLarge whatever one operation writes.
  std::size_t BufferCapacity() const { return buffer.capacity(); }

 private:
  friend class TOutputOperation;
  static constexpr std::size_t kLargeText = 64 * 1024;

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
};

// Opens an operation on the output for the life of the object. Operations nest (WriteTable calls
// BeginTableRow and the other frame operations); only the outermost Finish commits. When an
// exception leaves the outermost operation, the lines it completed are committed all the same.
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
