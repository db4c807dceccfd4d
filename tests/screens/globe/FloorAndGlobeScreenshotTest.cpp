#include <SDL.h>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "actors/EnvTemplates.h"
#include "actors/PlayerTargetBehaviour.h"
#include "flock/GameFishes.h"
#include "flow/GameFrame.h"
#include "flow/GameScene.h"
#include "flow/Ocean.h"
#include "map/GameMap.h"
#include "map/MapChunk.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiSystem.h"
#include "progression/CResources.h"
#include "progression/GameColors.h"
#include "progression/GameJourney.h"
#include "render/Atlas.h"
#include "render/Camera.h"
#include "render/EnvAtlas.h"
#include "screens/ScreenController.h"
#include "screens/globe/GlobeHud.h"
#include "screens/globe/GlobeView.h"
#include "screens/globe/UIEnviroment.h"
#include "screens/globe/UITouchGlobe.h"
#include "support/GameTestSupport.h"
#include "support/PrefsFixture.h"
#include "support/WindowTestSupport.h"
#include "world/GlobeControl.h"

namespace shoal {
namespace {

constexpr int2 kFloorScreen{1280, 720};

float Luma(const uint8_t* p) {
    return 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
}

// The game's sea with its floor, fish and the HUD's globes, drawn by the real renderer offscreen
// through the real frame. The pictures stay next to the test binary (floor_*.png, globe_*.png).
class FloorAndGlobeScreenshotTest : public test::PrefsFixture {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        test::ResetGame();
        Tweens::Reset();
        UiSystem::Reset();
        Atlas::ResetInstance();
        PrefsFixture::SetUp();
        backend = std::make_unique<SdlBackend>(test::OffscreenWindow(Screen()));
        if (!backend->Ok()) GTEST_SKIP() << "no OpenGL context";
        GameConfig::InitDefaults();
        GameOptions::Init();
        InstallGameFrame();
    }
    void TearDown() override {
        World::Reset();
        UiSystem::Reset();
        Tweens::Reset();
        Input::Reset();
        backend.reset();
        PrefsFixture::TearDown();
        test::ResetGame();
    }

    virtual int2 Screen() const { return kFloorScreen; }

    void Step(int frames) {
        for (int i = 0; i < frames; ++i) Engine::Step(*backend, true);
    }
    // One more frame, its pixels kept and written to `name`.
    void Shoot(const std::string& name) {
        backend->RequestScreenshot(name);
        Step(1);
        pixels = static_cast<GlRenderer&>(backend->Renderer()).ReadPixels();
    }
    const uint8_t* At(int x, int y) const {
        return &pixels
                    .pixels[(static_cast<size_t>(y) * static_cast<size_t>(pixels.width) + static_cast<size_t>(x)) * 4];
    }
    int Count(int x0, int y0, int x1, int y1, const std::function<bool(const uint8_t*)>& test) const {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(pixels.height, y1); ++y) {
            for (int x = std::max(0, x0); x < std::min(pixels.width, x1); ++x) n += test(At(x, y)) ? 1 : 0;
        }
        return n;
    }

    // At the floor's depth, as the map puts a cell's things (its wide ground goes on the water).
    GameObject& Floor(const char* path, float x, float z, float yaw = 0.0f) {
        const bool wide = std::string_view(path).starts_with("Prefab/Env/P");
        GameObject* object = CResources::Instantiate(path, float3(x, wide ? 0.0f : -Ocean::kFloorDepth, z),
                                                     glm::angleAxis(yaw, float3(0, 1, 0)), nullptr);
        EXPECT_NE(object, nullptr) << path;
        return *object;
    }

    std::unique_ptr<SdlBackend> backend;
    ImageRGBA pixels;
};

