// TBackgroundRelease: objects let go on a thread of their own, so that the thread that held them
// goes on at once.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "namespace_model/worker_threads.h"

namespace NCimreport {

// Takes what a thread is done with (a namespace read and merged, say, whose destruction is long)
// and lets it go on one of a few threads of its own. At most `most` objects wait their turn, so
// that memory holds a few, never a sequence's: Release waits while that many wait. With no thread
// to be had, each object is let go where it is given.
template <typename T>
class TBackgroundRelease {
 public:
  TBackgroundRelease(std::size_t most, std::size_t threads) : limit(most < 1 ? 1 : most) {
    workers = StartWorkers(threads, [this] { Work(); });  // none: Release lets go itself
  }

  TBackgroundRelease(const TBackgroundRelease&) = delete;
  TBackgroundRelease& operator=(const TBackgroundRelease&) = delete;

  // What still waits is let go before the release goes.
  ~TBackgroundRelease() {
    {
      const std::lock_guard<std::mutex> lock(mutex);
      stopping = true;
    }
    work.notify_all();
    for (std::thread& worker : workers) worker.join();
  }

  void Release(T object) {
    if (workers.empty()) return;  // object goes here
    std::unique_lock<std::mutex> lock(mutex);
    room.wait(lock, [&] { return waiting.size() < limit; });
    waiting.push_back(std::move(object));
    lock.unlock();
    work.notify_one();
  }

 private:
  void Work() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      work.wait(lock, [&] { return stopping || !waiting.empty(); });
      if (waiting.empty()) return;  // stopping, nothing left
      T object = std::move(waiting.front());
      waiting.pop_front();
      lock.unlock();
      room.notify_one();
      { T gone = std::move(object); }  // let go outside the lock
      lock.lock();
    }
  }

  const std::size_t limit;
  std::mutex mutex;
  std::condition_variable work;  // for the releasing threads: an object waits, or they stop
  std::condition_variable room;  // for Release: fewer than the most wait
  std::deque<T> waiting;
  bool stopping = false;
  std::vector<std::thread> workers;  // last: they start once the rest is built
};

}  // namespace NCimreport
