/*
 * Builds the shop and the settings screen in Chinese and in English, draws them with the OpenGL
 * renderer, and judges the pictures by counting pixels inside the widgets' screen rectangles. For
 * each language a test sets the language, builds and shows the screen, and calls Shoot, which
 * saves a PNG and leaves the frame in pixels for Count. World and UiSystem are then reset, so the
 * next language starts from an empty scene.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "platform/Lang.h"
#include "platform/Resources.h"
#include "platform/Services.h"
#include "platform/prefs/InMemoryPreferences.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"
#include "progression/GameConfig.h"
#include "progression/GameOptions.h"
#include "screens/settings/UISettings.h"
#include "screens/shop/UIShop.h"
#include "screens/shop/UIShopButton.h"
#include "support/FakeRemoteValues.h"
#include "support/WindowTestSupport.h"

namespace shoal {
namespace {

// The shop's three panels and the settings screen drawn by the real renderer, in Chinese and in
// English. The pictures are kept next to the test binary (shop_*.png, settings_*.png).
class ShopScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Services::ResetAll();
        // The preferences and the remote values are installed as pointers to fixture members, so
        // TearDown has to put null back before the fixture goes. Both are filled in before
        // GameOptions::Init runs.
        PlayerPrefs::Install(&prefs);
        GameConfig::InitDefaults();
        remote.values["new_unlock"] = "true";
        GameConfig::InstallRemote(&remote);
        GameOptions::Init();
        backend = std::make_unique<SdlBackend>(test::OffscreenWindow({1280, 720}));
        // A skip here leaves out the test body, but TearDown still runs, so it has to cope with a
        // backend that isn't Ok.
        if (!backend->Ok()) GTEST_SKIP() << "no OpenGL context";
    }
    void TearDown() override {
        // The scene, the UI and the tweens go first, while the backend they were drawn with still
        // exists.
        World::Reset();
        UiSystem::Reset();
        Tweens::Reset();
        backend.reset();
        GameConfig::InstallRemote(nullptr);
        Services::ResetAll();
        PlayerPrefs::Install(nullptr);
    }

    // Several rounds, because what one round starts or lays out may only be picked up by the next.
    // Each round also moves the tweens on by 1.0, 3.0 in all, so that short animations are over
    // before the picture is taken.
    void Settle() {
        for (int i = 0; i < 3; ++i) {
            World::Current().RunStarts();
            World::Current().RunUpdates();
            World::Current().RunLateUpdates();
            Tweens::Update(1.0f, 1.0f);
        }
    }
    void Shoot(const std::string& name) {
        // The first drawing lays the canvas out; the scroll view places its pages after it.
        IRenderer& renderer = backend->Renderer();
        Settle();
        renderer.BeginFrame({0.27f, 0.69f, 0.95f, 1});
        DrawUi(renderer);
        renderer.EndFrame();
        Settle();
        renderer.BeginFrame({0.27f, 0.69f, 0.95f, 1});
        DrawUi(renderer);
        // Read before Present, as a buffer swap may leave the back buffer undefined. The cast is
        // unchecked and relies on the backend handing out a GlRenderer.
        pixels = static_cast<GlRenderer&>(renderer).ReadPixels();
        backend->SaveScreenshot(std::filesystem::path(name));
        renderer.EndFrame();
        backend->Present();
    }
    int Count(const UiRect& r, const std::function<bool(const uint8_t*)>& test) const {
        return test::CountPixels(pixels, r, test);
    }
    static UiRect RectOf(const GameObject& object) { return object.GetComponent<RectTransform>()->ScreenRect(); }
    // The limits rise from red to blue, so dark navy ink such as (0, 42, 70) counts as well as
    // black, while the sky blue clear colour does not.
    static bool Dark(const uint8_t* p) { return p[0] < 60 && p[1] < 80 && p[2] < 110; }

    // Settles before Show so that the components' starts have run by then. The shop lives in the
    // scene, so the reference must not be used after World::Reset.
    UIShop& OpenShop() {
        GameObject& canvas = *UiLayout::Build("game").root();
        UIShop& shop = UIShop::Build(canvas, nullptr);
        shop.gameObject().SetActive(true);
        Settle();
        shop.Show();
        return shop;
    }

    InMemoryPreferences prefs;
    test::FakeRemoteValues remote;
    std::unique_ptr<SdlBackend> backend;
    ImageRGBA pixels;
};

TEST_F(ShopScreenshotTest, TheShopsThreePanelsInBothLanguages) {
    GameOptions::SetCoins(12000);
    GameOptions::FishSkinSetOpen("hammerhead");
    GameOptions::FishSkinSetOpen("seal");
    for (std::string_view lang : {"zh", "en"}) {
        Lang::SetLanguage(lang);
        UIShop& shop = OpenShop();
        int titleInk[3] = {};
        for (int page = 0; page < 3; ++page) {
            // Pages count from 0 but the panels' button types from 1, hence the page + 1 below:
            // page 0 holds the buttons of type 1.
            shop.ScrollSnap->GoToPage(page, false);
            Shoot(fmt::format("shop_{}_{}.png", ShopPanelName(static_cast<UIShopButtonType>(page + 1)), lang));
            titleInk[page] = Count(RectOf(shop.Title->gameObject()), Dark);
            EXPECT_GT(titleInk[page], 200) << lang << " page " << page << ": the title is written";
            // Every button on the page shows its icon or its question mark.
            for (const UIShopButton* b : shop.buttons()) {
                if (static_cast<int>(b->Type) != page + 1) continue;
                const UiRect r = RectOf(b->gameObject());
                ASSERT_FALSE(r.Empty()) << b->Id;
                // White and light grey fail, as their channels are nearly equal and red is high. A
                // gold such as (255, 161, 0) passes by its channel gaps, and dark ink by its red
                // under 90.
                const int colourful = Count(r, [](const uint8_t* p) {
                    return std::abs(p[0] - p[1]) > 40 || std::abs(p[1] - p[2]) > 40 || p[0] < 90;
                });
                EXPECT_GT(colourful, 150) << lang << " " << b->Id;
            }
        }
        // The preview of the worn skin stands on its stage.
        const UiRect stage = RectOf(*shop.Fishes);
        // The clear colour's blue is 0.95 * 255, about 242, so bare background isn't counted.
        EXPECT_GT(Count(stage, [](const uint8_t* p) { return p[2] < 150; }), 1500) << "the shark is drawn";
        World::Reset();
        UiSystem::Reset();
    }
}

TEST_F(ShopScreenshotTest, TheSettingsInBothLanguages) {
    int labelInk[2] = {};
    int index = 0;
    for (std::string_view lang : {"zh", "en"}) {
        Lang::SetLanguage(lang);
        GameObject& canvas = *UiLayout::Build("game").root();
        UISettings& settings = UISettings::Build(canvas, nullptr);
        settings.gameObject().SetActive(true);
        Settle();
        settings.Show();
        Shoot(fmt::format("settings_{}.png", lang));
        labelInk[index] = Count(RectOf(settings.QualityLabel->gameObject()), Dark);
        EXPECT_GT(labelInk[index], 200) << lang;
        // Green has to stand well above both other channels, so white and grey pixels are left
        // out.
        const auto green = [](const uint8_t* p) { return p[1] > 150 && p[0] < 120 && p[2] < 120; };
        EXPECT_GT(Count(RectOf(settings.Sound->gameObject()), green), 100) << "sound is on";
        ++index;
        World::Reset();
        UiSystem::Reset();
    }
    // Different words leave different amounts of ink; a language switch without effect would give
    // the same count twice.
    EXPECT_NE(labelInk[0], labelInk[1]) << "高画质 and High quality differ";
}

}  // namespace
}  // namespace shoal
