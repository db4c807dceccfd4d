/*
 * Gives shop and settings tests a headless game in a known state and records what the screens ask
 * of it. SetUp resets the shared singletons first and then puts the store, tuning table, remote
 * switches, ads, analytics and UI harness in place; TearDown takes them down again so that nothing
 * global outlives the test. Screens talk to RecordingMain instead of the real controller, and
 * their reports land in RecordingAnalytics, so a test can check both after pressing buttons.
 */
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Services.h"
#include "platform/scene/World.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"
#include "progression/GameConfig.h"
#include "progression/GameOptions.h"
#include "screens/IMainScreens.h"
#include "support/FakeRemoteValues.h"
#include "support/GameTestSupport.h"
#include "support/PrefsFixture.h"
#include "support/RecordingAnalytics.h"
#include "support/ScriptedAds.h"
#include "support/UiTestHarness.h"

namespace shoal::test {

// The screen controller's side of the shop's routes: what was asked of it, in order.
class RecordingMain final : public IMainScreens {
public:
    void OnEndRegenerateMap() override { calls.emplace_back("OnEndRegenerateMap"); }
    void OnMenuOrNewSkin(std::string_view location, bool) override {
        calls.push_back("OnMenuOrNewSkin " + std::string(location));
    }
    void OnMenuWithInter(std::string_view location, bool skipInter) override {
        // The flag becomes part of the text, so one string comparison covers route and argument:
        // location "shop" with the flag set gives "OnMenuWithInter shop skip".
        calls.push_back("OnMenuWithInter " + std::string(location) + (skipInter ? " skip" : ""));
    }
    void OnNewSkinClose() override { calls.emplace_back("OnNewSkinClose"); }
    void OnMenu() override { calls.emplace_back("OnMenu"); }
    void OnRevive() override { calls.emplace_back("OnRevive"); }
    void OnStartGame() override { calls.emplace_back("OnStartGame"); }
    // Routes with an empty body leave no entry, so they do not disturb a test that compares the
    // full list of calls.
    void OnShowIceTip() override {}
    void OnCloseIceTip() override {}
    void OnCloseOfflineTip() override {}
    void OnCloseQuitTip() override {}
    void OnOptionsClose() override { calls.emplace_back("OnOptionsClose"); }
    void OnShopClose() override { calls.emplace_back("OnShopClose"); }
    void OnShop2Close() override { calls.emplace_back("OnShop2Close"); }
    void OnEnviromentClose() override {}
    void OnCloseAchievement() override {}
    // Refreshes are counted apart from `calls`, because they can happen at times that say nothing
    // about the order of routes.
    void UpdatePostEffect() override { ++postEffects; }
    void ShowGlodTips() override {}
    void UpDateAchUI() override {}
    void SetCameraBooster(bool) override {}
    IMissionWindow* MainMission() override { return nullptr; }

    std::vector<std::string> calls;
    int postEffects = 0;
};

// The headless game's UI with an empty store, the built-in tuning table, scripted ads, recorded
// analytics and remote switches the test sets ("new_unlock" on unless a test says otherwise).
class ShopFixture : public PrefsFixture {
protected:
    // The resets come first, since they would clear what the later lines install.
    // GameOptions::Init follows the preferences and the tuning table, so it starts from the empty
    // store.
    void SetUp() override {
        ResetGame();
        Tweens::Reset();
        UiSystem::Reset();
        PrefsFixture::SetUp();
        GameConfig::InitDefaults();
        remote.values["new_unlock"] = "true";
        // The table gets the address of `remote`, so a value changed later in a test is seen at
        // the next read.
        GameConfig::InstallRemote(&remote);
        GameOptions::Init();
        ads = &Locator<IAdService, ServiceTier::Platform>::emplace<ScriptedAds>();
        AnalyticsSlot::emplace<RecordingAnalytics>();
        ui.emplace();
    }
    void TearDown() override {
        // The world is emptied while the harness still exists, and the remote pointer is taken
        // back before the `remote` member is destroyed.
        World::Reset();
        ui.reset();
        GameConfig::InstallRemote(nullptr);
        PrefsFixture::TearDown();
        ResetGame();
    }

    // The game canvas's "UI" container, where the screen controller puts its panels.
    GameObject& Canvas() {
        if (_canvas == nullptr) {
            const UiLayout game = UiLayout::Build("game");
            GameObject* container = game.FindObject("UI");
            _canvas = container != nullptr ? container : game.root();
        }
        return *_canvas;
    }
    // Opens `ids` (besides "shark").
    static void OpenSkins(std::initializer_list<std::string_view> ids) {
        for (std::string_view id : ids) GameOptions::FishSkinSetOpen(id);
    }

    // The cast is unchecked and relies on SetUp having put a RecordingAnalytics into the slot.
    static const std::vector<AnalyticsEvent>& Recorded() {
        return static_cast<RecordingAnalytics&>(AnalyticsSlot::value()).events;
    }
    static int Reports(std::string_view name) {
        int n = 0;
        for (const AnalyticsEvent& e : Recorded()) n += e.name == name ? 1 : 0;
        return n;
    }

    FakeRemoteValues remote;
    RecordingMain main;
    std::optional<UiTestHarness> ui;
    // Borrowed from the locator, which owns it; valid from SetUp until the slot is cleared or
    // filled again.
    ScriptedAds* ads = nullptr;

private:
    GameObject* _canvas = nullptr;
};

}  // namespace shoal::test
