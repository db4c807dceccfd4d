#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "actors/PlayerTargetBehaviour.h"
#include "flow/GameBase.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/ads/SimulatedAdService.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scheduler.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"
#include "progression/GameConfig.h"
#include "progression/GameOptions.h"
#include "screens/widgets/Coins.h"
#include "screens/widgets/UIBooster.h"
#include "screens/widgets/UICoinCollection.h"
#include "screens/widgets/UIEnergy.h"
#include "screens/widgets/UIHealth.h"
#include "screens/widgets/UIIceTips.h"
#include "support/GameTestSupport.h"
#include "support/PrefsFixture.h"
#include "support/ScriptedAds.h"
#include "support/UiTestHarness.h"
#include "support/WindowTestSupport.h"

namespace shoal {
namespace {

// The HUD's widgets mid-play as a player sees them, drawn by the real renderer offscreen at a
// landscape and a portrait window size: a fat booster with its ring a quarter run down, coins
// half-way in their flight to the wallet, the health bar and the low-health glow. The frames
// are stepped headless; only the picture comes from OpenGL. Kept next to the test binary
// (widgets_*.png) for a look.
class WidgetsScreenshotTest : public test::PrefsFixture, public ::testing::WithParamInterface<int2> {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        test::ResetGame();
        Tweens::Reset();
        UiSystem::Reset();
        Input::Reset();
        PrefsFixture::SetUp();
        GameConfig::InitDefaults();
        GameOptions::Init();
        GameBase::Init();
        Locator<IAdService, ServiceTier::Platform>::emplace<test::ScriptedAds>();
        size = GetParam();
        window = std::make_unique<SdlBackend>(test::OffscreenWindow(size));
        if (!window->Ok()) GTEST_SKIP() << "no OpenGL context";
        frames.emplace(size);
    }
    void TearDown() override {
        World::Reset();
        frames.reset();
        window.reset();
        PrefsFixture::TearDown();
        test::ResetGame();
    }

    static void Place(GameObject& element, float2 anchor, float2 position) {
        RectTransform* rect = element.GetComponent<RectTransform>();
        rect->SetAnchors(anchor, anchor);
        rect->anchoredPosition = position;
    }

    void Shoot(const std::string& name) {
        IRenderer& renderer = window->Renderer();
        renderer.BeginFrame({0.04f, 0.22f, 0.36f, 1});  // the deep sea under the HUD
        DrawUi(renderer);
        pixels = static_cast<GlRenderer&>(renderer).ReadPixels();
        window->SaveScreenshot(std::filesystem::path(name));
        renderer.EndFrame();
        window->Present();
    }

    int Count(const UiRect& r, const std::function<bool(const uint8_t*)>& test) const {
        return test::CountPixels(pixels, r, test);
    }

