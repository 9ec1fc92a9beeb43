// TOrderedWork: the steps of a sequence done ahead on a few threads, taken in their order.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "namespace_model/worker_threads.h"

namespace NCimreport {

// The steps 0 to count-1 of a sequence (each the reading of a file, say), done on worker threads
// at most `ahead` steps past the one taken last, so that memory holds a few steps' results, never
// the sequence's. Take(i) gives step i's result, or throws what the step threw, when its turn
// comes: the caller sees the steps in their order, as if done one after the other. A step is called
// from one worker at a time but from several workers at once for different steps. With no thread
// to be had, each step is done when it is taken.
template <typename T>
class TOrderedWork {
 public:
  typedef std::function<T(std::size_t step)> TStep;

  // At most `threads` workers, fewer when the machine has fewer cores, none for a step or two.
  TOrderedWork(std::size_t count, TStep stepWork, std::size_t ahead, std::size_t threads)
      : steps(count), work(std::move(stepWork)), window(std::max<std::size_t>(ahead, 1)) {
    workers = StartWorkers(std::min({threads, window, count}), [this] { Work(); });
  }

  TOrderedWork(const TOrderedWork&) = delete;
  TOrderedWork& operator=(const TOrderedWork&) = delete;

  // Steps begun are waited for; steps not begun are not done.
  ~TOrderedWork() {
    {
      const std::lock_guard<std::mutex> lock(mutex);
      stopping = true;
    }
    changed.notify_all();
    for (std::thread& worker : workers) worker.join();
  }

  // The result of step `step`, which is the step after the one taken last or a later one: the
  // results of steps passed over are let go, whatever they threw.
  T Take(std::size_t step) {
    std::unique_lock<std::mutex> lock(mutex);
    if (step < next) throw std::logic_error("TOrderedWork: a step is taken once, in order");
    next = step;
    ready.erase(ready.begin(), ready.lower_bound(step));
    const bool begunAlready = begun > step;
    if (!begunAlready) begun = step + 1;  // steps passed over and not begun are not done
    changed.notify_all();
    if (!begunAlready) {
      ++next;
      lock.unlock();
      return work(step);
    }
    changed.wait(lock, [&] { return ready.find(step) != ready.end(); });
    TResult result = std::move(ready.at(step));
    ready.erase(step);
    ++next;
    lock.unlock();
    changed.notify_all();
    if (result.failure) std::rethrow_exception(result.failure);
    return std::move(*result.value);
  }

 private:
  struct TResult {
    std::optional<T> value;
    std::exception_ptr failure;
  };

  void Work() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      changed.wait(lock, [&] { return stopping || (begun < steps && begun < next + window); });
      if (stopping) return;
      const std::size_t step = begun++;
      lock.unlock();
      TResult result;
      try {
        result.value.emplace(work(step));
      } catch (...) {
        result.failure = std::current_exception();
      }
      lock.lock();
      // A step passed over while it ran is let go here, outside the lock.
      if (step >= next) {
        ready.emplace(step, std::move(result));
      } else {
        lock.unlock();
        result.value.reset();
        result.failure = nullptr;
        lock.lock();
      }
      changed.notify_all();
    }
  }

  const std::size_t steps;
  const TStep work;
  const std::size_t window;
  std::mutex mutex;
  std::condition_variable changed;
  std::size_t next = 0;   // the step to be taken next
  std::size_t begun = 0;  // the steps before it are begun, or passed over
  std::map<std::size_t, TResult> ready;
  bool stopping = false;
  std::vector<std::thread> workers;  // last: they start once the rest is built
};

}  // namespace NCimreport
