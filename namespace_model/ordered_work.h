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
    workWanted.notify_all();
    for (std::thread& worker : workers) worker.join();
  }

  // The result of step `step`, which is the step after the one taken last or a later one: the
  // results of steps passed over are let go, whatever they threw.
  T Take(std::size_t step) {
    std::unique_lock<std::mutex> lock(mutex);
    if (step < next) throw std::logic_error("TOrderedWork: a step is taken once, in order");
    next = step;
    ready.erase(ready.begin(), ready.lower_bound(step));
    if (begun <= step) {
      begun = step + 1;  // steps passed over and not begun are not done
      ++next;
      OpenWindow(lock);
      lock.unlock();
      return work(step);
    }
    OpenWindow(lock);
    awaited = step;
    stepDone.wait(lock, [&] { return ready.find(step) != ready.end(); });
    TResult result = std::move(ready.at(step));
    ready.erase(step);
    ++next;
    OpenWindow(lock);
    lock.unlock();
    if (result.failure) std::rethrow_exception(result.failure);
    return std::move(*result.value);
  }

 private:
  struct TResult {
    std::optional<T> value;
    std::exception_ptr failure;
  };

  bool CanBegin() const { return begun < steps && begun < next + window; }

  // After the window moved: as many waiting workers are woken as steps may begin, none when none
  // may.
  void OpenWindow(std::unique_lock<std::mutex>& lock) {
    if (idle == 0 || !CanBegin()) return;
    const bool several = std::min(steps, next + window) - begun > 1;
    // Let go first, so that the woken does not wait for the lock; taken again for the caller.
    lock.unlock();
    if (several) {
      workWanted.notify_all();
    } else {
      workWanted.notify_one();
    }
    lock.lock();
  }

  void Work() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      ++idle;
      workWanted.wait(lock, [&] { return stopping || CanBegin(); });
      --idle;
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
        if (awaited == step) {
          lock.unlock();
          stepDone.notify_one();
          lock.lock();
        }
      } else {
        lock.unlock();
        result.value.reset();
        result.failure = nullptr;
        lock.lock();
      }
    }
  }

  const std::size_t steps;
  const TStep work;
  const std::size_t window;
  std::mutex mutex;
  std::condition_variable workWanted;  // for the workers: a step may begin, or they stop
  std::condition_variable stepDone;    // for the taker: the step it waits for is done
  std::size_t idle = 0;                // the workers waiting for a step
  std::optional<std::size_t> awaited;  // the step the taker waits for, once it waited
  std::size_t next = 0;   // the step to be taken next
  std::size_t begun = 0;  // the steps before it are begun, or passed over
  std::map<std::size_t, TResult> ready;
  bool stopping = false;
  std::vector<std::thread> workers;  // last: they start once the rest is built
};

}  // namespace NCimreport