    int2 size{0, 0};
    std::unique_ptr<SdlBackend> window;
    std::optional<UiTestHarness> frames;
    ImageRGBA pixels;
};

TEST_P(WidgetsScreenshotTest, BoosterRingCoinFlightAndHealth) {
    GameOptions::SetCoins(1250);
    GameOptions::SetMission(3);
    PlayerTargetBehaviour& player = GameObject::Create("Player").AddComponent<PlayerTargetBehaviour>();
    player.SetEnabled(false);
    player.HealthMax = 100;
    player.Health = 45;

    GameObject& hud = *UiLayout::Build("game").root();
    Coins& wallet = Coins::Build(hud, CoinType::Coins);
    Place(wallet.transform().parent()->gameObject(), {0, 1}, {200, -90});
    UICoinCollection& flight = UICoinCollection::Build(hud, &wallet);
    Place(flight.gameObject(), {0.5f, 0.5f}, {0, -200});
    UIBooster& booster = UIBooster::Build(hud);
    Place(booster.gameObject(), {1, 0.5f}, {-150, 0});
    UIHealth& health = UIHealth::Build(hud);
    Place(health.gameObject(), {1, 1}, {-220, -90});
    health.Reset();
    UIEnergy& energy = UIEnergy::Build(hud);
    Place(energy.gameObject(), {1, 1}, {-460, -90});
    frames->Step(2);

    UIBooster::Start(UIBooster::kFat, 20);
    frames->Step(5 * 60);  // a quarter of the ring gone
    Random::Seed(3);
    flight.Spawn();
    frames->Step(24);  // the coins have burst out and are on their way
    Shoot(fmt::format("widgets_{}x{}.png", size.x, size.y));

    // The ring: the sea blue of its fill in three quarters, none in the quarter run down
    // (clockwise from the top, so the upper left is empty).
    const UiRect ring = booster.Progress->rectTransform().ScreenRect();
    const float2 c = ring.center();
    const auto blue = [](const uint8_t* p) { return p[2] > 200 && p[1] > 140 && p[1] < 210 && p[0] < 110; };
    EXPECT_GT(Count({{c.x + 2, ring.min.y}, {ring.max.x, c.y - 2}}, blue), 300);  // upper right
    EXPECT_GT(Count({{ring.min.x, c.y + 2}, {c.x - 2, ring.max.y}}, blue), 300);  // lower left
    EXPECT_LT(Count({ring.min, {c.x - 8, c.y - 8}}, blue), 20);                   // upper left
    // The fat booster's icon inside it.
    EXPECT_TRUE(booster.BoosterFat->activeInHierarchy());

    // Coins in the air: gold between the flight's start and the wallet, outside the counter.
    const UiRect counter = wallet.transform().parent()->gameObject().GetComponent<RectTransform>()->ScreenRect();
    const auto gold = [](const uint8_t* p) { return p[0] > 200 && p[1] > 120 && p[1] < 215 && p[2] < 90; };
    const UiRect sky{{0, counter.max.y + 10}, {static_cast<float>(size.x), static_cast<float>(size.y)}};
    EXPECT_GT(Count(sky, gold), 1500);
    // The wallet's number in white.
    const auto white = [](const uint8_t* p) { return p[0] > 225 && p[1] > 225 && p[2] > 225; };
    EXPECT_GT(Count(wallet.gameObject().GetComponent<RectTransform>()->ScreenRect(), white), 200);
    // The health fill, gold, under half the bar; the red glow beside it.
    const UiRect bar = health.Power->rectTransform().ScreenRect();
    EXPECT_GT(Count({bar.min, {bar.min.x + bar.width() * 0.4f, bar.max.y}}, gold), 100);
    EXPECT_LT(Count({{bar.min.x + bar.width() * 0.55f, bar.min.y}, bar.max}, gold), 20);
    const auto red = [](const uint8_t* p) { return p[0] > p[1] + 60 && p[0] > p[2] + 40; };  // red over the sea
    EXPECT_GT(Count(energy.gameObject().GetComponent<RectTransform>()->ScreenRect(), red), 200);
}

TEST_P(WidgetsScreenshotTest, IceTipOffer) {
    GameObject& hud = *UiLayout::Build("game").root();
    UIIceTips& tips = UIIceTips::Build(hud, &UIBooster::Build(hud));
    frames->Step(2);
    Shoot(fmt::format("widgets_icetips_{}x{}.png", size.x, size.y));

    // The card and its gold button lie inside the window, the button's label in white on it.
    const UiRect card = tips.gameObject().Find("Card")->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_GE(card.min.x, 0);
    EXPECT_LE(card.max.x, static_cast<float>(size.x));
    const UiRect button = tips.OpenAD->GetComponent<RectTransform>()->ScreenRect();
    const auto gold = [](const uint8_t* p) { return p[0] > 200 && p[1] > 120 && p[1] < 215 && p[2] < 90; };
    const auto white = [](const uint8_t* p) { return p[0] > 225 && p[1] > 225 && p[2] > 225; };
    EXPECT_GT(Count(button, gold), static_cast<int>(button.width() * button.height() * 0.4f));
    EXPECT_GT(Count(button, white), 150);
    EXPECT_GT(Count(tips.gameObject().Find("Card/Title")->GetComponent<RectTransform>()->ScreenRect(), white), 300);
}

INSTANTIATE_TEST_SUITE_P(Windows, WidgetsScreenshotTest, ::testing::Values(int2{1280, 720}, int2{720, 1280}),
                         [](const ::testing::TestParamInfo<int2>& info) {
                             return fmt::format("w{}x{}", info.param.x, info.param.y);
                         });

}  // namespace
}  // namespace shoal
