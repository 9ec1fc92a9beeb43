// StartWorkers: the few threads a pool of the program's runs its work on.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <system_error>
#include <thread>
#include <vector>

namespace NCimreport {

// Up to `wanted` threads, each running work, fewer on a machine of fewer cores, and as many as
// could be started when the system gives no more (none, maybe): the caller does what they do not.
inline std::vector<std::thread> StartWorkers(std::size_t wanted, const std::function<void()>& work) {
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t count = std::min(wanted, cores);
  std::vector<std::thread> workers;
  workers.reserve(count);  // so that only starting a thread can fail once one runs
  try {
    while (workers.size() < count) workers.emplace_back(work);
  } catch (const std::system_error&) {
  }
  return workers;
}

}  // namespace NCimreport
