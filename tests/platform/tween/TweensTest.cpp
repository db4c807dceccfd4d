/*
 * Steps the tween engine by hand with fixed time steps and checks what its tweens, sequences and
 * easing curves have done by a given frame. The engine and the scene are reached through static
 * calls, so the fixture resets both around each test. The tests create tweens whose setters and
 * callbacks write to locals or to an object's transform, step a number of frames, then compare the
 * results. The easing curves at the end need no engine and are evaluated directly.
 */
#include "platform/tween/Tweens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace shoal {
namespace {

// With this step, frame counts read as time: 30 frames are 0.5 s and 90 are 1.5 s. A sixtieth has
// no exact float form, so summed steps can be slightly off, and most values taken in mid-tween are
// compared with a tolerance.
constexpr float kDt = 1.0f / 60.0f;

class TweensTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        Tweens::Reset();
    }
    // Tweens go first here, while the transforms they write to still exist.
    void TearDown() override {
        Tweens::Reset();
        World::Reset();
    }
    // Steps every tween `frames` frames of game time (unscaled time runs alike unless given).
    static void Frames(int frames, float dt = kDt, float unscaledDt = kDt) {
        for (int i = 0; i < frames; ++i) Tweens::Update(dt, unscaledDt);
    }
};

TEST_F(TweensTest, OneSecondTweenEndsOnTheSixtiethFrameWithItsEndValue) {
    float value = 0;
    int completed = 0;
    Tweens::Float(0, 10, 1, [&](float v) { value = v; }).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    // Half of the one second has passed, so linear easing gives 10 * 0.5 = 5.
    Frames(30);
    EXPECT_NEAR(value, 5, 1e-3);
    Frames(29);
    EXPECT_EQ(completed, 0);
    // The 60th step must finish the tween even if the summed float steps land a hair below one
    // second.
    Frames(1);
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(value, 10);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    // Extra frames show that completion is reported once and not repeated.
    Frames(5);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweensTest, DelayHoldsTheStartAndOnStartUntilItHasPassed) {
    float value = -1;
    int started = 0;
    float startedAt = 0;
    float start = 3;
    Tweens::Float([&] { return start; }, [&](float v) { value = v; }, 7, 0.5f)
        .SetDelay(0.5f)
        .SetEase(Ease::Linear)
        .OnStart([&] {
            ++started;
            startedAt = value;
        });
    // 29 frames are just under the 0.5 s delay, so the setter has not run and the value is still
    // its initial -1.
    Frames(29);
    EXPECT_EQ(started, 0);
    EXPECT_EQ(value, -1);
    start = 5;  // the start value is read when the delay ends, not at creation
    Frames(1);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(startedAt, -1);  // OnStart comes before the first value
    EXPECT_FLOAT_EQ(value, 5);
    // The delay is not part of the duration: a further 0.5 s takes the value from 5 to 7.
    Frames(30);
    EXPECT_FLOAT_EQ(value, 7);
}

TEST_F(TweensTest, LoopsRestartYoyoAndEndless) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        int frames;
        float expected;
        bool active;
    };
    // One loop is 60 frames, so 90 frames are one and a half. Restart is then half way through its
    // second pass, Yoyo half way back, both at 0.5. An even number of Yoyo loops ends at the start
    // value, an odd number at the end value. The endless case runs 6030 frames: 100 full loops
    // bring it back to 0, and the extra 30 frames take it forward to 0.5.
    const Case cases[] = {
        {"restart mid 2nd loop", 3, LoopType::Restart, 90, 0.5f, true},
        {"restart ends at end", 3, LoopType::Restart, 180, 1.0f, false},
        {"yoyo mid way back", 2, LoopType::Yoyo, 90, 0.5f, true},
        {"yoyo 2 ends at start", 2, LoopType::Yoyo, 120, 0.0f, false},
        {"yoyo 3 ends at end", 3, LoopType::Yoyo, 180, 1.0f, false},
        {"endless keeps going", -1, LoopType::Yoyo, 6000 + 30, 0.5f, true},
    };
    for (const Case& c : cases) {
        // The previous case may have left a running tween whose setter refers to that pass's
        // `value`, which is gone by now, so it must be dropped before the next step.
        Tweens::Reset();
        float value = -1;
        Tween t = Tweens::Float(0, 1, 1, [&](float v) { value = v; }).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
        Frames(c.frames);
        EXPECT_NEAR(value, c.expected, 1e-3) << c.name;
        EXPECT_EQ(t.IsActive(), c.active) << c.name;
    }
}

