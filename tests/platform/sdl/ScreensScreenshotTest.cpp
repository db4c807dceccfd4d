#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "actors/PlayerTargetBehaviour.h"
#include "flow/GameFrame.h"
#include "flow/GameScene.h"
#include "flow/Main.h"
#include "missions/GameMissions.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/PictureFile.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/World.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "progression/PrefKeys.h"
#include "render/Atlas.h"
#include "support/GameTestSupport.h"
#include "support/PrefsFixture.h"
#include "support/WindowTestSupport.h"

namespace shoal {
namespace {

// An element by its path of names from a root object ("GameCanvas/UI/Menu").
GameObject* FindPath(std::string_view path) {
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (GameObject* root : World::Current().Roots()) {
        // Destroyed roots can still be in the list, for example a screen replaced in the same
        // frame, and must not be matched.
        if (root->name() != first || root->destroyed()) continue;
        return slash == std::string_view::npos ? root : root->Find(path.substr(slash + 1));
    }
    return nullptr;
}

// The game's screens in a real window, drawn by the OpenGL renderer offscreen, landscape and
// portrait: the welcome back, the menu, play, a booster's vignette, the end won and lost. Each
// picture is checked for the colours its screen must show and kept beside the test binary
// (screens_<size>_<screen>.png) for a look.
class ScreensScreenshotTest : public test::PrefsFixture, public ::testing::WithParamInterface<int2> {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        test::ResetGame();
        Atlas::ResetInstance();
        PrefsFixture::SetUp();
        backend = std::make_unique<SdlBackend>(test::OffscreenWindow(GetParam()));
        if (!backend->Ok()) GTEST_SKIP() << "no OpenGL context";
        PlayerPrefs::SetString("FishGuide1", "noFirst");
        PlayerPrefs::SetString("FishGuide2", "noFirst");
        // Three hours away, on the fourth day, with the vignette on.
        const auto then = std::chrono::time_point_cast<OpenSysTime::Ticks>(Time::UtcNow()) - std::chrono::minutes(190);
        // The stamp is counted back from the present, 3 hours and 10 minutes, so the absence is
        // the same on whatever day the test runs.
        PlayerPrefs::SetString(PrefKeys::OpenSysTime, *OpenSysTime::Format(then));
        GameConfig::InitDefaults();
        GameOptions::Init();
        // Missions count from zero: 3 is the fourth day.
        GameOptions::SetMission(3);
        GameOptions::SetQualityHi(true);
        GameOptions::SetCoins(1250);
        GameMissions::Init();
        InstallGameFrame();
        BuildGameScene({300, 7});
    }
    void TearDown() override {
        // The scene is destroyed while its backend still exists, and only then are the
        // preferences, the game state and the atlas put back for the next size.
        World::Reset();
        backend.reset();
        PrefsFixture::TearDown();
        test::ResetGame();
        Atlas::ResetInstance();
    }

    // Only the last step draws, as in a window that fell behind: the software renderer is the slow part
    // of these tests, and the pictures looked at are the frames shot.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Step(*backend, i == n - 1);
    }
    // The next frame as a picture.
    void Shoot(const std::string& screen) {
        const int2 size = GetParam();
        name = "screens_" + std::to_string(size.x) + "x" + std::to_string(size.y) + "_" + screen + ".png";
        backend->RequestScreenshot(name);
        Frames(1);
        auto image = PictureFile::Load(name, "[test]");
        ASSERT_TRUE(image.has_value()) << name;
        pixels = std::move(*image);
    }
    const uint8_t* At(int x, int y) const {
        return &pixels
                    .pixels[(static_cast<size_t>(y) * static_cast<size_t>(pixels.width) + static_cast<size_t>(x)) * 4];
    }
    // Pixels of `rgb` (within `tolerance`) inside the element's rectangle on screen.
    int CountIn(const char* path, uint32_t rgb, int tolerance = 30) const {
        GameObject* object = FindPath(path);
        const auto* rect = object != nullptr ? object->GetComponent<RectTransform>() : nullptr;
        if (rect == nullptr) return -1;
        const UiRect r = rect->ScreenRect();
        const int want[3] = {static_cast<int>(rgb >> 16 & 0xFF), static_cast<int>(rgb >> 8 & 0xFF),
                             static_cast<int>(rgb & 0xFF)};
        int n = 0;
        for (int y = std::max(0, static_cast<int>(r.min.y)); y < std::min(pixels.height, static_cast<int>(r.max.y));
             ++y) {
            for (int x = std::max(0, static_cast<int>(r.min.x)); x < std::min(pixels.width, static_cast<int>(r.max.x));
                 ++x) {
                const uint8_t* p = At(x, y);
                bool near = true;
                for (int k = 0; k < 3; ++k) near = near && std::abs(p[k] - want[k]) <= tolerance;
                n += near ? 1 : 0;
            }
        }
        return n;
    }
    // Distinct colours over a coarse grid: a blank or one-colour picture has very few.
    int Variety() const {
        std::set<uint32_t> seen;
        for (int y = 0; y < pixels.height; y += 7) {
            for (int x = 0; x < pixels.width; x += 7) {
                const uint8_t* p = At(x, y);
                seen.insert(static_cast<uint32_t>(p[0] >> 3) << 10 | static_cast<uint32_t>(p[1] >> 3) << 5 |
                            static_cast<uint32_t>(p[2] >> 3));
            }
        }
        return static_cast<int>(seen.size());
    }
    // The element lies inside the window.
    bool OnScreen(const char* path) const {
        GameObject* object = FindPath(path);
        const auto* rect = object != nullptr ? object->GetComponent<RectTransform>() : nullptr;
        if (rect == nullptr) return false;
        const UiRect r = rect->ScreenRect();
        return r.min.x >= -1 && r.min.y >= -1 && r.max.x <= pixels.width + 1 && r.max.y <= pixels.height + 1;
    }
    Main& main() { return *Main::Instance(); }

