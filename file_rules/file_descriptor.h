// TFileDescriptor: an open file descriptor that is closed when it goes.
#pragma once

#include <unistd.h>

#include <utility>

class TFileDescriptor {
 public:
  TFileDescriptor() = default;
  explicit TFileDescriptor(int descriptor) : value(descriptor) {}
  ~TFileDescriptor() { Reset(); }
  TFileDescriptor(TFileDescriptor&& other) noexcept : value(std::exchange(other.value, -1)) {}
  TFileDescriptor& operator=(TFileDescriptor&& other) noexcept {
    if (this != &other) {
      Reset();
      value = std::exchange(other.value, -1);
    }
    return *this;
  }
  TFileDescriptor(const TFileDescriptor&) = delete;
  TFileDescriptor& operator=(const TFileDescriptor&) = delete;

  int Get() const { return value; }
  bool IsOpen() const { return value >= 0; }
  // Closes it; returns close's result (0 when there was nothing to close).
  int Reset() noexcept {
    if (value < 0) return 0;
    return close(std::exchange(value, -1));
  }

 private:
  int value = -1;
};
