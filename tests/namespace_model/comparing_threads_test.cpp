// The work on pairs of machines done on a few threads beside the caller.
#include "namespace_model/comparing_threads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

using NCimreport::TComparingThreads;
using NCimreport::TPairComparisonMemo;

// Counts the tasks' inputs alive at once, and the most there were.
struct TLiveInputs {
  std::atomic<int> now{0};
  std::atomic<int> most{0};
  std::shared_ptr<int> Input() {
    const int live = ++now;
    int seen = most.load();
    while (live > seen && !most.compare_exchange_weak(seen, live)) {
    }
    return std::shared_ptr<int>(new int(0), [this](int* gone) {
      --now;
      delete gone;
    });
  }
};

struct TShape {
  std::size_t threads;
  std::size_t waiting;
};

class ComparingThreadsShapes : public testing::TestWithParam<TShape> {};

// Every task done once when Wait returns, each thread's with a memo of its own, and the inputs of
// a few tasks held at once: those running and those waiting.
TEST_P(ComparingThreadsShapes, DoesEveryTaskHoldingTheInputsOfAFew) {
  const std::size_t count = 60;
  std::vector<std::atomic<int>> done(count);
  TLiveInputs inputs;
  std::mutex memosSeen;
  std::set<const TPairComparisonMemo*> memos;
  {
    TComparingThreads comparing(GetParam().threads, GetParam().waiting);
    for (std::size_t i = 0; i < count; ++i) {
      comparing.Run([&, i, input = inputs.Input()](TPairComparisonMemo& memo) {
        std::this_thread::sleep_for(std::chrono::microseconds(i % 3 * 200));
        ++done[i];
        const std::lock_guard<std::mutex> lock(memosSeen);
        memos.insert(&memo);
      });
    }
    comparing.Wait();
    for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(done[i], 1) << "task " << i;
    EXPECT_EQ(inputs.now.load(), 0);  // let go where the task ran
  }
  const std::size_t threads = std::min<std::size_t>(GetParam().threads, std::max(1u, std::thread::hardware_concurrency()));
  EXPECT_LE(memos.size(), std::max<std::size_t>(threads, 1));
  // Running, waiting, and the one being handed over.
  EXPECT_LE(inputs.most.load(), static_cast<int>(threads + GetParam().waiting + 1));
}

INSTANTIATE_TEST_SUITE_P(ThreadsAndWaiting, ComparingThreadsShapes,
                         testing::Values(TShape{0, 3}, TShape{1, 1}, TShape{3, 3}, TShape{8, 2}));

}  // namespace
