#include "platform/jobs/JobSystem.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/jobs/ParallelQueue.h"

namespace shoal::jobs {
namespace {

class JobSystemTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { SetThreadCount(GetParam()); }
    void TearDown() override { SetThreadCount(0); }
};

TEST_P(JobSystemTest, EveryIndexRunsOnceInBatchesNoLargerThanAsked) {
    std::vector<std::atomic<int>> hits(10007);
    std::atomic<int> oversized{0};
    ParallelFor(0, 10007, 64, [&](int64_t b, int64_t e) {
        if (e - b > 64) ++oversized;
        for (int64_t i = b; i < e; ++i) ++hits[static_cast<size_t>(i)];
    });
    EXPECT_EQ(oversized.load(), 0);
    for (const auto& h : hits) ASSERT_EQ(h.load(), 1);
}

TEST_P(JobSystemTest, QueueDrainsInSortKeyOrderWhateverTheSplit) {
    ParallelQueue<int> queue;
    ParallelFor(0, 5000, 7, [&](int64_t b, int64_t e) {
        for (int64_t i = b; i < e; ++i) {
            if (i % 3 == 0) queue.Enqueue(i, static_cast<int>(i));
        }
    });
    const std::vector<int> all = queue.Drain();
    ASSERT_EQ(all.size(), 1667u);
    for (size_t k = 0; k < all.size(); ++k) ASSERT_EQ(all[k], static_cast<int>(k * 3));
    EXPECT_TRUE(queue.Empty());
}

TEST_P(JobSystemTest, ThreadIndexStaysInsideThePool) {
    std::atomic<int> bad{0};
    ParallelFor(0, 1000, 1, [&](int64_t, int64_t) {
        const int t = ThreadIndex();
        if (t < 0 || t >= ThreadCount()) ++bad;
    });
    EXPECT_EQ(bad.load(), 0);
}

// Jobs back to back reach spinning workers; a job after a pause must wake sleeping ones.
TEST_P(JobSystemTest, JobsAfterSpinsAndAfterSleepsAllRun) {
    for (const int pauseMs : {0, 0, 0, 5, 0, 5}) {
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        std::atomic<int64_t> sum{0};
        ParallelFor(0, 640, 8, [&](int64_t b, int64_t e) {
            for (int64_t i = b; i < e; ++i) sum += i;
        });
        ASSERT_EQ(sum.load(), 639 * 640 / 2) << pauseMs;
    }
}

INSTANTIATE_TEST_SUITE_P(Threads, JobSystemTest, ::testing::Values(1, 2, 8));

}  // namespace
}  // namespace shoal::jobs
