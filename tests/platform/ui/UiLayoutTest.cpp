/*
 * Checks where UI elements land on the screen and which quads are drawn for them. Tests build a
 * small tree under a canvas, then either call Layout directly with a screen size and read
 * rectangles, or step the harness and inspect the renderer's quads. Rectangles and quads reflect
 * the tree as it was at that last layout or step, so a test that changes an element steps again
 * before looking. Positions inside the tree have y pointing up, while screen rectangles have y
 * pointing down.
 */
#include <gtest/gtest.h>

#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiFixture.h"
#include "platform/ui/UiTweens.h"

namespace shoal {
namespace {

using testing::UiFixture;

// With a reference resolution equal to the screen size the scale is 1, so the sizes given to
// elements can be compared with screen pixels directly.
class UiLayoutTest : public UiFixture {
protected:
    // A canvas whose units are pixels on the 1280x720 screen.
    Canvas& PixelCanvas() { return UiBuilder::CreateCanvas("Canvas", nullptr, {1280, 720}); }
};

// Two cases by hand. "centre moved up": the middle (640, 360) moves 10 right and 50 up to (650,
// 310), and half of 200x100 on either side gives 550..750 and 260..360. "bottom-left corner": the
// centre lies 50 right of and 30 above the corner, at (50, 690) on screen, which gives 0..100 and
// 660..720.
TEST_F(UiLayoutTest, AnchorsPivotOffsetsAndSizeGiveTheScreenRectangle) {
    Canvas& canvas = PixelCanvas();
    // The row is placed by its top edge: an offset of -10 puts that edge 10 pixels below the top
    // of the screen, and the height of 80 takes it down to 90.
    const struct {
        const char* name;
        UiAnchors anchors;
        UiRect expected;  // screen pixels, y down
    } cases[] = {
        {"centre", UiAnchors::Center({200, 100}), {{540, 310}, {740, 410}}},
        {"centre moved up", UiAnchors::Center({200, 100}, {10, 50}), {{550, 260}, {750, 360}}},
        {"stretch inset", UiAnchors::Stretch(20), {{20, 20}, {1260, 700}}},
        {"top row", UiAnchors::Row(1, 80, -10, 0), {{0, 10}, {1280, 90}}},
        {"bottom-left corner", UiAnchors::At({0, 0}, {100, 60}, {50, 30}), {{0, 660}, {100, 720}}},
    };
    for (const auto& c : cases) UiBuilder::CreateElement(c.name, canvas.gameObject(), c.anchors);
    // One layout pass after the elements exist; no frame is run or drawn.
    canvas.Layout({1280, 720});
    for (const auto& c : cases) {
        const UiRect r = harness->ScreenRect(std::string("Canvas/") + c.name);
        EXPECT_NEAR(r.min.x, c.expected.min.x, 1e-3) << c.name;
        EXPECT_NEAR(r.min.y, c.expected.min.y, 1e-3) << c.name;
        EXPECT_NEAR(r.max.x, c.expected.max.x, 1e-3) << c.name;
        EXPECT_NEAR(r.max.y, c.expected.max.y, 1e-3) << c.name;
    }
}

TEST_F(UiLayoutTest, OffsetsMoveCornersAndScaleActsAboutThePivotDownTheTree) {
    Canvas& canvas = PixelCanvas();
    RectTransform& container = UiBuilder::CreateElement("Container", canvas.gameObject(), UiAnchors::Stretch());
    // The bottom inset of the screens: the lower-left offset lifts the bottom edge only.
    container.SetOffsetMin({0, 100});
    // A zero upper-right offset keeps the top and right edges on the parent's, so only the lower
    // edge has moved.
    container.SetOffsetMax({0, 0});
    RectTransform& box = UiBuilder::CreateElement("Box", container.gameObject(), UiAnchors::Center({100, 100}));
    // Anchored to the box's top-right corner with the pivot in its own middle, so the child's
    // centre sits exactly on that corner.
    RectTransform& child = UiBuilder::CreateElement("Child", box.gameObject(), UiAnchors::At({1, 1}, {20, 20}));
    box.transform().localScale = {2, 2, 1};
    canvas.Layout({1280, 720});
    // 720 less the inset of 100; the inset is measured upwards, so it comes off the larger screen
    // y.
    EXPECT_EQ(container.ScreenRect().max.y, 620);
    EXPECT_EQ(container.ScreenRect().min.y, 0);
    const UiRect b = box.ScreenRect();  // centre of the container: (640, 310), 200 wide after scale
    // Scaling by 2 about the centre turns 100 into 200, which is 100 on either side: 640 - 100 =
    // 540 and 310 + 100 = 410.
    EXPECT_NEAR(b.min.x, 540, 1e-3);
    EXPECT_NEAR(b.max.y, 410, 1e-3);
    const UiRect c = child.ScreenRect();  // at the box's top-right corner, scaled with it
    // The scaled corner is (640 + 100, 310 - 100) = (740, 210). The child inherits the scale, so
    // its 20 units become 40 pixels.
    EXPECT_NEAR(c.center().x, 740, 1e-3);
    EXPECT_NEAR(c.center().y, 210, 1e-3);
    EXPECT_NEAR(c.width(), 40, 1e-3);
}

// The match value chooses between the width ratio at 0 and the height ratio at 1. Here 720 / 1920
// = 0.375 for the height and 540 / 1080 = 0.5 for the width.
TEST_F(UiLayoutTest, CanvasScalesItsReferenceResolutionToTheScreen) {
    Canvas& canvas = UiBuilder::CreateCanvas("Canvas", nullptr, {1080, 1920});
    canvas.match = 1;  // fit the height
    EXPECT_NEAR(canvas.ScaleFactor({1280, 720}), 720.0f / 1920.0f, 1e-6);
    canvas.match = 0;
    EXPECT_NEAR(canvas.ScaleFactor({540, 960}), 0.5f, 1e-6);
    canvas.match = 0.5f;
    // The ratios are 2 and 0.5. They are blended as powers, 2^0.5 * 0.5^0.5 = 1, where a plain
    // average would give 1.25.
    EXPECT_NEAR(canvas.ScaleFactor({2160, 960}), 1.0f, 1e-5);  // twice as wide, half as tall
    UiBuilder::CreateElement("Full", canvas.gameObject(), UiAnchors::Stretch());
    canvas.Layout({2160, 960});
    // The canvas fills the real screen, not its reference shape: a stretched element is 2160 wide
    // although the reference is 1080.
    EXPECT_NEAR(harness->ScreenRect("Canvas/Full").width(), 2160, 1e-2);
}

TEST_F(UiLayoutTest, PanelOpacityMultipliesDownTheTreeIntoTheDrawnQuads) {
    Canvas& canvas = PixelCanvas();
    Panel& outer = UiBuilder::CreatePanel("Outer", canvas.gameObject(), UiAnchors::Stretch(), 0.5f);
    Panel& inner = UiBuilder::CreatePanel("Inner", outer.gameObject(), UiAnchors::Stretch(), 0.5f);
    UiBuilder::CreateImage("Dot", inner.gameObject(), UiAnchors::Center({10, 10}), {}, Color(1, 0, 0, 0.8f));
    harness->Step();
    // 0.5 * 0.5 * 0.8 = 0.2: both panels and the image's own alpha take part.
    EXPECT_FLOAT_EQ(harness->Opacity("Canvas/Outer/Inner/Dot"), 0.2f);
    // A single quad, the dot: the panels pass opacity on but draw nothing themselves.
    ASSERT_EQ(harness->renderer().Quads().size(), 1u);
    EXPECT_FLOAT_EQ(harness->renderer().Quads()[0].color.a, 0.2f);
    outer.alpha = 0;
    harness->Step();
    // Zero opacity drops the quad altogether instead of drawing it fully transparent.
    EXPECT_FALSE(harness->Visible("Canvas/Outer/Inner/Dot"));
    EXPECT_TRUE(harness->renderer().Quads().empty());
}

TEST_F(UiLayoutTest, PanelFadeTweenRunsToItsEndAndTheHarnessWaitsForIt) {
    Canvas& canvas = PixelCanvas();
    Panel& menu = UiBuilder::CreatePanel("Menu", canvas.gameObject(), UiAnchors::Stretch(), 0);
    UiTweens::Fade(menu, 1, 0.7f);
    // Half of the fade: 0.7 seconds are 42 frames at 60 a second. The loose bounds hold for
    // different easing curves.
    harness->Step(21);
    EXPECT_GT(menu.alpha, 0.3f);
    EXPECT_LT(menu.alpha, 1);
    // The limit of 60 frames is not reached; the wait ends as soon as the panel's tween does.
    EXPECT_TRUE(harness->StepUntilTweensDone(&menu, 60));
    EXPECT_FLOAT_EQ(harness->Opacity("Canvas/Menu"), 1);
    // 21 frames stepped by hand and 21 more in the wait, so the fade is neither cut short nor
    // waited for too long.
    EXPECT_EQ(Time::FrameCount(), 42);
}

TEST_F(UiLayoutTest, FillAmountShowsThatPartOfTheImage) {
    Canvas& canvas = PixelCanvas();
    Image& bar = UiBuilder::CreateFilledImage("ProgressBar", canvas.gameObject(), UiAnchors::Center({400, 40}), "white",
                                              Image::FillMethod::Horizontal, 0.25f);
    harness->Step();
    ASSERT_EQ(harness->renderer().Quads().size(), 1u);
    // Copied, because later steps change what the renderer holds.
    const ScreenQuad q = harness->renderer().Quads()[0];
    // A quarter of the 400 units.
    EXPECT_NEAR(q.max.x - q.min.x, 100, 1e-3);
    const UiSprite* sprite = bar.sprite();
    ASSERT_NE(sprite, nullptr);
    // The texture range is cut by the same share as the width, so the visible part is cropped and
    // not squeezed.
    EXPECT_NEAR(q.uvMax.x, sprite->uvMin.x + (sprite->uvMax.x - sprite->uvMin.x) * 0.25f, 1e-5);
    bar.SetFillAmount(0);
    harness->Step();
    EXPECT_TRUE(harness->renderer().Quads().empty());

    // A sliced pill fills as a shorter pill.
    bar.SetSprite("progress_fill");
    // The new sprite is sliced, so it draws as nine pieces. Its borders must survive the fill,
    // which is why the whole shape gets shorter instead of being cropped.
    bar.SetFillAmount(0.5f);
    harness->Step();
    const auto& quads = harness->renderer().Quads();
    ASSERT_EQ(quads.size(), 9u);
    // The right edge of the shape is the furthest edge among the pieces. The bar starts at 640 -
    // 200 = 440, and half of 400 takes it to 640.
    float right = 0;
    for (const ScreenQuad& q : quads) right = std::max(right, q.max.x);
    EXPECT_NEAR(right, 440 + 200, 1e-3);
}

TEST_F(UiLayoutTest, RadialFillCoversItsShareOfTheCircleStartingAtTheTop) {
    for (float amount : {0.25f, 0.5f, 0.9f}) {
        // Clears the ring of the previous amount, which would otherwise add its quads to the area.
        World::Reset();
        UiSystem::Reset();
        Canvas& c = PixelCanvas();
        Image& ring = UiBuilder::CreateFilledImage("Ring", c.gameObject(), UiAnchors::Center({100, 100}), {},
                                                   Image::FillMethod::Radial360, amount);
        ring.fillOrigin = 2;  // top, clockwise
        harness->Step();
        float area = 0;
        bool topRight = false, topLeft = false;
        for (const ScreenQuad& q : harness->renderer().Quads()) {
            // The fill is drawn in many small quads, so their areas are summed. The tolerance is
            // needed because a share of the angle is not quite a share of the square: at 0.9 the
            // missing 36 degrees cover about 0.091 of it, not 0.1.
            area += (q.max.x - q.min.x) * (q.max.y - q.min.y);
            if (q.min.y < 330 && q.max.x > 660) topRight = true;  // the circle spans 590..690, 310..410
            if (q.min.y < 330 && q.min.x < 620) topLeft = true;
        }
        EXPECT_NEAR(area / (100 * 100), amount, 0.03) << amount;
        EXPECT_TRUE(topRight) << amount;  // clockwise from the top reaches the right first
        // Going clockwise, the upper left is the last quarter, so 0.25 and 0.5 stop short of it
        // and 0.9, at 324 degrees, reaches it.
        EXPECT_EQ(topLeft, amount > 0.75f) << amount;
    }
}

TEST_F(UiLayoutTest, SlicedPanelKeepsItsCornersAndUnknownSpritesDrawPlain) {
    Canvas& canvas = PixelCanvas();
    UiBuilder::CreateImage("Panel", canvas.gameObject(), UiAnchors::Center({600, 300}), "panel");
    harness->Step();
    const auto& quads = harness->renderer().Quads();
    ASSERT_EQ(quads.size(), 9u);
    // The panel is 600 wide, yet the corner stays at 32: stretching is left to the other pieces.
    EXPECT_NEAR(quads[0].max.x - quads[0].min.x, 32, 1e-3);  // corner at its own size
    EXPECT_NE(quads[0].texture, 0u);

    UiBuilder::CreateImage("Missing", canvas.gameObject(), UiAnchors::Center({10, 10}), "no_such_sprite");
    harness->Step();
    // The new image was created last and is drawn last, so it is at the back of the list. Texture
    // 0 means a plain, untextured quad.
    EXPECT_EQ(harness->renderer().Quads().back().texture, 0u);
}

TEST_F(UiLayoutTest, HiddenObjectsNeitherDrawNorCount) {
    Canvas& canvas = PixelCanvas();
    Panel& p = UiBuilder::CreatePanel("NotSupports", canvas.gameObject(), UiAnchors::Stretch());
    UiBuilder::CreateImage("Bg", p.gameObject(), UiAnchors::Stretch());
    // Switches off the parent only; the child's own active flag is not touched, yet it has to
    // vanish as well.
    p.gameObject().SetActive(false);
    harness->Step();
    EXPECT_FALSE(harness->Visible("Canvas/NotSupports"));
    EXPECT_FALSE(harness->Visible("NotSupports/Bg"));
    EXPECT_TRUE(harness->renderer().Quads().empty());
    EXPECT_EQ(harness->Find("Canvas/Nope"), nullptr);
}

}  // namespace
}  // namespace shoal
