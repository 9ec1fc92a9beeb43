// TReportFile: the report file, written as a temporary file beside it and replaced whole.
#pragma once

#include <cstddef>
#include <string>

// The report is written into a new file in the report's directory, created exclusively with the
// mode the report would get (0666 less the umask, or the mode of the report it replaces). When the
// report is complete, Publish flushes it to the disk and renames it over the report; after a
// failure KeepPartial renames it to "<report>.partial". The report itself is never written in
// place, so a failed or killed run leaves the previous report as it was, and of two runs at once
// each publishes a whole report. The temporary file is locked while it is written; Open removes
// the unlocked ones that killed runs left beside the same report.
class TReportFile {
 public:
  TReportFile() = default;
  // Closes a file still open and keeps it as the partial report.
  ~TReportFile();
  TReportFile(const TReportFile&) = delete;
  TReportFile& operator=(const TReportFile&) = delete;

  // Starts a report that is to become path. Returns 0, or the system error number of what
  // failed, with Reason() saying what it was ("Permission denied", "Is a directory"...).
  int Open(const std::string& path);
  bool IsOpen() const { return descriptor >= 0; }

  // Hands size bytes to the system. Returns 0 or the system error number.
  int Write(const char* data, std::size_t size);
  // Flushes the file to the disk and renames it over the report. Returns 0 or the system error
  // number; after a failure the file is kept as the partial report.
  int Publish();
  // Closes the file and renames it to the partial report, whatever happened before.
  void KeepPartial() noexcept;

  // The report's path as Open received it, and the partial report's.
  const std::string& Path() const { return reportPath; }
  std::string PartialPath() const { return targetPath + kPartialSuffix; }
  // The file being written, while it is open.
  const std::string& TemporaryPath() const { return temporaryPath; }
  // The system's text for the last failure.
  const std::string& Reason() const { return reason; }

 private:
  static constexpr char kPartialSuffix[] = ".partial";

  int Fail(int error);
  int Fail(int error, const char* text);
  void Close() noexcept;

  std::string reportPath;  // as given
  std::string targetPath;  // what is replaced: the report, or the file its symbolic link names
  std::string temporaryPath;
  std::string reason;
  int descriptor = -1;
};
