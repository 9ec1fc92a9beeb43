// TReportFileWatch: reads what a writer operation added to the report file, straight from the
// file on disk, and checks that nothing the stream accepted is still held back.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>

class TReportFileWatch {
 public:
  explicit TReportFileWatch(const std::string& path) : descriptor(open(path.c_str(), O_RDONLY)) {
    if (descriptor < 0) Fail("the report file cannot be read back");
  }
  ~TReportFileWatch() { close(descriptor); }
  TReportFileWatch(const TReportFileWatch&) = delete;
  TReportFileWatch& operator=(const TReportFileWatch&) = delete;

  // The bytes the file gained since the last call. The stream's own position must equal the
  // file's size: everything handed over is on disk, nothing waits in a buffer.
  std::string Added(std::ostream& stream) {
    struct stat status {};
    if (fstat(descriptor, &status) != 0) Fail("the report file cannot be examined");
    const auto size = static_cast<std::size_t>(status.st_size);
    const std::streamoff streamPosition = stream.tellp();
    if (streamPosition < 0 || static_cast<std::size_t>(streamPosition) != size) {
      std::fprintf(stderr, "stream at %lld, file of %zu bytes\n", static_cast<long long>(streamPosition), size);
      Fail("the report file lacks what the stream was given");
    }
    if (size < text.size()) Fail("the report file shrank");
    const std::size_t before = text.size();
    text.resize(size);
    std::size_t done = before;
    while (done < size) {
      const ssize_t got = pread(descriptor, &text[done], size - done, static_cast<off_t>(done));
      if (got <= 0) Fail("the report file cannot be read back");
      done += static_cast<std::size_t>(got);
    }
    return text.substr(before);
  }

  // Everything in the file so far.
  const std::string& Text() const { return text; }

  [[noreturn]] static void Fail(const char* what) {
    std::fprintf(stderr, "report file fault: %s\n", what);
    std::abort();
  }

 private:
  int descriptor;
  std::string text;
};
