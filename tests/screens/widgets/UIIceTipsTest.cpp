/*
 * Drives the free-freeze offer together with the booster it belongs to, on a headless HUD with
 * scripted ads and a recording host. Build makes the booster first because the offer takes a
 * pointer to it; the tests then press buttons by path and step frames so that ad results can
 * arrive. Outcomes are read from the host's counters, the list of opened ads and the two static
 * time scales.
 */
#include "screens/widgets/UIIceTips.h"

#include <gtest/gtest.h>

#include "actors/Hunter.h"
#include "flock/BoidSystem.h"
#include "game/GameCore.h"
#include "platform/scene/GameObject.h"
#include "screens/widgets/UIBooster.h"
#include "screens/widgets/WidgetFixture.h"

namespace shoal {
namespace {

class UIIceTipsTest : public test::WidgetFixture {
protected:
    void Build() {
        booster = &UIBooster::Build(*hud);
        // Cleared between the two builds, so a pause seen afterwards must come from the offer.
        GameCore::Pause = false;
        tips = &UIIceTips::Build(*hud, booster);
        ui->Step(1);
    }
    UIBooster* booster = nullptr;
    UIIceTips* tips = nullptr;
};

TEST_F(UIIceTipsTest, TheIceButtonOpensTheOfferOnlyWithAnAd) {
    Build();
    ads->ready = false;
    booster->FishStop();
    EXPECT_EQ(host.iceTipsShown, 0);
    ads->ready = true;
    booster->FishStop();
    EXPECT_EQ(host.iceTipsShown, 1);
}

TEST_F(UIIceTipsTest, PausesWhenMadeAndCloseGoesBack) {
    Build();
    EXPECT_TRUE(GameCore::Pause);
    EXPECT_EQ(ui->Text("UI/IceTips/Card/OpenAD/Text"), "免费冰冻");
    const int before = host.postEffects;
    tips->Show();
    EXPECT_EQ(host.postEffects, before + 1);
    ASSERT_TRUE(ui->Press("UI/IceTips/Card/Close"));
    EXPECT_EQ(host.iceTipsClosed, 1);
}

TEST_F(UIIceTipsTest, TheAdFreezesTheSeaUntilTheNextReset) {
    Build();
    ASSERT_TRUE(ui->Press("UI/IceTips/Card/OpenAD"));
    EXPECT_EQ(Reports("rvClicked"), 1);
    ui->Step(4);  // the offer's ad, then the booster's own
    ASSERT_EQ(ads->opened.size(), 2u);
    EXPECT_EQ(ads->opened[0], "buff_mfzs");
    EXPECT_EQ(ads->opened[1], "gift_mfzs");
    EXPECT_EQ(Hunter::TimeScale, 0.05f);
    EXPECT_EQ(BoidSystem::TimeScale, 0.05f);
    EXPECT_TRUE(booster->BoosterStop->activeSelf());
    Seconds(30);  // no countdown of its own
    EXPECT_EQ(BoidSystem::TimeScale, 0.05f);
    UIBooster::Reset();
    EXPECT_EQ(BoidSystem::TimeScale, 1.0f);
}

TEST_F(UIIceTipsTest, ADeclinedOfferFreezesNothing) {
    Build();
    // The failed result stops the chain before the booster's own gift_mfzs ad is requested, so one
    // ad is opened and the time scale stays 1.
    ads->results.push_back(AdResult::Failed);
    ASSERT_TRUE(ui->Press("UI/IceTips/Card/OpenAD"));
    ui->Step(4);
    EXPECT_EQ(ads->opened.size(), 1u);
    EXPECT_EQ(BoidSystem::TimeScale, 1.0f);
}

}  // namespace
}  // namespace shoal