TEST_F(TweensTest, UnscaledTweensRunWhileGameTimeStands) {
    float scaled = 0, unscaled = 0;
    Tweens::Float(0, 1, 1, [&](float v) { scaled = v; }).SetEase(Ease::Linear);
    Tweens::Float(0, 1, 1, [&](float v) { unscaled = v; }).SetEase(Ease::Linear).SetUnscaled();
    // Game time advances by 0 and unscaled time by 1/60 s, so the second tween alone moves, to
    // 30/60 = 0.5.
    Frames(30, 0.0f, kDt);
    EXPECT_EQ(scaled, 0);
    EXPECT_NEAR(unscaled, 0.5f, 1e-3);
}

TEST_F(TweensTest, SequenceAppendJoinIntervalInsertAndCallbacksKeepTheirTimes) {
    std::vector<std::string> events;
    // The callback keeps the bare pointer, which is fine for the string literals passed here; a
    // temporary string would be gone when the callback runs.
    const auto mark = [&](const char* what) { return [&events, what] { events.emplace_back(what); }; };
    float a = 0, b = 0, c = 0;
    Sequence s = Tweens::NewSequence();
    // The resulting times: a runs from 0 to 1 s, b is joined to a's start and runs to 0.5 s, the
    // interval lasts until 1.5 s and c runs until 2.5 s. InsertCallback takes a time from the
    // start of the sequence and does not move its end, so the appended callback still falls at 2.5
    // s.
    s.Append(Tweens::Float(0, 1, 1, [&](float v) { a = v; })
                 .SetEase(Ease::Linear)
                 .OnStart(mark("a start"))
                 .OnComplete(mark("a end")))
        .Join(Tweens::Float(0, 1, 0.5f, [&](float v) { b = v; }).SetEase(Ease::Linear).OnComplete(mark("b end")))
        .AppendInterval(0.5f)
        .Append(Tweens::Float(0, 1, 1, [&](float v) { c = v; }).SetEase(Ease::Linear).OnStart(mark("c start")))
        .InsertCallback(0.25f, mark("at 0.25"))
        .AppendCallback(mark("last"));
    s.OnComplete(mark("sequence end"));
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);

    Frames(15);  // 0.25 s
    EXPECT_EQ(events, (std::vector<std::string>{"a start", "at 0.25"}));
    Frames(15);  // 0.5 s
    EXPECT_FLOAT_EQ(b, 1);
    EXPECT_NEAR(a, 0.5f, 1e-3);
    Frames(60);  // 1.5 s: the interval is over, c is just starting
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_NEAR(c, 0, 1e-3);
    EXPECT_EQ(events.back(), "c start");
    Frames(60);
    EXPECT_FLOAT_EQ(c, 1);
    // Order follows time, not the order of the calls: b ends at 0.5 s, before a at 1 s. The
    // callback at the very end still runs before the sequence's own completion.
    EXPECT_EQ(events,
              (std::vector<std::string>{"a start", "at 0.25", "b end", "a end", "c start", "last", "sequence end"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweensTest, AppendedMoveStartsWhereThePreviousOneEnded) {
    GameObject& object = GameObject::Create("Mover");
    Transform& t = object.transform();
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::LocalMove(t, {10, 0, 0}, 0.5f).SetEase(Ease::Linear));
    // Both moves are built before either runs. The second has to read its start when its turn
    // comes; with a start read here, x would not stay at 10 during the second half.
    s.Append(Tweens::LocalMove(t, {10, 20, 0}, 0.5f).SetEase(Ease::Linear));
    // 0.75 s is half way through the second move, so y is 20 * 0.5 = 10.
    Frames(45);
    EXPECT_NEAR(t.localPosition.x, 10, 1e-4);
    EXPECT_NEAR(t.localPosition.y, 10, 1e-3);
    Frames(15);
    EXPECT_NEAR(t.localPosition.y, 20, 1e-4);
}

TEST_F(TweensTest, RestartLoopsOfASequenceReplayTheirChildren) {
    float value = 0;
    int ends = 0;
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::Float(0, 1, 0.5f, [&](float v) { value = v; }).SetEase(Ease::Linear).OnComplete([&] { ++ends; }));
    s.SetLoops(3, LoopType::Restart);
    Frames(45);  // 1.5 loops
    EXPECT_NEAR(value, 0.5f, 1e-3);
    EXPECT_EQ(ends, 1);
    // 90 frames are 1.5 s, or three loops of 0.5 s. The child's OnComplete runs once per loop,
    // hence 3.
    Frames(45);
    EXPECT_FLOAT_EQ(value, 1);
    EXPECT_EQ(ends, 3);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweensTest, KillByTargetWithAndWithoutCompleting) {
    GameObject& object = GameObject::Create("Target");
    Transform& t = object.transform();
    int completed = 0;
    Tweens::LocalMove(t, {8, 0, 0}, 1).OnComplete([&] { ++completed; });
    Frames(10);
    const float reached = t.localPosition.x;
    // Without the second argument the position stays where the tween left it and OnComplete is not
    // called.
    EXPECT_EQ(Tweens::Kill(&t), 1);
    Frames(10);
    EXPECT_EQ(t.localPosition.x, reached);
    EXPECT_EQ(completed, 0);

    Tweens::LocalMove(t, {8, 0, 0}, 1).OnComplete([&] { ++completed; });
    Frames(10);
    // With true, the tween jumps to its end value and OnComplete runs, although only 10 of its 60
    // frames have passed.
    EXPECT_EQ(Tweens::Kill(&t, true), 1);
    EXPECT_FLOAT_EQ(t.localPosition.x, 8);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(Tweens::IsTweening(&t));
}

