/*
 * Steps a single hand-built entity through SpriteSheetAnimation_Animate::Run and compares the
 * frame number, timer and rectangle it leaves behind. Entity keeps the animation, sprite and
 * finished flag between steps, so each test reads as a sequence of frames over the same state. The
 * tests cover stopping and looping, leftover time, start frames out of range, pulsing sprites, and
 * lists that are empty or too short.
 */
#include "render/SpriteSheetAnimation_Animate.h"

#include <gtest/gtest.h>

#include <vector>

#include "render/SpriteSheetRenderer.h"

namespace shoal {
namespace {

constexpr float kFrame = 0.1f;

// The third component grows by 0.1 per frame, so no two rectangles are equal and sprite.uv tells
// which frame was written last.
std::vector<UvBuffer> Frames(int n) {
    std::vector<UvBuffer> frames;
    for (int i = 0; i < n; ++i) frames.emplace_back(float4(0.1f, 0.1f, 0.1f * static_cast<float>(i), 0));
    return frames;
}

SpriteSheetAnimation_Data Animation(int frames, AnimationRepetition repetition, int start = 0) {
    SpriteSheetAnimation_Data a;
    a.repetition = repetition;
    a.frameCount = frames;
    a.currentFrame = start;
    a.frameTimerMax = kFrame;
    return a;
}

struct Entity {
    SpriteSheetAnimation_Data animation;
    Sprite_Data sprite;
    std::vector<UvBuffer> frames;
    bool finished = false;

    // One frame of the system over this single entity; returns the shown frame.
    int Step(float dt) {
        // Run reports an animation that has ended through this list. The result is kept in
        // finished and handed back as the flag on the next call, which stands in for the tag
        // component.
        std::vector<uint32_t> done;
        const SpriteSheetAnimation_Animate::FrameList list{0, static_cast<uint32_t>(frames.size())};
        const uint8_t flag = finished ? 1 : 0;
        SpriteSheetAnimation_Animate::Run({&animation, 1}, {&sprite, 1}, {&list, 1}, frames, {&flag, 1}, dt, done);
        if (!done.empty()) finished = true;
        return animation.currentFrame;
    }
};

class SpriteSheetAnimationTest : public ::testing::Test {
protected:
    // TimeScale is static and outlives the fixture, so a test that sets it to 0 would freeze the
    // ones after it.
    void TearDown() override { SpriteSheetRenderer::TimeScale = 1; }
};

TEST_F(SpriteSheetAnimationTest, OnceStopsOnItsLastFrameWithTheFinishedTag) {
    Entity e{Animation(3, AnimationRepetition::Once), {}, Frames(3)};
    std::vector<int> shown;
    for (int i = 0; i < 5; ++i) shown.push_back(e.Step(kFrame));
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 2, 2, 2}));
    EXPECT_TRUE(e.finished);
    EXPECT_EQ(e.sprite.uv, e.frames[2].Uv);
}

TEST_F(SpriteSheetAnimationTest, LoopWrapsToTheFirstFrame) {
    Entity e{Animation(3, AnimationRepetition::Loop), {}, Frames(3)};
    std::vector<int> shown;
    for (int i = 0; i < 4; ++i) shown.push_back(e.Step(kFrame));
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 0, 1}));
    EXPECT_FALSE(e.finished);
    EXPECT_EQ(e.sprite.uv, e.frames[1].Uv);
}

TEST_F(SpriteSheetAnimationTest, AtMostOneFramePerStepAndTheRemainderCarries) {
    Entity e{Animation(8, AnimationRepetition::Loop), {}, Frames(8)};
    // 0.25 s is due but only one frame is taken, leaving 0.15 s. Adding 0.02 gives 0.17, enough
    // for frame 2 with 0.07 left; the last 0.02 makes 0.09, short of 0.1, so frame 2 stays.
    EXPECT_EQ(e.Step(kFrame * 2.5f), 1);
    EXPECT_NEAR(e.animation.frameTimer, kFrame * 1.5f, 1e-6f);
    EXPECT_EQ(e.Step(kFrame * 0.2f), 2);
    EXPECT_EQ(e.Step(kFrame * 0.2f), 2);
}

