// The heap counted by the program's own operator new and delete: the most bytes live at once
// while counting. It defines the replaceable operators, so one source file of a program includes it.
#pragma once

#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace NCountedHeap {

// Blocks made before the count began may end within it, so the live count is signed and relative.
// Each on a cache line of its own: the flag that every allocation reads is not written beside it.
inline constexpr std::size_t cacheLine = 64;
alignas(cacheLine) inline std::atomic<bool> counting{false};
alignas(cacheLine) inline std::atomic<std::int64_t> liveBytes{0};
alignas(cacheLine) inline std::atomic<std::int64_t> peakLiveBytes{0};
alignas(cacheLine) inline std::atomic<std::int64_t> allocations{0};

// The thread that starts the count counts each block at once. Any other thread adds its blocks
// to the shared count a slice at a time, so that threads allocating at once do not wait on one
// another's count: the peak is exact for one thread, and within a slice per other thread.
inline constexpr std::int64_t sliceBytes = 16 * 1024;
inline thread_local bool countsEachBlock = false;
inline thread_local std::int64_t unsharedBytes = 0;
inline thread_local std::int64_t unsharedAllocations = 0;

// Starts counting from zero; the program runs at the allocator's own speed otherwise.
inline void Start() {
  liveBytes.store(0);
  peakLiveBytes.store(0);
  allocations.store(0);
  countsEachBlock = true;
  unsharedBytes = 0;
  unsharedAllocations = 0;
  counting.store(true);
}
// The blocks allocated while counting.
inline std::int64_t Allocations() { return allocations.load(); }
// Stops counting; returns the most bytes that were live at once beyond those at the start.
inline std::int64_t Stop() {
  counting.store(false);
  return peakLiveBytes.load();
}

inline void Count(std::int64_t bytes, std::int64_t blocks) {
  unsharedBytes += bytes;
  unsharedAllocations += blocks;
  if (!countsEachBlock && unsharedBytes < sliceBytes && unsharedBytes > -sliceBytes) return;
  allocations.fetch_add(unsharedAllocations, std::memory_order_relaxed);
  const std::int64_t live = liveBytes.fetch_add(unsharedBytes, std::memory_order_relaxed) + unsharedBytes;
  unsharedBytes = 0;
  unsharedAllocations = 0;
  std::int64_t peak = peakLiveBytes.load(std::memory_order_relaxed);
  while (live > peak && !peakLiveBytes.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
  }
}

inline void* Allocate(std::size_t size) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  if (!counting.load(std::memory_order_relaxed)) return block;
  Count(static_cast<std::int64_t>(malloc_usable_size(block)), 1);
  return block;
}

inline void Release(void* block) noexcept {
  if (block == nullptr) return;
  if (counting.load(std::memory_order_relaxed)) Count(-static_cast<std::int64_t>(malloc_usable_size(block)), 0);
  std::free(block);
}

}  // namespace NCountedHeap

void* operator new(std::size_t size) { return NCountedHeap::Allocate(size); }
void* operator new[](std::size_t size) { return NCountedHeap::Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return NCountedHeap::Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& nothrow) noexcept { return operator new(size, nothrow); }
void operator delete(void* block) noexcept { NCountedHeap::Release(block); }
void operator delete[](void* block) noexcept { NCountedHeap::Release(block); }
void operator delete(void* block, std::size_t) noexcept { NCountedHeap::Release(block); }
void operator delete[](void* block, std::size_t) noexcept { NCountedHeap::Release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { NCountedHeap::Release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { NCountedHeap::Release(block); }