TEST_F(TweensTest, KillingATargetInsideASequenceEndsTheSequence) {
    GameObject& object = GameObject::Create("Target");
    int other = 0;
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::Delay(0.2f)).Append(Tweens::Scale(object.transform(), 2, 1)).AppendCallback([&] { ++other; });
    // A third of a second is past the 0.2 s delay, so the scale tween is the one running.
    Frames(20);
    EXPECT_TRUE(Tweens::IsTweening(&object.transform()));
    // The count is 1, and the whole sequence ends with its child, so the callback appended after
    // it never runs.
    EXPECT_EQ(Tweens::Kill(&object.transform()), 1);
    EXPECT_FALSE(s.IsActive());
    Frames(100);
    EXPECT_EQ(other, 0);
}

TEST_F(TweensTest, DestroyedObjectTakesItsTweensAlong) {
    GameObject& object = GameObject::Create("Doomed");
    // One tween stands alone and one sits in a sequence; both refer to the object's transform and
    // must go with it.
    Tweens::LocalMove(object.transform(), {1, 1, 1}, 1);
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::Scale(object.transform(), 3, 1));
    Frames(5);
    GameObject::Destroy(object);
    World::Current().RemoveDestroyed();
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    Frames(60);  // would touch the freed transform (the sanitizer build catches it)
}

TEST_F(TweensTest, IntTweenReportsEachRoundedValueOnceAndEndsOnTarget) {
    std::vector<int> seen;
    Tweens::Int(500, 505, 1, [&](int v) { seen.push_back(v); }).SetEase(Ease::Linear);
    // The value climbs by 5/60 a frame, so many neighbouring frames round to the same number,
    // which must be reported once.
    Frames(60);
    EXPECT_EQ(seen, (std::vector<int>{500, 501, 502, 503, 504, 505}));
}

