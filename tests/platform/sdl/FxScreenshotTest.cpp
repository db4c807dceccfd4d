/*
 * Draws a particle burst and a five-segment tail offscreen at two moments and checks by colour
 * where their pixels lie. SetUp builds the camera, tail and particle system; the test then moves
 * tail and bubbles by hand in steps of 1/60 s, each on its own clock. Shoot draws the current
 * state and keeps the pixels, which Look searches for one colour in a band of rows. Look therefore
 * describes the latest Shoot, and a result needed later has to be stored before the next one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/SdlBackend.h"
#include "render/Atlas.h"
#include "render/Camera.h"
#include "render/ParticleSystem.h"
#include "render/SpriteRenderer.h"
#include "render/TailMotion.h"
#include "support/EngineTestSupport.h"
#include "support/WindowTestSupport.h"

namespace shoal {
namespace {

constexpr int kSize = 480;
using test::kGold;
using test::kNavy;
using test::kSea;

// A burst of bubbles and a waving tail of fish sprites, drawn offscreen by the real renderer
// under a camera 80 units up (100 units of water across, 4.8 pixels a unit). The pictures stay
// next to the test binary (fx_*.png).
class FxScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        SdlBackendOptions options;
        options.offscreen = true;
        options.audio = false;
        options.vsync = false;
        options.size = {kSize, kSize};
        backend = std::make_unique<SdlBackend>(options);
        // On a skip the component pointers below stay null; TearDown still runs and uses none of
        // them.
        if (!backend->Ok()) GTEST_SKIP() << "no OpenGL context";

        GameObject& eye = GameObject::Create("Main Camera");
        eye.transform().SetPosition(float3(0, 80, 0));
        camera = &eye.AddComponent<Camera>();
        camera->backgroundColor = kSea;

        // The tail hangs down the screen from z = 30 in a chain of five segments.
        GameObject& body = GameObject::Create("Tail");
        body.transform().SetPosition(float3(0, 0, 30));
        tail = &body.AddComponent<TailMotion>();
        Transform* parent = &body.transform();
        for (int i = 0; i < 5; ++i) {
            GameObject& segment = GameObject::Create("Segment", parent);
            // Positions are relative to the previous segment: the first sits on the body, the
            // others 7 units behind, at z = 30, 23, 16, 9 and 2 while straight. Sprites 9 units
            // long overlap by 2, so the tail shows no gaps.
            segment.transform().localPosition = float3(0, 0, i == 0 ? 0.0f : -7.0f);
            SpriteRenderer& sprite = segment.AddComponent<SpriteRenderer>();
            sprite.SetSprite("simple_0");
            sprite.size = float2(9, 9);
            sprite.color = kNavy;
            // Each segment becomes the parent of the next, so a turn near the root carries
            // everything below it.
            parent = &segment.transform();
        }
        // Called once the whole chain hangs under the tail's object.
        TailMotion::Setup(tail, true);
        // One wave a second: the test counts 0.25 s as a quarter wave and 0.5 s as half.
        tail->wavingSpeed = 1;
        tail->wavingRange = 25;
        tail->segmentLag = 20;

        GameObject& fxObject = GameObject::Create("Bubbles");
        fxObject.transform().SetPosition(float3(0, 0, -25));
        fx = &fxObject.AddComponent<ParticleSystem>();
        fx->playOnAwake = false;
        fx->SetSprite("d_6");
        fx->SetStartColor(kGold);
        fx->startSpeed = {4, 14};
        fx->startSize = 4;
        fx->endSize = 2;
        // Longer than the one second the test simulates in all, so bubbles are still alive in the
        // second picture.
        fx->startLifetime = 3;
        // A fixed seed gives the same burst on each run, which the pixel counts below depend on.
        fx->SetSeed(7);
    }
    void TearDown() override {
        // Empties the world while the backend still exists. The component pointers are dead from
        // here on.
        World::Reset();
        backend.reset();
        test::ResetEngine();
        Atlas::ResetInstance();
    }

    void Shoot(const char* name) {
        IRenderer& renderer = backend->Renderer();
        camera->Apply(renderer);
        const ViewRect rect = camera->VisibleRect(camera->aspect());
        Atlas& atlas = Atlas::Instance();
        SpriteRenderer::DrawAll(renderer, atlas.GetMaterial(0), rect);
        // Drawn after the sprites, so bubbles would cover the tail where they meet.
        ParticleSystem::DrawAll(renderer, atlas.GetMaterial(0), rect);
        pixels = static_cast<GlRenderer&>(renderer).ReadPixels();
        backend->SaveScreenshot(std::filesystem::path(name));
        renderer.EndFrame();
        backend->Present();
    }
    static bool Near(const uint8_t* p, const Color& c, int tolerance) {
        for (int k = 0; k < 3; ++k) {
            // Scales a channel from 0..1 to 0..255 with rounding: 0.5 gives 128. Each channel must
            // be within the tolerance by itself; alpha is ignored.
            if (std::abs(p[k] - static_cast<int>(c[k] * 255 + 0.5f)) > tolerance) return false;
        }
        return true;
    }
    // Pixels of a colour in the rows [top, bottom), and their mean column.
    struct Found {
        int count = 0;
        float meanX = 0;
    };
    Found Look(const Color& c, int tolerance, int top, int bottom) const {
        Found f;
        double sumX = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = 0; x < pixels.width; ++x) {
                const size_t at =
                    (static_cast<size_t>(y) * static_cast<size_t>(pixels.width) + static_cast<size_t>(x)) * 4;
                if (!Near(&pixels.pixels[at], c, tolerance)) continue;
                ++f.count;
                sumX += x;
            }
        }
        // With no match the mean is 0, which looks like the far left edge, so a mean says
        // something only together with its count.
        f.meanX = f.count > 0 ? static_cast<float>(sumX / f.count) : 0.0f;
        return f;
    }
    void StepTail(float seconds) {
        // Adding 0.5 rounds to the nearest whole step, so a product just under 15 still gives 15
        // steps for 0.25 s.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) tail->Step(1.0f / 60);
    }

    std::unique_ptr<SdlBackend> backend;
    Camera* camera = nullptr;
    TailMotion* tail = nullptr;
    ParticleSystem* fx = nullptr;
    ImageRGBA pixels;
};

TEST_F(FxScreenshotTest, BubblesBurstBelowAndTheTailSwingsFromSideToSide) {
    fx->Emit(60);
    // Half a second of flight, enough for the burst to open out around its centre.
    for (int i = 0; i < 30; ++i) fx->Simulate(1.0f / 60);

    // A quarter wave in, the tail bends to the left (a turn about the vertical swings its tip to −x).
    StepTail(0.25f);
    Shoot("fx_left.png");
    ASSERT_EQ(pixels.width, kSize);
    const int middle = kSize / 2;  // z = 0 on the screen
    const Found bubbles = Look(kGold, 40, middle, kSize);
    // Stops 60 rows above the middle, at z = 12.5, to leave room for bubbles that rise past the
    // middle.
    const Found above = Look(kGold, 40, 0, middle - 60);
    EXPECT_GT(bubbles.count, 500) << "the burst, below the middle";
    EXPECT_EQ(above.count, 0) << "no bubble near the tail";
    EXPECT_NEAR(bubbles.meanX, kSize / 2, 60) << "a burst all round its centre";
    const Found left = Look(kNavy, 12, 0, middle);
    EXPECT_GT(left.count, 800) << "the tail's segments";
    // 20 pixels are about 4 units of water, so a tail hanging straight down would fail.
    EXPECT_LT(left.meanX, kSize / 2 - 20);

    // Half a wave later it bends the other way; the bubbles have spread and shrunk meanwhile.
    StepTail(0.5f);
    for (int i = 0; i < 30; ++i) fx->Simulate(1.0f / 60);
    Shoot("fx_right.png");
    const Found right = Look(kNavy, 12, 0, middle);
    EXPECT_GT(right.count, 800);
    EXPECT_GT(right.meanX, kSize / 2 + 20);
    EXPECT_NEAR(right.count, left.count, left.count / 5) << "the same tail, mirrored";
    // Searches the whole picture, not just the lower half, so a lower count comes from shrinking
    // and not from bubbles leaving the searched rows.
    const Found later = Look(kGold, 40, 0, kSize);
    EXPECT_LT(later.count, bubbles.count) << "smaller bubbles";
    EXPECT_GT(later.count, 100);
}

}  // namespace
}  // namespace shoal
