/*
 * Follows the touch stick from pointer events to the quads that draw it. A press fixes the origin,
 * moves of that same pointer set the knob and the value, and its release puts the value back to
 * zero. Screen y grows downwards while the stick's y grows upwards, so the vertical sign flips on
 * the way. The last test covers the functions that turn keys and gamepad axes into the same kind
 * of vector and mix the sources.
 */
#include "platform/input/FloatingJoystick.h"

#include <gtest/gtest.h>

#include "platform/input/JoystickOverlay.h"
#include "platform/input/StickInput.h"

namespace shoal {
namespace {

using Type = PointerEvent::Type;

class FloatingJoystickTest : public ::testing::Test {
protected:
    void SetUp() override { stick.SetScreenSize({1000, 500}); }  // radius 45 px
    void Send(Type type, float x, float y, int id = 0, bool enabled = true, bool blocked = false) {
        stick.OnPointer({type, id, {x, y}}, enabled, blocked);
    }
    FloatingJoystick stick;
};

TEST_F(FloatingJoystickTest, AppearsWhereTheDragBeganAndPointsUpTheScreen) {
    EXPECT_FLOAT_EQ(stick.Radius(), 45.0f);
    Send(Type::Down, 300, 200);
    EXPECT_TRUE(stick.Active());
    EXPECT_EQ(stick.Value(), float2(0, 0));
    // 22.5 px of the 45 px radius gives 0.5 on each axis; the y is subtracted because up the
    // screen means a smaller y.
    Send(Type::Move, 300 + 22.5f, 200 - 22.5f);  // right and up, half a radius each
    EXPECT_NEAR(stick.Value().x, 0.5f, 1e-5f);
    EXPECT_NEAR(stick.Value().y, 0.5f, 1e-5f);
    // The offset (0, 400) is cut to the radius, so the knob rests at y = 200 + 45 = 245 and the
    // value is -1.
    Send(Type::Move, 300, 200 + 400);  // far below: the knob stops on the ring
    EXPECT_NEAR(stick.Value().y, -1.0f, 1e-5f);
    EXPECT_EQ(stick.Knob(), float2(300, 245));
    EXPECT_EQ(stick.Origin(), float2(300, 200));
    Send(Type::Up, 300, 600);
    EXPECT_FALSE(stick.Active());
    EXPECT_EQ(stick.Value(), float2(0, 0));
}

TEST_F(FloatingJoystickTest, OnlyTheFirstPointerSteersAndBlockedOrDisabledPressesNever) {
    Send(Type::Down, 100, 100, 1, true, true);  // on a button
    // The move itself is not blocked, yet it must not start a drag, because its press was refused.
    Send(Type::Move, 200, 100, 1);
    EXPECT_FALSE(stick.Active());
    Send(Type::Down, 100, 100, 2, false);  // touch controls off
    EXPECT_FALSE(stick.Active());

    Send(Type::Down, 100, 100, 3);
    Send(Type::Down, 400, 400, 4);  // a second finger changes nothing
    Send(Type::Move, 500, 400, 4);
    Send(Type::Up, 500, 400, 4);
    EXPECT_TRUE(stick.Active());
    EXPECT_EQ(stick.Origin(), float2(100, 100));
    Send(Type::Move, 110, 100, 3);
    // Disabling ends the drag without waiting for an Up event from pointer 3.
    stick.SetEnabled(false);  // the menu came up mid-drag
    EXPECT_FALSE(stick.Active());
}

TEST_F(FloatingJoystickTest, TinyOffsetsAreTheDeadZone) {
    Send(Type::Down, 100, 100);
    // The offset (2, 1) is about 2.2 px long, roughly 5% of the radius.
    Send(Type::Move, 102, 101);
    EXPECT_EQ(stick.Value(), float2(0, 0));
}

TEST_F(FloatingJoystickTest, OverlayDrawsRingAndKnobOnlyWhileDragging) {
    std::array<ScreenQuad, 2> quads;
    EXPECT_EQ(JoystickOverlay::Quads(stick, 1, 2, quads), 0);
    Send(Type::Down, 100, 100);
    Send(Type::Move, 130, 100);
    ASSERT_EQ(JoystickOverlay::Quads(stick, 1, 2, quads), 2);
    EXPECT_EQ(quads[0].texture, 1u);
    EXPECT_EQ((quads[0].min + quads[0].max) * 0.5f, float2(100, 100));
    // The knob is 30 px from the origin, inside the 45 px ring, so it sits right under the finger.
    EXPECT_EQ((quads[1].min + quads[1].max) * 0.5f, float2(130, 100));
    const ImageRGBA ring = JoystickOverlay::RingImage(64);
    // (row * width + column) * 4 + 3 is the alpha byte of a pixel: here the centre, and below it
    // column 1 of the same row, at the left edge.
    EXPECT_EQ(ring.pixels[(32 * 64 + 32) * 4 + 3], 0);   // hollow
    EXPECT_GT(ring.pixels[(32 * 64 + 1) * 4 + 3], 200);  // rim
    EXPECT_EQ(JoystickOverlay::KnobImage(64).pixels[(32 * 64 + 32) * 4 + 3], 255);
}

TEST(StickInputTest, KeysGamepadAndMixing) {
    EXPECT_EQ(StickInput::FromKeys(true, false, false, false), float2(0, 1));
    EXPECT_EQ(StickInput::FromKeys(true, true, false, false), float2(0, 0));
    // Two keys at once would give (1, 1), of length 1.41; the result is scaled to 1 so that
    // diagonals are no faster.
    EXPECT_NEAR(glm::length(StickInput::FromKeys(true, false, false, true)), 1.0f, 1e-6f);

    EXPECT_EQ(StickInput::FromGamepad(3000, -3000), float2(0, 0));  // inside the dead zone
    const float2 full = StickInput::FromGamepad(32767, 0);
    EXPECT_NEAR(full.x, 1.0f, 1e-5f);
    EXPECT_NEAR(StickInput::FromGamepad(0, -32768).y, 1.0f, 1e-5f);  // pushed up

    EXPECT_NEAR(glm::length(StickInput::Combine({1, 0}, {0, 1}, {0, 0})), 1.0f, 1e-6f);
    // Small inputs add up as they are; only sums longer than 1, as in the line above, need
    // shortening.
    EXPECT_EQ(StickInput::Combine({0.25f, 0}, {0, 0}, {0, 0.25f}), float2(0.25f, 0.25f));
}

}  // namespace
}  // namespace shoal