TEST_F(TweensTest, ShakeReturnsToItsStartAndJumpLandsOnTarget) {
    GameObject& object = GameObject::Create("Shaken");
    Transform& t = object.transform();
    t.localPosition = {5, 5, 0};
    float maxOffset = 0;
    Tweens::ShakePosition(t, 1, {1, 15, 1}, 5, 2, true, true).OnUpdate([&] {
        maxOffset = std::max(maxOffset, std::abs(t.localPosition.y - 5));
    });
    Frames(60);
    EXPECT_EQ(t.localPosition, float3(5, 5, 0));
    // 15 is the strength given for y and so the limit; passing 3 shows that it really shook.
    EXPECT_GT(maxOffset, 3);
    EXPECT_LE(maxOffset, 15);

    float peak = 0;
    Tweens::LocalJump(t, {15, 5, 0}, 4, 1, 1).OnUpdate([&] { peak = std::max(peak, t.localPosition.y); });
    Frames(60);
    EXPECT_NEAR(t.localPosition.x, 15, 1e-4);
    EXPECT_NEAR(t.localPosition.y, 5, 1e-4);
    // The arc starts and lands at y = 5 and rises by 4. Frames only sample it, hence the wider
    // tolerance.
    EXPECT_NEAR(peak, 9, 0.05);
}

TEST_F(TweensTest, CallbacksMayChainNewTweensAndKillTheirOwn) {
    float second = 0;
    Tween first = Tweens::Delay(0.5f);
    first.OnComplete([&] { Tweens::Float(0, 1, 0.5f, [&](float v) { second = v; }).SetEase(Ease::Linear); });
    // Declared before the tween, so the setter can capture it by reference; it has been assigned
    // by the time the value passes 0.5.
    Tween self;
    self = Tweens::Float(0, 1, 1, [&](float v) {
        if (v > 0.5f) self.Kill();
    });
    Frames(60);
    EXPECT_NEAR(second, 1.0f, 0.02f);  // started the frame after the first ended
    EXPECT_FALSE(self.IsActive());
    Frames(2);
    EXPECT_FLOAT_EQ(second, 1);
}

TEST_F(TweensTest, StaleHandlesDoNothing) {
    float value = 0;
    Tween old = Tweens::Float(0, 1, 0.1f, [&](float v) { value = v; });
    // The tween lasts 0.1 s, or 6 frames, so it has ended and its handle is stale.
    Frames(10);
    EXPECT_FALSE(old.IsActive());
    // The slot is reused: the old handle must not reach the new tween.
    Tween fresh = Tweens::Float(0, 1, 1, [&](float v) { value = v; });
    old.Kill(true);
    old.SetDelay(5);
    EXPECT_TRUE(fresh.IsActive());
    Frames(1);
    EXPECT_GT(value, 0);
}

TEST_F(TweensTest, PoolStopsGrowingOnceWarm) {
    GameObject& object = GameObject::Create("Busy");
    const auto wave = [&] {
        for (int i = 0; i < 20; ++i) Tweens::Float(0, 1, 0.2f, [](float) {});
        Sequence s = Tweens::NewSequence();
        s.Append(Tweens::LocalMove(object.transform(), {1, 0, 0}, 0.1f))
            .Join(Tweens::Scale(object.transform(), 2, 0.1f));
        // The longest tween lasts 0.2 s, or 12 frames, so a wave is over before the next one
        // starts and its slots are free again.
        Frames(15);
    };
    wave();
    const size_t warm = Tweens::PoolSize();
    for (int i = 0; i < 50; ++i) wave();
    EXPECT_EQ(Tweens::PoolSize(), warm);
}

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Walks the enum by number, so it relies on InOutBounce being the last value; a curve added
    // after it would not be checked.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        const auto ease = static_cast<Ease>(e);
        EXPECT_NEAR(Evaluate(ease, 0), 0, 1e-3) << e;
        EXPECT_NEAR(Evaluate(ease, 1), 1, 1e-6) << e;
    }
    // By hand: 1 - (1 - 0.5)^2 = 0.75, 0.5^2 = 0.25, and the in-out curve crosses its middle at
    // 0.5.
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::InOutCubic, 0.5f), 0.5f);
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0);   // winds up backwards
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1);  // overshoots
}

}  // namespace
}  // namespace shoal
