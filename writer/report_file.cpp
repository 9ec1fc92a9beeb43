// Writing the report into a temporary file and replacing the report with it.
#include "writer/report_file.h"

int TReportFile::Fail(int error) {
  reason = file.Reason();
  return error;
}

int TReportFile::Open(const std::string& path) {
  KeepPartial();
  reportPath = path;
  reason.clear();
  partialKept = false;
  if (const int error = file.Open(path)) return Fail(error);
  return 0;
}

int TReportFile::Write(const char* data, std::size_t size) {
  if (const int error = file.Write(data, size)) return Fail(error);
  return 0;
}

int TReportFile::Publish() {
  if (!file.IsOpen()) return 0;
  if (const int error = file.Publish()) {
    Fail(error);
    KeepPartial();
    return error;
  }
  // The partial report of an earlier run is no part of the report now published.
  file.RemoveBeside(kPartialSuffix);
  return 0;
}

void TReportFile::KeepPartial() noexcept {
  if (file.IsOpen()) partialKept = file.KeepAs(kPartialSuffix);
}
