/*
 * Steps a small three-segment tail by hand and compares its angles and phase with values worked
 * out from a sine wave. The fixture builds the chain and sets its speed, range and lag; each test
 * then sets the switches it is about before stepping. Phase counts degrees of the wave and is not
 * wrapped at 360, so tests can measure progress by subtracting two readings. The last test leaves
 * the stepping to the engine's own frame.
 */
#include "render/TailMotion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/headless/HeadlessBackend.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "render/Camera.h"
#include "support/EngineTestSupport.h"

namespace shoal {
namespace {

// At one wave a second each step advances the phase by 360 / 60 = 6°, the 6.0f in the expected
// angles below.
constexpr float kTailStep = 1.0f / 60.0f;

// A tail of three segments in a chain; one wave a second, 30° either way, each segment a
// quarter wave behind the one before.
class TailMotionTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject& body = GameObject::Create("Tail");
        tail = &body.AddComponent<TailMotion>();
        Transform* parent = &body.transform();
        // Each segment becomes the parent of the next, so the three are nested, not siblings, and
        // a turn of one carries those behind it.
        for (int i = 0; i < 3; ++i) {
            GameObject& segment = GameObject::Create("Segment", parent);
            segment.transform().localPosition = float3(0, 0, -4);
            parent = &segment.transform();
        }
        tail->wavingSpeed = 1;
        tail->wavingRange = 30;
        tail->segmentLag = 90;
    }
    void TearDown() override { test::ResetEngine(); }

    // Rounds to whole frames, since a product such as 0.1f × 60 may land just under 6 and
    // truncation would lose a frame.
    void Run(float seconds) {
        const int frames = static_cast<int>(std::lround(seconds / kTailStep));
        for (int i = 0; i < frames; ++i) tail->Step(kTailStep);
    }
    Camera& AddCamera(float3 at) {
        GameObject& object = GameObject::Create("Main Camera");
        object.transform().SetPosition(at);
        return object.AddComponent<Camera>();
    }

    TailMotion* tail = nullptr;
};

TEST_F(TailMotionTest, SegmentsFollowATravellingWave) {
    tail->preWarm = true;
    struct Case {
        float time;
        float angles[3];
    };
    // 30 × sin(360° × t − 90° × i)
    const Case cases[] = {
        {0.25f, {30, 0, -30}},
        {0.5f, {0, 30, 0}},
        {0.75f, {-30, 0, 30}},
        {1.1f, {17.6336f, -24.2705f, -17.6336f}},
    };
    // The tail is never reset between cases, so the times must ascend and only the difference is
    // run: from 0.75 to 1.1 is 21 frames.
    float now = 0;
    for (const Case& c : cases) {
        Run(c.time - now);
        now = c.time;
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(tail->SegmentAngle(i), c.angles[i], 1e-2f) << "t " << c.time << " i " << i;
    }
    // The turn is the segment's own, about the vertical, from its rest pose.
    ASSERT_EQ(tail->segments().size(), 3u);
    // Turning +Z by a yaw of a about the vertical gives (sin a, 0, cos a), so atan2(x, z) recovers
    // the angle.
    const float3 forward = tail->segments()[2]->localRotation * float3(0, 0, 1);
    EXPECT_NEAR(std::atan2(forward.x, forward.z), glm::radians(tail->SegmentAngle(2)), 1e-4f);
    EXPECT_NEAR(forward.y, 0, 1e-6f);
}

TEST_F(TailMotionTest, PreWarmStartsInFullMotionAColdTailRampsInOverItsFirstWave) {
    struct Case {
        bool preWarm;
        float interpolation;
        float time;
        float angle1;  // the middle segment
    };
    // A cold tail's range grows with the part of the first wave done: at 0.5 s it is 30 × 0.5 ×
    // sin(90°) = 15. The second row shows that a pre-warmed first step ignores the interpolation
    // rate; the last shows a cold one obeying it, about -0.05 instead of -0.5.
    const Case cases[] = {
        {true, 1, kTailStep, 30 * std::sin(glm::radians(6.0f - 90.0f))},  // on the wave at once
        {true, 0.1f, kTailStep, 30 * std::sin(glm::radians(6.0f - 90.0f))},
        {false, 1, 0.5f, 30 * 0.5f * std::sin(glm::radians(180.0f - 90.0f))},  // half way into its swing
        {false, 1, 1.5f, 30 * std::sin(glm::radians(540.0f - 90.0f))},         // full range after one wave
        {false, 0.1f, kTailStep, 30 * (1.0f / 60) * std::sin(glm::radians(6.0f - 90.0f)) * 0.1f},  // eased in
    };
    for (const Case& c : cases) {
        // Phase and ramp must start from zero in each case, so the tail is rebuilt; SetUp points
        // `tail` at the new one.
        test::ResetEngine();
        SetUp();
        tail->preWarm = c.preWarm;
        tail->interpolationRate = c.interpolation;
        Run(c.time);
        EXPECT_NEAR(tail->SegmentAngle(1), c.angle1, 1e-2f) << c.preWarm << " " << c.time;
    }
}

