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
inline std::atomic<bool> counting{false};
inline std::atomic<std::int64_t> liveBytes{0};
inline std::atomic<std::int64_t> peakLiveBytes{0};
inline std::atomic<std::int64_t> allocations{0};

// Starts counting from zero; the program runs at the allocator's own speed otherwise.
inline void Start() {
  liveBytes.store(0);
  peakLiveBytes.store(0);
  allocations.store(0);
  counting.store(true);
}
// The blocks allocated while counting.
inline std::int64_t Allocations() { return allocations.load(); }
// Stops counting; returns the most bytes that were live at once beyond those at the start.
inline std::int64_t Stop() {
  counting.store(false);
  return peakLiveBytes.load();
}

inline void* Allocate(std::size_t size) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  if (!counting.load(std::memory_order_relaxed)) return block;
  allocations.fetch_add(1, std::memory_order_relaxed);
  const auto bytes = static_cast<std::int64_t>(malloc_usable_size(block));
  const std::int64_t live = liveBytes.fetch_add(bytes, std::memory_order_relaxed) + bytes;
  std::int64_t peak = peakLiveBytes.load(std::memory_order_relaxed);
  while (live > peak && !peakLiveBytes.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
  }
  return block;
}

inline void Release(void* block) noexcept {
  if (block == nullptr) return;
  if (counting.load(std::memory_order_relaxed)) {
    liveBytes.fetch_sub(static_cast<std::int64_t>(malloc_usable_size(block)), std::memory_order_relaxed);
  }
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
