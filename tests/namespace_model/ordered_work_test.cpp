// The steps of a sequence done ahead on worker threads and taken in their order.
#include "namespace_model/ordered_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using NCimreport::TOrderedWork;

// Counts the results alive at once, and the most there were.
struct TLiveCount {
  std::atomic<int> now{0};
  std::atomic<int> most{0};
};

// Copies share one token, so a result counts once however often it is copied or moved, and leaves
// the count when its last owner goes. The deleter keeps a reference to count, which must outlive
// every copy.
struct TCounted {
  explicit TCounted(TLiveCount& count) : token(new int(0), [&count](int* gone) {
    --count.now;
    delete gone;
  }) {
    const int live = ++count.now;
    int most = count.most.load();
    // A failed exchange reloads most, so the loop ends once this thread has stored its number or
    // another has stored one at least as high.
    while (live > most && !count.most.compare_exchange_weak(most, live)) {
    }
  }
  std::shared_ptr<int> token;
};

struct TShape {
  std::size_t ahead;
  std::size_t threads;
};

class OrderedWorkShapes : public testing::TestWithParam<TShape> {};

TEST_P(OrderedWorkShapes, GivesEachStepOnceInOrderHoldingAFew) {
  const std::size_t count = 40;
  std::vector<std::atomic<int>> calls(count);
  TLiveCount live;
  {
    // The inner block destroys work before the counts are read, so results it still held would be
    // gone by the check that none is alive.
    TOrderedWork<std::pair<std::size_t, TCounted>> work(
        count,
        [&](std::size_t step) {
          ++calls[step];
          // Steps sleep 0, 200 or 400 microseconds in turn, so with several workers step 3 can
          // finish before step 2 and the order has to come from Take.
          std::this_thread::sleep_for(std::chrono::microseconds(step % 3 * 200));
          return std::make_pair(step * step, TCounted(live));
        },
        GetParam().ahead, GetParam().threads);
    for (std::size_t i = 0; i < count; ++i) {
      auto result = work.Take(i);
      EXPECT_EQ(result.first, i * i);
    }
  }
  for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(calls[i], 1) << "step " << i;
  // The steps ahead and the one the caller holds.
  EXPECT_LE(live.most.load(), static_cast<int>(GetParam().ahead) + 1);
  EXPECT_EQ(live.now.load(), 0);
}

INSTANTIATE_TEST_SUITE_P(AheadAndThreads, OrderedWorkShapes,
                         testing::Values(TShape{1, 1}, TShape{3, 1}, TShape{4, 4}, TShape{2, 8}, TShape{8, 0}));

TEST(OrderedWork, ThrowsWhatAStepThrewAtItsTurnAndGoesOn) {
  TOrderedWork<int> work(
      5,
      [](std::size_t step) -> int {
        if (step == 2) throw std::runtime_error("step 2 failed");
        return static_cast<int>(step);
      },
      3, 2);
  EXPECT_EQ(work.Take(0), 0);
  EXPECT_EQ(work.Take(1), 1);
  // Caught by hand, as the message is checked as well as the type.
  try {
    work.Take(2);
    ADD_FAILURE() << "step 2 threw nothing";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()), "step 2 failed");
  }
  EXPECT_EQ(work.Take(3), 3);
  EXPECT_EQ(work.Take(4), 4);
}

TEST(OrderedWork, StepsPassedOverAreLetGoAndATakenStepIsNotTakenAgain) {
  std::vector<std::atomic<int>> calls(100);
  TLiveCount live;
  TOrderedWork<TCounted> work(
      100,
      [&](std::size_t step) {
        ++calls[step];
        return TCounted(live);
      },
      4, 2);
  work.Take(0);
  // Jumps from 0 to 50. Steps 1 to 5 may have been begun by then, so the check below starts at 6.
  work.Take(50);
  // Step 10 lies before 50, which was already taken, so it is refused.
  EXPECT_THROW(work.Take(10), std::logic_error);
  work.Take(99);
  // Of the steps between 4 past 0 and 50, none was begun.
  for (std::size_t i = 6; i < 50; ++i) EXPECT_EQ(calls[i], 0) << "step " << i;
  EXPECT_EQ(calls[50], 1);
  EXPECT_EQ(calls[99], 1);
}

TEST(OrderedWork, GoesWithStepsStillToDoWithoutWaitingForThem) {
  std::atomic<int> done{0};
  {
    TOrderedWork<int> work(
        1000,
        [&](std::size_t step) {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
          // Counted after the sleep, so done holds finished steps; running all 1000 would break
          // the limit of 9 below.
          ++done;
          return static_cast<int>(step);
        },
        4, 4);
    EXPECT_EQ(work.Take(0), 0);
  }
  // The step taken and at most the four ahead of it, and one each worker began meanwhile.
  EXPECT_LE(done.load(), 1 + 4 + 4);
}

}  // namespace