TEST_F(TailMotionTest, SetupGivesTheUsualTail) {
    TailMotion::Setup(nullptr, true);  // no tail: nothing happens
    // Values other than the expected ones, so the checks prove that Setup overwrites them.
    tail->updateRate = 12;
    tail->interpolationRate = 0.3f;
    TailMotion::Setup(tail, false);
    EXPECT_TRUE(tail->preWarm);
    EXPECT_TRUE(tail->safeDeltaTime);
    EXPECT_EQ(tail->interpolationRate, 1);
    EXPECT_EQ(tail->updateRate, 0);
    EXPECT_FALSE(tail->useMaxDistance);
    TailMotion::Setup(tail, true);
    EXPECT_TRUE(tail->useMaxDistance);
    EXPECT_EQ(tail->maxDistance, 250);
}

TEST_F(TailMotionTest, BeyondTheMaxDistanceTheTailStandsStill) {
    TailMotion::Setup(tail, true);
    Camera& camera = AddCamera(float3(0, 150, 0));
    struct Case {
        float3 at;
        bool moves;
    };
    // On the water plane: the camera's height does not count.
    const Case cases[] = {{{0, 0, 0}, true},     {{249, 0, 0}, true},  {{251, 0, 0}, false},
                          {{0, 0, -300}, false}, {{0, 0, -240}, true}, {{180, 0, 180}, false}};
    for (const Case& c : cases) {
        tail->transform().SetPosition(c.at);
        const float before = tail->phase();
        const float angle = tail->SegmentAngle(1);
        Run(0.1f);
        EXPECT_EQ(tail->updating(), c.moves) << c.at.x << "," << c.at.z;
        EXPECT_EQ(tail->phase() != before, c.moves);
        if (!c.moves) {
            EXPECT_EQ(tail->SegmentAngle(1), angle);
        }
    }
    // The tail is still at the last case's place, out of range, so only the switch, and then the
    // missing camera, can let it move.
    tail->useMaxDistance = false;
    Run(0.1f);
    EXPECT_TRUE(tail->updating()) << "the switch off: any distance";
    camera.SetEnabled(false);
    tail->useMaxDistance = true;
    Run(0.1f);
    EXPECT_TRUE(tail->updating()) << "no camera: no limit";
}

TEST_F(TailMotionTest, AnUpdateRateMovesTheTailInStepsAtTheWavesSpeed) {
    tail->preWarm = true;
    tail->updateRate = 10;  // every sixth frame
    int updates = 0;
    for (int i = 0; i < 60; ++i) {
        tail->Step(kTailStep);
        updates += tail->updating() ? 1 : 0;
    }
    EXPECT_NEAR(updates, 10, 1);
    // The tolerance is one update's worth of phase, 36°, because the last steps may still be
    // waiting for the next update.
    EXPECT_NEAR(tail->phase(), 360.0f, 360.0f / 10 + 1e-3f) << "still a wave a second";
}

TEST_F(TailMotionTest, SafeDeltaTimeLimitsALongFrame) {
    tail->preWarm = true;
    tail->Step(kTailStep);
    // Measured from here, so the first step's phase does not count.
    const float start = tail->phase();
    tail->Step(1.0f);
    EXPECT_NEAR(tail->phase() - start, 360.0f, 1e-3f) << "unsafe: a whole wave in one frame";
    tail->safeDeltaTime = true;
    const float safe = tail->phase();
    tail->Step(1.0f);
    EXPECT_NEAR(tail->phase() - safe, 360.0f * TailMotion::kSafeDeltaTime, 1e-3f);
}

TEST_F(TailMotionTest, InterpolationEasesTowardTheWave) {
    tail->preWarm = true;
    // Segment 2 now stands at 30 × sin(6° - 180°), about -3.14; each later step halves what is
    // left: -1.57, then -0.78.
    tail->Step(kTailStep);  // on the wave
    tail->interpolationRate = 0.5f;
    tail->wavingSpeed = 0;  // the wave holds still; the segments keep their place
    tail->wavingRange = 0;  // and the target drops to straight
    const float start = tail->SegmentAngle(2);
    tail->Step(kTailStep);
    EXPECT_NEAR(tail->SegmentAngle(2), start * 0.5f, 1e-4f);
    tail->Step(kTailStep);
    EXPECT_NEAR(tail->SegmentAngle(2), start * 0.25f, 1e-4f);
}

TEST_F(TailMotionTest, TheFrameMovesTheTailAfterTheComponentsUpdate) {
    HeadlessBackend backend;
    // No direct Step call here: 15 frames of 6° make 90°, and a frame skipped or stepped twice
    // would miss by 6°.
    test::StepFrames(backend, 15);
    EXPECT_TRUE(tail->updating());
    EXPECT_NEAR(tail->phase(), 90.0f, 1e-2f);
}

}  // namespace
}  // namespace shoal
