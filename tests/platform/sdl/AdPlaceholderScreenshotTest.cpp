/*
 * Opens simulated ads in an offscreen 540 by 960 window and judges the finished picture by
 * counting pixels of known colours. Each test opens its ads through the service, calls Shoot to
 * draw and read back one frame, then counts inside rectangles that are either fixed or looked up
 * from the ad's own layout. The world, scheduler, UI, tweens and input are global state, so they
 * are reset before the backend is built and again before it is destroyed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/Input.h"
#include "platform/ads/AdPlaceholder.h"
#include "platform/ads/SimulatedAdService.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scheduler.h"
#include "platform/scene/World.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiSystem.h"
#include "support/WindowTestSupport.h"

namespace shoal {
namespace {

// The simulated service's ads as a player sees them in a window, drawn offscreen by the real
// renderer on a phone-shaped screen. The pictures stay next to the test binary (ad_*.png).
class AdPlaceholderScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Clear();
        backend = std::make_unique<SdlBackend>(test::OffscreenWindow({540, 960}));
        // A skip here leaves SetUp early with service still null. TearDown runs all the same and
        // copes, since resetting an empty pointer does nothing.
        if (!backend->Ok()) GTEST_SKIP() << "no OpenGL context";
        UiSystem::SetScreenSize({540, 960});
        AdServiceSettings settings;
        settings.placeholders = true;
        service = std::make_unique<SimulatedAdService>(settings);
    }
    void TearDown() override {
        // The service goes first, while the world that holds its ad objects still exists, and the
        // backend goes last.
        service.reset();
        Clear();
        backend.reset();
    }
    static void Clear() {
        World::Reset();
        Scheduler::Reset();
        UiSystem::Reset();
        Tweens::Reset();
        Input::Reset();
    }

    // Objects made since the last frame get their start calls before the UI is drawn. The pixels
    // are read and saved while the frame is still open, and they stay in the member for the checks
    // that follow.
    void Shoot(const char* name) {
        World::Current().RunStarts();
        IRenderer& renderer = backend->Renderer();
        renderer.BeginFrame({0.27f, 0.69f, 0.95f, 1});
        DrawUi(renderer);
        pixels = static_cast<GlRenderer&>(renderer).ReadPixels();
        backend->SaveScreenshot(std::filesystem::path(name));
        renderer.EndFrame();
        backend->Present();
    }
    int Count(const UiRect& r, const std::function<bool(const uint8_t*)>& test) const {
        return test::CountPixels(pixels, r, test);
    }
    static bool Near(const uint8_t* p, int r, int g, int b, int tolerance = 20) {
        return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
    }
    // An element of the full-screen ad, by its path below the ad's canvas.
    UiRect RectOf(const char* path) const {
        // Gives an empty rectangle when no full-screen ad is open or the path finds nothing.
        AdPlaceholder* ad = service->FullScreen();
        GameObject* object = ad != nullptr ? ad->gameObject().Find(path) : nullptr;
        return object != nullptr ? object->GetComponent<RectTransform>()->ScreenRect() : UiRect{};
    }

    std::unique_ptr<SdlBackend> backend;
    std::unique_ptr<SimulatedAdService> service;
    ImageRGBA pixels;
};

TEST_F(AdPlaceholderScreenshotTest, RewardedAdCoversTheScreenInThePaletteWithItsCountdownAndClose) {
    service->Open("gold_level", [](AdResult) {});
    ASSERT_NE(service->FullScreen(), nullptr);
    Shoot("ad_rewarded.png");

    const auto deepSea = [](const uint8_t* p) { return Near(p, 0x00, 0x2A, 0x46); };
    const auto gold = [](const uint8_t* p) { return Near(p, 0xFF, 0xA1, 0x00, 40); };
    const auto white = [](const uint8_t* p) { return p[0] > 225 && p[1] > 225 && p[2] > 225; };
    // Nothing of the game shows through: the cover is deep sea around the card.
    const UiRect card = RectOf("Card");
    // With an empty card the area above it would be empty too, and the next check would pass
    // without looking at anything.
    ASSERT_FALSE(card.Empty());
    // The sought colour is the one Shoot clears to: 0.27, 0.69 and 0.95 of 255 are about 0x44,
    // 0xAF and 0xF2. A single pixel left uncovered above the card fails the check.
    EXPECT_EQ(Count({{0, 0}, {540, card.min.y - 2}}, [](const uint8_t* p) { return Near(p, 0x44, 0xAF, 0xF2, 6); }), 0);
    // The top strip also holds other elements, so 60% is enough: 38880 of 64800 pixels. The bottom
    // strip must be 95% cover.
    EXPECT_GT(Count({{0, 0}, {540, 120}}, deepSea), 540 * 120 * 6 / 10);
    EXPECT_GT(Count({{0, 880}, {540, 960}}, deepSea), 540 * 80 * 95 / 100);
    EXPECT_GT(Count(RectOf("Tag"), white), 400);
    EXPECT_GT(Count(RectOf("Countdown"), gold), 200);
    const UiRect close = RectOf("Close");
    EXPECT_GT(close.min.x, 540 * 0.6f) << "top right";
    EXPECT_LT(close.max.y, 960 * 0.15f);
    EXPECT_GT(Count(close, gold), static_cast<int>(close.width() * close.height() * 0.4f));
    EXPECT_GT(Count(close, white), 50) << "its label";
}

TEST_F(AdPlaceholderScreenshotTest, BannerAndNativeAdsSitInTheirRectangles) {
    service->Open("banner");
    // The four numbers are width, height, left and top, so the ad spans x 27 to 513 and y 419 to
    // 691.
    service->OpenInRect("load_msg", {486, 272, 27, 419});
    Shoot("ad_banner_native.png");
    const auto deepSea = [](const uint8_t* p) { return Near(p, 0x00, 0x2A, 0x46); };
    const int h = service->bannerHeight();
    // 150 * 960 / 1920 = 75, which puts the banner in rows 885 to 960.
    ASSERT_EQ(h, 75) << "150 on a screen 1920 tall";
    const UiRect banner{{0, 960.0f - static_cast<float>(h)}, {540, 960}};
    EXPECT_GT(Count(banner, deepSea), 540 * h * 8 / 10);
    EXPECT_GT(Count({{27, 419}, {27 + 486, 419 + 272}}, deepSea), 486 * 272 * 8 / 10);
    EXPECT_EQ(Count({{0, 0}, {540, 400}}, deepSea), 0) << "the sea above stays the game's";
}

}  // namespace
}  // namespace shoal
