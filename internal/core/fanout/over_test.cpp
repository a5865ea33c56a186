/*
 * Tests Over from outside with attempts that record what happened to them: that each number runs
 * once, that a wave runs together and ends before the next, and that a thrown value becomes the
 * error without stopping the others.
 */
#include "internal/core/fanout/over.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace vantrel::core::fanout {
namespace {

TEST(Over, EveryAttemptRunsOnceInItsOwnSlot) {
  for (int count : {-3, 0, 1, 7, 8, 9, 17}) {
    std::vector<int> runs(static_cast<std::size_t>(std::max(count, 0)));
    // Adding rather than setting shows a second run: slot 2 holds 3 after one run and would hold 6
    // after two.
    EXPECT_FALSE(Over(count, [&](int n) { runs.at(static_cast<std::size_t>(n)) += n + 1; })) << count;
    for (std::size_t n = 0; n < runs.size(); ++n) EXPECT_EQ(runs[n], static_cast<int>(n) + 1) << count;
  }
}

TEST(Over, WaveOfEightRunsTogetherAndTheNinthWaitsForAllOfThem) {
  // The first eight only finish once all eight are inside at the same time,
  // so a wave that ran them one by one would time out here.
  std::mutex mu;
  std::condition_variable cv;
  int inside = 0;
  std::atomic<int> ended{0};
  std::vector<int> allTogether(8);  // not vector<bool>: its bits share bytes
  bool ninthSawAllEnded = false;
  // With eight to a wave, number 8 is alone in the second one and starts after the first has
  // joined.
  base::Error err = Over(9, [&](int n) {
    if (n == 8) {
      ninthSawAllEnded = ended.load() == 8;
      return;
    }
    std::unique_lock lock(mu);
    ++inside;
    cv.notify_all();
    // The wait releases the mutex so the others can enter; it yields false, stored as 0, if ten
    // seconds pass first.
    allTogether.at(static_cast<std::size_t>(n)) =
        cv.wait_for(lock, std::chrono::seconds(10), [&] { return inside == 8; });
    lock.unlock();
    ++ended;
  });
  EXPECT_FALSE(err);
  EXPECT_EQ(allTogether, std::vector<int>(8, 1));
  EXPECT_TRUE(ninthSawAllEnded);
}

TEST(Over, FailureInsideOneAttemptLeavesTheOthersToFinish) {
  std::vector<int> done(12);
  base::Error err = Over(12, [&](int n) {
    if (n == 10) throw 42;
    if (n == 3 || n == 9) throw std::out_of_range("index 7 is past the end");
    done.at(static_cast<std::size_t>(n)) = 1;
  });
  ASSERT_TRUE(err);
  EXPECT_EQ(err.Message(), "attempt 3 fell over inside this program: index 7 is past the end");
  // Attempts 8 to 11 form the second wave, and 11 still runs there although 3 had already thrown.
  EXPECT_EQ(done, (std::vector<int>{1, 1, 1, 0, 1, 1, 1, 1, 1, 0, 0, 1}));

  err = Over(2, [](int n) {
    if (n == 1) throw 42;
  });
  EXPECT_EQ(err.Message(),
            "attempt 1 fell over inside this program: it raised something that is not a standard exception");
}

}  // namespace
}  // namespace vantrel::core::fanout
