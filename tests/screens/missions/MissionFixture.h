#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/GameCore.h"
#include "missions/GameMissions.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/scene/World.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"
#include "progression/CResources.h"
#include "screens/missions/MissionTemplates.h"
#include "screens/missions/UIMission.h"
#include "services/GameEvents.h"
#include "support/GameTestSupport.h"
#include "support/PrefsFixture.h"
#include "support/RecordingAnalytics.h"
#include "support/UiTestHarness.h"

namespace shoal::test {

// The headless game with the built-in tuning table and catalogues, an empty store, recorded
// analytics and the mission templates, and a canvas "UI" with a stretched panel "Screen" to put
// windows into.
class MissionFixture : public PrefsFixture {
protected:
    void SetUp() override {
        ResetGame();
        Tweens::Reset();
        UiSystem::Reset();
        PrefsFixture::SetUp();
        GameConfig::InitDefaults();
        GameOptions::Init();
        GameMissions::Init();
        AnalyticsSlot::emplace<RecordingAnalytics>();
        MissionTemplates::Register();
        CResources::Clear();
        Random::Seed(7);
        ui.emplace();
        canvas = UiLayout::BuildFromText("ui", R"({"kind": "canvas", "name": "UI"})");
        screen =
            UiLayout::BuildFromText("screen", R"({"kind": "panel", "name": "Screen", "stretch": 0})", canvas.root());
    }
    void TearDown() override {
        World::Reset();
        ui.reset();
        PrefsFixture::TearDown();
        ResetGame();
    }

    Transform& Screen() { return screen.root()->transform(); }

    // A bonus-goal window shown as the HUD shows one.
    UIMission& Bonus() {
        UIMission* window = UIMission::CreateWindow(Screen());
        EXPECT_NE(window, nullptr);
        return *window;
    }

    static int Reports(std::string_view name) {
        int n = 0;
        for (const AnalyticsEvent& e : static_cast<RecordingAnalytics&>(AnalyticsSlot::value()).events) {
            n += e.name == name ? 1 : 0;
        }
        return n;
    }

    std::optional<UiTestHarness> ui;
    UiLayout canvas;
    UiLayout screen;
};

}  // namespace shoal::test
