// The work on pairs of machines of two fleets done on a few threads beside the caller.
#include "namespace_model/comparing_threads.h"

#include <algorithm>
#include <utility>

#include "namespace_model/worker_threads.h"

namespace NCimreport {

TComparingThreads::TComparingThreads(std::size_t threads, std::size_t waiting) : most(std::max<std::size_t>(waiting, 1)) {
  workers = StartWorkers(threads, [this] { Work(); });  // none: Run does the tasks
}

TComparingThreads::~TComparingThreads() {
  {
    const std::lock_guard<std::mutex> lock(mutex);
    stopping = true;
  }
  changed.notify_all();
  for (std::thread& worker : workers) worker.join();
}

void TComparingThreads::Run(TTask task) {
  if (workers.empty()) {
    task(ownMemo);
    return;
  }
  {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return tasks.size() < most; });
    tasks.push_back(std::move(task));
  }
  changed.notify_all();
}

void TComparingThreads::Wait() {
  std::unique_lock<std::mutex> lock(mutex);
  changed.wait(lock, [&] { return tasks.empty() && running == 0; });
}

void TComparingThreads::Work() {
  TPairComparisonMemo memo;
  std::unique_lock<std::mutex> lock(mutex);
  for (;;) {
    changed.wait(lock, [&] { return stopping || !tasks.empty(); });
    if (tasks.empty()) return;  // stopping, with every task done
    TTask task = std::move(tasks.front());
    tasks.pop_front();
    ++running;
    lock.unlock();
    changed.notify_all();  // room for another task
    task(memo);
    task = nullptr;  // what the task holds is let go here, on this thread
    lock.lock();
    --running;
    changed.notify_all();
  }
}

}  // namespace NCimreport
