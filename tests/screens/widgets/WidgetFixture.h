#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string_view>

#include "platform/Services.h"
#include "platform/ads/SimulatedAdService.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"
#include "screens/WidgetHost.h"
#include "services/GameEvents.h"
#include "support/GameTestSupport.h"
#include "support/PrefsFixture.h"
#include "support/RecordingAnalytics.h"
#include "support/ScriptedAds.h"
#include "support/UiTestHarness.h"

namespace shoal::test {

// The screen controller as the widgets see it, recording what they ask.
class RecordingWidgetHost final : public IWidgetHost {
public:
    bool cameraBooster = false;
    int postEffects = 0;
    int iceTipsShown = 0;
    int iceTipsClosed = 0;
    void SetCameraBooster(bool on) override { cameraBooster = on; }
    void UpdatePostEffect() override { ++postEffects; }
    void OnShowIceTip() override { ++iceTipsShown; }
    void OnCloseIceTip() override { ++iceTipsClosed; }
};

// The HUD's canvas on the headless game with the built-in tuning table, an empty store, scripted
// ads and a recording screen controller. Widgets are built under `hud`.
class WidgetFixture : public PrefsFixture {
protected:
    void SetUp() override {
        ResetGame();
        Tweens::Reset();
        UiSystem::Reset();
        PrefsFixture::SetUp();
        GameConfig::InitDefaults();
        GameOptions::Init();
        ads = &Locator<IAdService, ServiceTier::Platform>::emplace<ScriptedAds>();
        AnalyticsSlot::emplace<RecordingAnalytics>();
        ui.emplace();  // after the reset, which clears the frame steps it adds
        WidgetHost::Install(&host);
        hud = UiLayout::Build("game").root();
        ASSERT_NE(hud, nullptr);
    }
    void TearDown() override {
        World::Reset();
        ui.reset();
        PrefsFixture::TearDown();
        ResetGame();
    }

    // Frames for `seconds` of play at the fixed step.
    void Seconds(float seconds) { ui->Step(static_cast<int>(std::lround(seconds * 60.0f))); }

    static int Reports(std::string_view name) {
        int n = 0;
        for (const AnalyticsEvent& e : static_cast<RecordingAnalytics&>(AnalyticsSlot::value()).events) {
            n += e.name == name ? 1 : 0;
        }
        return n;
    }

    std::optional<UiTestHarness> ui;
    ScriptedAds* ads = nullptr;
    RecordingWidgetHost host;
    GameObject* hud = nullptr;
};

}  // namespace shoal::test
