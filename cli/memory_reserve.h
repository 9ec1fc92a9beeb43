// A reserve of memory given back when the heap first runs out, so that the program can unwind
// and say "out of memory": some destructors (the JSON library's among them) allocate while they
// run, and an allocation that fails inside a destructor would end the program with no word.
#pragma once

#include <cstddef>

namespace NCimreport {

// Sets the reserve aside and installs the handler that gives it back and then throws
// std::bad_alloc, as a failed allocation does; false when there is not even the memory for the
// reserve. Call once, first thing in main. The reserve is larger than the least the C library
// maps when its heap cannot grow in place (1 MiB), so that what unwinds can always allocate.
bool KeepMemoryReserve(std::size_t bytes = 2u << 20);

}  // namespace NCimreport