TEST_F(FloorAndGlobeScreenshotTest, TheFloorLiesUnderTheFishDarkerAndInTheSeasColour) {
    BuildSeaAndShark();
    // Only what this test lays down: the map's own cells go.
    if (GameMap* map = World::FindObjectOfType<GameMap>(true)) GameObject::Destroy(map->gameObject());
    Step(1);
    while (MapChunk* cell = World::FindObjectOfType<MapChunk>(true)) GameObject::Destroy(cell->gameObject());
    // A cell's ground, rocks, corals and weed about the shark, and a school over a slab of rock.
    Floor("Prefab/Env/P0", 0, 0);
    Floor("Prefab/Env/G1", -60, 40, 0.4f);
    Floor("Prefab/Env/G2", 230, -90, 1.2f);
    Floor("Prefab/Env/G3", -240, 70, 2.0f);
    const char* things[] = {"Prefab/Env/E3",  "Prefab/Env/E6",  "Prefab/Env/E7",  "Prefab/Env/E9", "Prefab/Env/E12",
                            "Prefab/Env/E18", "Prefab/Env/E11", "Prefab/Env/E17", "Prefab/Env/E0", "Prefab/Env/E15"};
    for (int i = 0; i < 10; ++i) {
        const float a = static_cast<float>(i) * 0.628f + 0.3f;
        Floor(things[i], std::cos(a) * 170.0f - 20.0f, std::sin(a) * 105.0f, a * 2.0f);
    }
    // Seen from 120 up, the floor 120 further down shows at half its distance from the eye: the
    // slab at x = 200 lies under the water's x = 100, where the school swims.
    Floor("Prefab/Env/E5", 200, 0).transform().localScale = float3(2.0f);
    GameFishes::SpawnAt(100, 0, 0.6f, 2, 300, 0);
    // The map's marks over everything: the chevron pointing from the shark to the school, and a
    // cleared school's burst.
    GameObject* chevron = CResources::Instantiate(EnvTemplates::kChunkSpawnMarker, float3(40, 0, 0),
                                                  glm::angleAxis(-glm::half_pi<float>(), float3(0, 1, 0)), nullptr);
    ASSERT_NE(chevron, nullptr);
    chevron->transform().localScale = float3(2.0f);
    ASSERT_NE(CResources::Instantiate(EnvTemplates::kFishSpawnEffect, float3(-40, -50, -30)), nullptr);
    Step(30);
    Shoot("floor_under_fish.png");
    const auto gold = [](const uint8_t* p) { return p[0] > 220 && p[1] > 130 && p[1] < 190 && p[2] < 60; };
    EXPECT_GT(Count(640 + 150, 340, 640 + 240, 380, gold), 30) << "the chevron, as drawn, over the fish";

    // The slab's face, seen through the water.
    const auto expected = [] {
        const Color water = Ocean::FloorWater(Camera::main()->backgroundColor);
        return glm::mix(float3(0xB4, 0xC2, 0xD6) / 255.0f, float3(water), water.a) * 255.0f;
    };
    const auto near = [](const float3& c, int tolerance) {
        return [c, tolerance](const uint8_t* p) {
            return std::abs(p[0] - c.r) < tolerance && std::abs(p[1] - c.g) < tolerance &&
                   std::abs(p[2] - c.b) < tolerance;
        };
    };
    const auto isFish = [](const uint8_t* p) { return Luma(p) < 60 && p[2] > p[0]; };
    // The slab under water x = 100: 100 units right of the middle, 1280 pixels for 1.25 × 120 × 16 / 9 units.
    const int cx = 640 + static_cast<int>(100.0f * 1280.0f / (1.25f * 120.0f * 16.0f / 9.0f));
    const int x0 = cx - 60, x1 = cx + 60, y0 = 360 - 40, y1 = 360 + 40;
    const float3 slab0 = expected();
    const int slabPixels = Count(x0, y0, x1, y1, near(slab0, 12));
    EXPECT_GT(slabPixels, 600) << "the slab shows, in the water's colour";
    EXPECT_GT(Count(x0, y0, x1, y1, isFish), 100) << "the school is drawn over it, not under";
    // Darker than the rock itself, and than the open sea.
    const Color sea = Camera::main()->backgroundColor;
    EXPECT_LT(slab0.r + slab0.g + slab0.b, (0xB4 + 0xC2 + 0xD6) * 0.85f);
    EXPECT_LT(0.299f * slab0.r + 0.587f * slab0.g + 0.114f * slab0.b,
              255.0f * (0.299f * sea.r + 0.587f * sea.g + 0.114f * sea.b));

    // Another theme tints the same floor: the slab takes the new sea's colour.
    GameColors::SetTheme(5);
    Step(150);
    Shoot("floor_under_fish_theme5.png");
    const float3 slab5 = expected();
    EXPECT_GT(slab5.r - slab0.r, 8.0f) << "theme 5's sea is redder";
    EXPECT_GT(Count(x0, y0, x1, y1, near(slab5, 12)), slabPixels / 2);
    EXPECT_LT(Count(x0, y0, x1, y1, near(slab0, 6)), slabPixels / 4);
}

// The globes in a landscape and a portrait window.
class GlobeScreensAtBothSizes : public FloorAndGlobeScreenshotTest, public ::testing::WithParamInterface<int2> {
protected:
    int2 Screen() const override { return GetParam(); }
    std::string Named(const char* name) const { return fmt::format("{}_{}x{}.png", name, Screen().x, Screen().y); }
};

