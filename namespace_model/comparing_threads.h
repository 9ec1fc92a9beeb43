// TComparingThreads: the work on pairs of machines of two fleets done on a few threads beside
// the caller, each thread with its own memo of the classes compared.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "namespace_model/namespace_diff.h"

namespace NCimreport {

// Tasks (a pair compared and let go, say) run in the order given on at most `threads` threads,
// fewer on a machine of fewer cores. At most `waiting` tasks wait to begin: Run waits for room,
// so that memory holds the inputs of a few. With no thread to be had, Run does the task itself.
// A task catches what it throws: one that throws ends the program.
class TComparingThreads {
 public:
  typedef std::function<void(TPairComparisonMemo& memo)> TTask;

  TComparingThreads(std::size_t threads, std::size_t waiting);
  TComparingThreads(const TComparingThreads&) = delete;
  TComparingThreads& operator=(const TComparingThreads&) = delete;
  // Waits for every task given.
  ~TComparingThreads();

  void Run(TTask task);
  // Returns once every task given is done.
  void Wait();

 private:
  void Work();

  const std::size_t most;
  TPairComparisonMemo ownMemo;  // of the tasks Run does itself
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<TTask> tasks;
  std::size_t running = 0;
  bool stopping = false;
  std::vector<std::thread> workers;  // last: they start once the rest is built
};

}  // namespace NCimreport
