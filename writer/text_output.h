// TTextOutput: the text one writer operation produces, handed to the report file in one write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

class TOutputOperation;

// Operations append their lines here; the outermost open operation hands them to the file with
// one write and one flush when it finishes, so every completed line is in the file when the
// operation returns, and no operation writes character by character or line by line.
class TTextOutput {
 public:
  explicit TTextOutput(std::ofstream& reportFile) : file(reportFile) {}
  TTextOutput(const TTextOutput&) = delete;
  TTextOutput& operator=(const TTextOutput&) = delete;

  std::string& Text() { return buffer; }
  bool IsOperationOpen() const { return openOperations > 0; }

  // One write and one flush of what has collected; nothing when there is nothing. Without an
  // open file the text is dropped, as the stream itself would. A write or flush the system
  // refuses logs "Report: Failed to write output file" and throws status 12.
  void Commit();
  // Commits at a line end once the text has grown large, so that a long operation (a table of
  // many rows, a cell of a million lines) keeps its memory bounded.
  void CommitIfLarge() {
    if (buffer.size() >= kLargeText) Commit();
  }
  // Commit for an operation that is leaving by an exception: the lines it completed still go to
  // the file, and a refused write is not reported over the failure already under way.
  void CommitAfterFailure() noexcept;
  // Writes handed to the file so far (benchmarks compare against the same number of writes).
  std::uint64_t CommitCount() const { return commits; }

 private:
  friend class TOutputOperation;
  static constexpr std::size_t kLargeText = 64 * 1024;

  std::ofstream& file;
  std::string buffer;
  std::int32_t openOperations = 0;
  std::uint64_t commits = 0;
};

// Opens an operation on the output for the life of the object. Operations nest (WriteTable calls
// BeginTableRow and the other frame operations); only the outermost Finish commits. When an
// exception leaves the outermost operation, what it appended is committed all the same, as a
// stream that wrote directly would already hold it.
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