TEST_P(GlobeScreensAtBothSizes, TheHudGlobeShowsTheSharksPlaceAndTheJourneyPanelItsPath) {
    BuildSeaAndShark();
    Canvas& canvas = UiBuilder::CreateCanvas("UI", nullptr, {1080, 1920});
    GlobeView* corner = GlobeHud::Attach(canvas.gameObject());
    ASSERT_NE(corner, nullptr);
    // A journey of three levels along the African coast, and the shark at its end.
    GameJourney::Record(-20, 10);
    GameJourney::Record(-30, 10);
    GameJourney::Record(-35, 20);
    GameOptions::SetLatitude(-35);
    GameOptions::SetLongitude(25);
    Step(5);
    ASSERT_NE(GlobeControl::Instance(), nullptr);
    GlobeControl::Instance()->Latitude = -33;
    GlobeControl::Instance()->Longitude = 18;
    Step(2);
    GlobeControl::Instance()->Latitude = -34.5f;
    GlobeControl::Instance()->Longitude = 19.5f;
    Step(2);
    Shoot(Named("globe_hud"));
    const UiRect r = corner->rectTransform().ScreenRect();
    EXPECT_GT(r.min.x, Screen().x / 2) << "in the bottom right corner";
    EXPECT_GT(r.min.y, Screen().y / 2);
    const int x0 = static_cast<int>(r.min.x), y0 = static_cast<int>(r.min.y);
    const int x1 = static_cast<int>(r.max.x), y1 = static_cast<int>(r.max.y);
    const auto gold = [](const uint8_t* p) { return p[0] > 200 && p[1] > 120 && p[1] < 190 && p[2] < 60; };
    const auto green = [](const uint8_t* p) { return p[1] > p[0] + 20 && p[1] > p[2] + 10; };
    const auto blue = [](const uint8_t* p) { return p[2] > p[0] + 40 && p[2] > 90; };
    EXPECT_GT(Count(x0, y0, x1, y1, gold), 8) << "the marker";
    EXPECT_GT(Count(x0, y0, x1, y1, green), 200) << "Africa";
    EXPECT_GT(Count(x0, y0, x1, y1, blue), 2000) << "the oceans";
    // The marker sits in the middle: the view is centred on the shark.
    const int cx = static_cast<int>(r.center().x), cy = static_cast<int>(r.center().y);
    EXPECT_GT(Count(cx - 6, cy - 6, cx + 6, cy + 6, gold), 20);

    // The journey panel: its path through the level starts, drawn on a big globe.
    ScreenController screens;
    bool closed = false;
    UIEnviroment* env = UIEnviroment::Build(canvas.gameObject(), [&] { closed = true; });
    ASSERT_NE(env, nullptr);
    screens.Register(UIEnviroment::kPanelName, env->panel()->gameObject(), env);
    ASSERT_TRUE(screens.SetActive(UIEnviroment::kPanelName));
    Step(2);
    Shoot(Named("globe_enviroment"));
    const UiRect g = env->globe()->rectTransform().ScreenRect();
    const auto white = [](const uint8_t* p) { return p[0] > 235 && p[1] > 235 && p[2] > 235; };
    EXPECT_GT(Count(static_cast<int>(g.min.x), static_cast<int>(g.min.y), static_cast<int>(g.max.x),
                    static_cast<int>(g.max.y), white),
              30)
        << "the path and its stops";
    EXPECT_EQ(env->globe()->path().size(), 4u);
    EXPECT_FALSE(closed);
    // Everything on screen and nothing over the globe.
    const UiRect whole{{0, 0}, float2(Screen())};
    for (const char* name : {"Title", "Places", "Hint", "Close"}) {
        GameObject* element = nullptr;
        for (Transform* child : env->globe()->transform().parent()->children()) {
            if (child->gameObject().name() == name) element = &child->gameObject();
        }
        ASSERT_NE(element, nullptr) << name;
        const UiRect e = element->GetComponent<RectTransform>()->ScreenRect();
        EXPECT_TRUE(whole.Contains(e.min) && whole.Contains(e.max)) << name;
        EXPECT_TRUE(e.max.y <= g.min.y + 1 || e.min.y >= g.max.y - 1) << name << " clear of the globe";
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, GlobeScreensAtBothSizes, ::testing::Values(int2{1280, 720}, int2{720, 1280}),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.x, info.param.y); });

TEST_F(FloorAndGlobeScreenshotTest, TheJoystickRingCarriesOneGlobeCopyWhileItSteers) {
    BuildSeaAndShark();
    Canvas& canvas = UiBuilder::CreateCanvas("UI", nullptr, {1080, 1920});
    UITouchGlobe& touch = UITouchGlobe::Attach(canvas.gameObject());
    Input::SetTouchControlsEnabled(true);
    Step(2);
    ASSERT_NE(touch.copy(), nullptr);
    // Attached again at every level start: still the one copy.
    for (int i = 0; i < 3; ++i) {
        GlobeControl::DirtyTouchGlobe();
        Step(1);
    }
    EXPECT_EQ(touch.attaches(), 4);
    int copies = 0;
    for (Transform* child : touch.transform().children())
        copies += child->gameObject().GetComponent<GlobeView>() ? 1 : 0;
    EXPECT_EQ(copies, 1);

    // A drag on the screen: the copy sits inside the ring.
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 300;
    down.button.y = 500;
    SDL_PushEvent(&down);
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 330;
    move.motion.y = 480;
    SDL_PushEvent(&move);
    Step(1);
    ASSERT_TRUE(backend->Joystick().Active());
    Shoot("globe_touch.png");
    const float radius = backend->Joystick().Radius();
    const auto blue = [](const uint8_t* p) { return p[2] > p[0] + 40 && p[2] > 90; };
    const int inside = Count(300 - static_cast<int>(radius) / 2, 500 - static_cast<int>(radius) / 2,
                             300 + static_cast<int>(radius) / 2, 500 + static_cast<int>(radius) / 2, blue);
    EXPECT_GT(inside, static_cast<int>(radius * radius / 2));
}

}  // namespace
}  // namespace shoal