    std::unique_ptr<SdlBackend> backend;
    ImageRGBA pixels;
    std::string name;
};

constexpr uint32_t kGoldRgb = 0xFFA100;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kMint = 0x2ED39A;

TEST_P(ScreensScreenshotTest, EveryScreenOfTheLevelLoopReads) {
    Frames(80);
    Shoot("welcome_back");
    EXPECT_GT(Variety(), 40) << name;
    EXPECT_GT(CountIn("GameCanvas/UI/Back/Card/Amount", kGoldRgb), 200) << name;   // the coins waiting
    EXPECT_GT(CountIn("GameCanvas/UI/Back/Card/Title", kWhite, 20), 200) << name;  // the greeting
    EXPECT_TRUE(OnScreen("GameCanvas/UI/Back/Card")) << name;

    main().OnMenu();
    Frames(80);
    Shoot("menu");
    EXPECT_GT(Variety(), 40) << name;
    EXPECT_GT(CountIn("GameCanvas/UI/Menu/Start", kGoldRgb), 2000) << name;
    EXPECT_GT(CountIn("GameCanvas/UI/Menu/Level", kWhite, 20), 300) << name;  // 第 4 天
    for (const char* part : {"GameCanvas/UI/Menu/Start", "GameCanvas/UI/Menu/Upgrades", "GameCanvas/UI/Menu/ShopButton",
                             "GameCanvas/UI/Menu/Buttons/Shop2", "GameCanvas/UI/Menu/Buttons/Enviroment",
                             "GameCanvas/UI/Menu/TopBar/CoinsSlot"}) {
        EXPECT_TRUE(OnScreen(part)) << part << " " << name;
    }

    main().OnStartGame();
    Frames(300);  // the score line fades in after 4 s
    Shoot("play");
    EXPECT_GT(Variety(), 40) << name;
    EXPECT_GT(CountIn("GameCanvas/UI/InGame/Top/LevelLabel", kWhite, 20), 200) << name;
    EXPECT_GT(CountIn("GameCanvas/UI/InGame/Top/Score", kWhite, 20), 100) << name;
    EXPECT_TRUE(OnScreen("GameCanvas/UI/InGame/LevelBar")) << name;  // the level bar with the health

    main().SetCameraBooster(true);
    Frames(2);
    Shoot("booster");
    const int cyanEdge = [&] {
        int n = 0;
        for (int y = 0; y < pixels.height; y += 3) {
            const uint8_t* p = At(2, y);
            n += p[1] > p[0] + 40 && p[2] > p[0] + 40 ? 1 : 0;  // blue-green, little red
        }
        return n;
    }();
    EXPECT_GT(cyanEdge, pixels.height / 3 / 2) << name;
    main().SetCameraBooster(false);

    // Won: the fourth day's mission done.
    GameMissions::SetValue(GameMissions::KeyPower, 3);
    GameOptions::LevelScore = 57;
    GameOptions::LevelFishes = 57;
    PlayerTargetBehaviour::Instance()->EndGame();
    Frames(180);
    Shoot("end_won");
    EXPECT_GT(CountIn("GameCanvas/UI/End/Card/ClaimMore", kGoldRgb), 2000) << name;
    EXPECT_GT(CountIn("GameCanvas/UI/End/Card/Claim", kMint), 1000) << name;
    EXPECT_GT(CountIn("GameCanvas/UI/End/Card/ScoreNormal", kWhite, 20), 200) << name;
    EXPECT_TRUE(OnScreen("GameCanvas/UI/End/Card")) << name;

    main().OnMenu();
    Frames(60);
    main().OnStartGame();
    Frames(60);
    // The fifth day offers to mark its fish first.
    if (GameObject* close = FindPath("GameCanvas/UI/InGame/SignPanel/SignCard/SignClose")) {
        close->GetComponent<Button>()->Click();
    }
    PlayerTargetBehaviour::Instance()->EndGame();
    Frames(120);
    Shoot("end_failed");
    EXPECT_GT(CountIn("GameCanvas/UI/End/Card/Revive", kMint), 2000) << name;
    EXPECT_GT(CountIn("GameCanvas/UI/End/Card/ScoreNormal", kWhite, 20), 100) << name;
    EXPECT_GT(CountIn("GameCanvas/UI/End/Card/Reason", 0xFF6B6B, 40), 100) << name;
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreensScreenshotTest, ::testing::Values(int2(1280, 720), int2(720, 1280)),
                         [](const auto& info) {
                             // Names each run by its size, such as 1280x720, instead of by a bare
                             // index. Test names may hold only letters, digits and underscores, so
                             // the "x" stands between the numbers.
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
}  // namespace shoal
