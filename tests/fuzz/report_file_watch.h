// TReportFileWatch: reads what a writer operation added to the report file, straight from the
// file on disk, and checks that every completed line is there.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

class TReportFileWatch {
 public:
  explicit TReportFileWatch(const std::string& path) : descriptor(open(path.c_str(), O_RDONLY)) {
    if (descriptor < 0) Fail("the report file cannot be read back");
  }
  ~TReportFileWatch() { close(descriptor); }
  TReportFileWatch(const TReportFileWatch&) = delete;
  TReportFileWatch& operator=(const TReportFileWatch&) = delete;

  // What the writer produced since the last call: the bytes the file gained, with what the writer
  // still holds (pending) in place of what it held before. The file must hold every byte handed
  // to it (handedOver), and whole lines only.
  std::string Added(const std::string& pending, std::uint64_t handedOver) {
    struct stat status {};
    if (fstat(descriptor, &status) != 0) Fail("the report file cannot be examined");
    const auto size = static_cast<std::size_t>(status.st_size);
    if (handedOver != size) {
      std::fprintf(stderr, "%llu bytes handed over, file of %zu bytes\n", static_cast<unsigned long long>(handedOver), size);
      Fail("the report file lacks what the writer handed over");
    }
    if (size < fileSize) Fail("the report file shrank");
    std::string gained(size - fileSize, '\0');
    std::size_t done = 0;
    while (done < gained.size()) {
      const ssize_t got = pread(descriptor, &gained[done], gained.size() - done, static_cast<off_t>(fileSize + done));
      if (got <= 0) Fail("the report file cannot be read back");
      done += static_cast<std::size_t>(got);
    }
    if (!gained.empty() && gained.back() != '\n') Fail("the report file ends inside a line");
    fileSize = size;
    // The text so far is the file and then what is pending; what was pending before is now
    // either still pending (grown) or in the file.
    const std::size_t before = text.size();
    text.resize(before - heldBack);
    text += gained;
    text += pending;
    heldBack = pending.size();
    if (text.size() < before) Fail("the writer's text shrank");
    return text.substr(before);
  }

  // Everything the writer produced so far: the file and what is pending.
  const std::string& Text() const { return text; }

  [[noreturn]] static void Fail(const char* what) {
    std::fprintf(stderr, "report file fault: %s\n", what);
    std::abort();
  }

 private:
  int descriptor;
  std::string text;
  std::size_t fileSize = 0;
  std::size_t heldBack = 0;
};
