/*
 * Checks the scheduler that runs delayed calls, coroutines and work posted from other threads, all
 * on the game thread. Time moves only when a test steps frames of a sixtieth of a second, so the
 * moment a call or routine resumes can be given as an exact frame count. The engine is reset
 * before each test because the scheduler's state is global.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "platform/scene/GameObject.h"
#include "support/EngineTestSupport.h"

namespace shoal {
namespace {

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override { test::ResetEngine(); }
    HeadlessBackend backend;
};

TEST_F(SchedulerTest, DelayedCallRunsOnceItsGameTimeHasPassed) {
    int calls = 0;
    Scheduler::After(0.1, [&] { ++calls; });
    test::StepFrames(backend, 5);  // 5/60 s
    EXPECT_EQ(calls, 0);
    test::StepFrames(backend, 1);  // 6/60 s = 0.1 s
    EXPECT_EQ(calls, 1);
    test::StepFrames(backend, 10);
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, CancelledAndOwnerlessCallsDoNotRun) {
    int calls = 0;
    const uint64_t id = Scheduler::After(0, [&] { ++calls; });
    // Even a delay of 0 waits for a frame, so cancelling straight after scheduling is still in
    // time.
    Scheduler::Cancel(id);
    GameObject& owner = GameObject::Create("owner");
    class Plain : public Component {};
    Plain& c = owner.AddComponent<Plain>();
    // Due after about three frames, but the owner is gone at the end of the first, and the call
    // goes with it.
    c.Invoke(0.05, [&] { ++calls; });
    GameObject::Destroy(owner);
    test::StepFrames(backend, 10);
    EXPECT_EQ(calls, 0);
}

// The routine keeps a reference to stage, so the caller's variable must outlive it.
Routine WaitThenCount(int& stage) {
    stage = 1;
    co_await WaitSeconds{1.0};
    stage = 2;
    co_await NextFrame{};
    stage = 3;
}

TEST_F(SchedulerTest, RoutineRunsToItsFirstWaitAtOnceThenResumesOnTheGameThread) {
    int stage = 0;
    const RoutineId id = Scheduler::Start(WaitThenCount(stage));
    EXPECT_EQ(stage, 1);
    test::StepFrames(backend, 59);
    EXPECT_EQ(stage, 1);
    // The sixtieth frame completes the one second. NextFrame then holds the last step back until
    // the sixty-first.
    test::StepFrames(backend, 1);
    EXPECT_EQ(stage, 2);
    test::StepFrames(backend, 1);
    EXPECT_EQ(stage, 3);
    EXPECT_FALSE(Scheduler::IsRunning(id));
}

Routine WaitForFlag(std::shared_ptr<bool> flag, int& stage) {
    std::function<bool()> raised = [flag] { return *flag; };
    co_await WaitUntil(raised);
    stage = 1;
    co_await WaitSeconds{0.5};
    stage = 2;
}

TEST_F(SchedulerTest, RoutineWaitsForAConditionCheckedOncePerFrame) {
    auto flag = std::make_shared<bool>(false);
    int stage = 0;
    Scheduler::Start(WaitForFlag(flag, stage));
    test::StepFrames(backend, 10);
    EXPECT_EQ(stage, 0);
    *flag = true;
    test::StepFrames(backend, 1);
    EXPECT_EQ(stage, 1);
    test::StepFrames(backend, 30);
    EXPECT_EQ(stage, 2);
}

// The id is taken by reference because it is assigned only after Start returns. The first
// NextFrame lets that assignment happen before Stop reads it.
Routine StopsItself(RoutineId& self, int& after) {
    co_await NextFrame{};
    Scheduler::Stop(self);
    co_await NextFrame{};
    ++after;
}

TEST_F(SchedulerTest, RoutineStoppingItselfEndsSafely) {
    RoutineId id = 0;
    int after = 0;
    id = Scheduler::Start(StopsItself(id, after));
    test::StepFrames(backend, 5);
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(Scheduler::IsRunning(id));
}

TEST_F(SchedulerTest, PostedContinuationsFromOtherThreadsRunOnTheGameThread) {
    const auto gameThread = std::this_thread::get_id();
    std::vector<std::thread::id> ranOn;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) Scheduler::Post([&] { ranOn.push_back(std::this_thread::get_id()); });
    });
    worker.join();
    // All three posts were made before the join returned, so an empty list proves that Post does
    // not run its function on the calling thread.
    EXPECT_TRUE(ranOn.empty());
    test::StepFrames(backend, 1);
    ASSERT_EQ(ranOn.size(), 3u);
    for (auto id : ranOn) EXPECT_EQ(id, gameThread);
}

}  // namespace
}  // namespace shoal
