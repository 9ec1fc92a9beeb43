// TReportFile: the report file, written as a temporary file beside it and replaced whole.
#pragma once

#include <cstddef>
#include <string>

#include "file_rules/file_replacement.h"

// The report is written into a new file in the report's folder (TFileReplacement: no link that
// another user planted in a shared folder is followed, and the owner of the report replaced is
// kept only where that owner could have put it there). When the report is complete, Publish
// flushes it to the disk, renames it over the report and removes a partial report that an
// earlier run left; after a failure KeepPartial renames it to "<report>.partial". The report
// itself is never written in place, so a failed or killed run leaves the previous report as it
// was, and of two runs at once each publishes a whole report.
class TReportFile {
 public:
  TReportFile() = default;
  // Closes a file still open and keeps it as the partial report.
  ~TReportFile() { KeepPartial(); }
  TReportFile(const TReportFile&) = delete;
  TReportFile& operator=(const TReportFile&) = delete;

  // Starts a report that is to become path. Returns 0, or the system error number of what
  // failed, with Reason() saying what it was ("Permission denied", "Is a directory"...).
  int Open(const std::string& path);
  bool IsOpen() const { return file.IsOpen(); }

  // Hands size bytes to the system. Returns 0 or the system error number.
  int Write(const char* data, std::size_t size);
  // Flushes the file to the disk and renames it over the report. Returns 0 or the system error
  // number; after a failure the file is kept as the partial report, when it can be.
  int Publish();
  // Closes the file and renames it to the partial report, whatever happened before.
  void KeepPartial() noexcept;

  // The report's path as Open received it, and the partial report's.
  const std::string& Path() const { return reportPath; }
  std::string PartialPath() const { return file.TargetPath() + kPartialSuffix; }
  // Whether the last report of this file was kept as the partial report.
  bool PartialKept() const { return partialKept; }
  // The file being written, while it is open.
  const std::string& TemporaryPath() const { return file.TemporaryPath(); }
  // The system's text for the last failure.
  const std::string& Reason() const { return reason; }

 private:
  static constexpr char kPartialSuffix[] = ".partial";

  int Fail(int error);

  TFileReplacement file;
  std::string reportPath;  // as given
  std::string reason;
  bool partialKept = false;
};