TEST_F(SpriteSheetAnimationTest, StartFrameBeyondTheFrameCountWrapsOnItsFirstAdvance) {
    // Fish start on a random frame in [0, 5) whatever their animation's length.
    for (const int start : {3, 4, 7}) {
        Entity e{Animation(2, AnimationRepetition::Loop, start), {}, Frames(2)};
        // With two frames, start 3 goes to 4 % 2 = 0, start 4 to 1 and start 7 to 0.
        const int shown = e.Step(kFrame);
        EXPECT_GE(shown, 0);
        EXPECT_LT(shown, 2);
        EXPECT_EQ(shown, (start + 1) % 2);
        EXPECT_EQ(e.sprite.uv, e.frames[static_cast<size_t>(shown)].Uv);
    }
}

TEST_F(SpriteSheetAnimationTest, TimeScaleZeroFreezesFramesAndPulses) {
    SpriteSheetRenderer::TimeScale = 0;
    Entity e{Animation(3, AnimationRepetition::Loop), {}, Frames(3)};
    Entity pulse{Animation(1, AnimationRepetition::Loop), {}, Frames(1)};
    pulse.sprite.scaleAnim = 1;
    pulse.sprite.scaleBase = 5;
    pulse.sprite.scaleSpeed = 1;
    for (int i = 0; i < 10; ++i) {
        e.Step(kFrame);
        pulse.Step(kFrame);
    }
    EXPECT_EQ(e.animation.currentFrame, 0);
    EXPECT_EQ(e.animation.frameTimer, 0.0f);
    EXPECT_EQ(pulse.sprite.scale, float3(5.0f));  // sin(0) = 0
}

TEST_F(SpriteSheetAnimationTest, PulsingSpriteBreathesAndKeepsItsFrame) {
    Entity e{Animation(3, AnimationRepetition::Loop), {}, Frames(3)};
    e.sprite.scaleAnim = 2;
    e.sprite.scaleBase = 5;
    e.sprite.scaleSpeed = 3;
    // A pulsing sprite uses the timer as the phase of its sine, so the timer is not reduced at 0.1
    // s but runs on to 0.5. The scale is then 5 + 2 × sin(1.5), about 7.0.
    for (int i = 0; i < 5; ++i) e.Step(kFrame);
    const float s = static_cast<float>(5.0 + 2.0 * std::sin(static_cast<double>(e.animation.frameTimer) * 3.0));
    EXPECT_FLOAT_EQ(e.sprite.scale.x, s);
    EXPECT_EQ(e.sprite.scale, float3(s));
    EXPECT_EQ(e.animation.currentFrame, 0);
    EXPECT_NEAR(e.animation.frameTimer, 5 * kFrame, 1e-5f);
}

TEST_F(SpriteSheetAnimationTest, StillSpritesAndFinishedAnimationsAreLeftAlone) {
    Entity still{Animation(0, AnimationRepetition::Loop), {}, {}};
    still.Step(1);
    EXPECT_EQ(still.animation.frameTimer, 0.0f);

    Entity done{Animation(3, AnimationRepetition::Loop), {}, Frames(3)};
    // Set by hand on a looping animation: the flag alone must hold it back.
    done.finished = true;
    done.Step(kFrame);
    EXPECT_EQ(done.animation.currentFrame, 0);
}

TEST_F(SpriteSheetAnimationTest, ShortFrameListNeverReadsPastItsEnd) {
    Entity e{Animation(4, AnimationRepetition::Loop), {}, Frames(2)};
    const float4 before = e.sprite.uv;
    e.Step(kFrame);
    e.Step(kFrame);  // frame 2 has no rectangle: the sprite keeps its last one
    EXPECT_EQ(e.animation.currentFrame, 2);
    EXPECT_NE(e.sprite.uv, before);
    EXPECT_EQ(e.sprite.uv, e.frames[1].Uv);
}

}  // namespace
}  // namespace shoal
