#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Services.h"
#include "platform/ads/SimulatedAdService.h"
#include "platform/scene/Scheduler.h"
#include "platform/scene/World.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"
#include "screens/MenuUpgrades.h"
#include "services/GameEvents.h"
#include "support/GameTestSupport.h"
#include "support/PrefsFixture.h"
#include "support/RecordingAnalytics.h"
#include "support/ScriptedAds.h"
#include "support/UiTestHarness.h"

namespace shoal::test {

// The menu with its upgrade buttons on the headless game, the built-in tuning table, an empty
// store and scripted ads. Build() after setting coins and levels: the buttons refresh as they
// come up.
class UpgradeMenuFixture : public PrefsFixture {
protected:
    static constexpr const char* kPower = "UI/Menu/Upgrades/UpgradeEnergy";
    static constexpr const char* kFish = "UI/Menu/Upgrades/UpgradeShoal";
    static constexpr const char* kBonus = "UI/Menu/Upgrades/UpgradeBonus";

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
    }
    void TearDown() override {
        World::Reset();
        ui.reset();
        PrefsFixture::TearDown();
        ResetGame();
    }

    void Build() {
        const UiLayout canvas = UiLayout::Build("game");
        const UiLayout menu = UiLayout::Build("menu", canvas.FindObject("UI"));  // the panels' container
        upgrades = &MenuUpgrades::Build(*menu.root(), menu);
        ui->Step(2);
    }
    // Presses the button and lets its purchase animation end.
    void Buy(const char* path) {
        ASSERT_TRUE(ui->Press(path)) << path;
        ui->Step(2);  // an ad's result comes in a later frame
        ui->StepUntilTweensDone();
        ui->Step(1);
    }

    static const std::vector<AnalyticsEvent>& Recorded() {
        return static_cast<RecordingAnalytics&>(AnalyticsSlot::value()).events;
    }
    static int Reports(std::string_view name) {
        int n = 0;
        for (const AnalyticsEvent& e : Recorded()) n += e.name == name ? 1 : 0;
        return n;
    }

    std::optional<UiTestHarness> ui;
    ScriptedAds* ads = nullptr;
    MenuUpgrades* upgrades = nullptr;
};

}  // namespace shoal::test
