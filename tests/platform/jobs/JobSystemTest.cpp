/*
 * Runs parallel loops on pools of 1, 2 and 8 threads, then checks how the default pool size is
 * chosen. The thread count is state shared by the whole process: SetThreadCount(n) fixes it and
 * SetThreadCount(0) works the default out again, so the tests that change it put it back. The
 * tests of the default therefore change the affinity mask or the environment first and call
 * SetThreadCount(0) afterwards. The quota tests need no pool, since they only pass text to the
 * parsing functions.
 */
#include "platform/jobs/JobSystem.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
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
    // 10007 is not a multiple of 64 (156 * 64 = 9984), so the loop also has to deal with a
    // remainder of 23 indices.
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
    // Seven indices in a row hold two or three multiples of 3, so batches add uneven numbers of
    // items, and they may finish in any order.
    ParallelFor(0, 5000, 7, [&](int64_t b, int64_t e) {
        for (int64_t i = b; i < e; ++i) {
            if (i % 3 == 0) queue.Enqueue(i, static_cast<int>(i));
        }
    });
    const std::vector<int> all = queue.Drain();
    // The multiples of 3 below 5000 run from 0 to 4998, which makes 1667, and the one at place k
    // is 3k.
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
    // Zero pauses start the next job right after the last; the 5 ms ones leave the workers idle in
    // between.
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

TEST(CgroupQuota, CpuMaxTextsGiveWholeCoresRoundedUp) {
    // A result of 0 means that the text gives no usable limit. Otherwise it is quota divided by
    // period, rounded up: 150000 / 100000 = 1.5 gives 2, and 1 / 100000 still gives 1. The last
    // case shows the cap of 256.
    const struct {
        const char* text;
        int cpus;
    } cases[] = {
        {"max 100000\n", 0},
        {"200000 100000\n", 2},
        {"150000 100000", 2},
        {"50000 100000\n", 1},
        {"100000 100000\n", 1},
        {"1 100000", 1},
        {"", 0},
        {"max", 0},
        {"-1 100000", 0},
        {"0 100000", 0},
        {"abc 100000", 0},
        {"200000 0", 0},
        {"200000 100000 junk", 0},
        {"200000\n100000", 0},
        {"9223372036854775807 100000", 256},
    };
    for (const auto& c : cases) EXPECT_EQ(detail::CpusFromCpuMax(c.text), c.cpus) << '"' << c.text << '"';
    EXPECT_EQ(detail::CpusFromCfsQuota("-1\n", "100000\n"), 0);
    EXPECT_EQ(detail::CpusFromCfsQuota("250000\n", "100000\n"), 3);
    EXPECT_EQ(detail::CpusFromCfsQuota("", ""), 0);
}

// The default pool follows the process's affinity mask, not the machine's core count.
TEST(ThreadCountDefault, FollowsTheAffinityMask) {
    cpu_set_t original;
    ASSERT_EQ(sched_getaffinity(0, sizeof original, &original), 0);
    int first = -1;
    for (int c = 0; c < CPU_SETSIZE && first < 0; ++c) {
        if (CPU_ISSET(c, &original)) first = c;
    }
    ASSERT_GE(first, 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    // The default has to be worked out while the one-core mask is in force.
    SetThreadCount(0);
    const int restricted = ThreadCount();
    std::atomic<int64_t> sum{0};
    ParallelFor(0, 1000, 10, [&](int64_t b, int64_t e) {
        for (int64_t i = b; i < e; ++i) sum += i;
    });
    // The old mask and pool come back before the results are judged, so later tests do not run on
    // a single core.
    ASSERT_EQ(sched_setaffinity(0, sizeof original, &original), 0);
    SetThreadCount(0);
    EXPECT_EQ(restricted, 1);
    EXPECT_EQ(sum.load(), 999 * 1000 / 2);
    // This is an upper bound and not an equality, since a CPU quota can make the pool smaller than
    // the mask.
    EXPECT_LE(ThreadCount(), CPU_COUNT(&original));
    EXPECT_GE(ThreadCount(), 1);
}

TEST(ThreadCountDefault, TheEnvironmentSetsItAndNonsenseIsIgnored) {
    SetThreadCount(0);
    // Every value that is refused below must lead back to this count.
    const int measured = ThreadCount();
    const struct {
        const char* value;
        int threads;
    } cases[] = {{"3", 3}, {" 1 ", 1}, {"0", measured}, {"-2", measured}, {"two", measured}, {"", measured}};
    for (const auto& c : cases) {
        // The final 1 lets each case overwrite the value left by the one before.
        setenv("SHOAL_THREADS", c.value, 1);
        SetThreadCount(0);
        EXPECT_EQ(ThreadCount(), c.threads) << '"' << c.value << '"';
    }
    unsetenv("SHOAL_THREADS");
    SetThreadCount(0);
    EXPECT_EQ(ThreadCount(), measured);
}

}  // namespace
}  // namespace shoal::jobs
