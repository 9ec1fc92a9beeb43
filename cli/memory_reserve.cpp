// The memory reserve of the program: freed at the first failed allocation.
#include "cli/memory_reserve.h"

#include <cstdlib>
#include <new>

namespace NCimreport {

namespace {

void* reserve = nullptr;

// The allocation that failed still fails, with std::bad_alloc, but what unwinds from it finds
// the reserve's memory free.
void GiveBackReserve() {
  std::free(reserve);
  reserve = nullptr;
  std::set_new_handler(nullptr);
  throw std::bad_alloc();
}

}  // namespace

bool KeepMemoryReserve(std::size_t bytes) {
  reserve = std::malloc(bytes);
  if (reserve == nullptr) return false;
  std::set_new_handler(GiveBackReserve);
  return true;
}

}  // namespace NCimreport
