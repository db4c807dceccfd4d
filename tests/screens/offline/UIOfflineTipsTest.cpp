/*
 * Checks the offline income panel, where an ad raises the stored level and the coins earned per
 * hour. A test builds the panel from its layouts, clicks the ad button and steps frames until the
 * scripted result has arrived, then reads labels, tuning table and preferences. The rate lives in
 * GameConfig and the level in PlayerPrefs, so a restart is played by resetting the world and
 * building both again over the same store.
 */
#include "screens/offline/UIOfflineTips.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "progression/GameConfig.h"
#include "progression/PrefKeys.h"
#include "support/GameTestSupport.h"
#include "support/PrefsFixture.h"
#include "support/ScriptedAds.h"
#include "support/UiTestHarness.h"

namespace shoal {
namespace {

using AdSlot = Locator<IAdService, ServiceTier::Platform>;

class UIOfflineTipsTest : public test::PrefsFixture {
protected:
    void SetUp() override {
        test::ResetGame();
        PrefsFixture::SetUp();
        harness.emplace();
        ads = &AdSlot::emplace<test::ScriptedAds>();
        // The table takes the stored rate when it is built, so the preferences have to be set up
        // before this.
        GameConfig::InitDefaults();
    }
    void TearDown() override {
        // Scene objects go while the harness still exists, and the preferences are torn down last.
        World::Reset();
        harness.reset();
        PrefsFixture::TearDown();
    }
    // The panel as the game builds it, shown.
    UIOfflineTips& Build() {
        canvas = UiLayout::Build("game");
        layout = UiLayout::Build("offline_tips", canvas.FindObject("UI"));
        UIOfflineTips& tips = layout.root()->AddComponent<UIOfflineTips>();
        tips.Close = layout.Find<Button>("Close");
        tips.OpenAD = layout.Find<Button>("OpenAD");
        tips.text = layout.Find<Text>("text");
        tips.title = layout.Find<Text>("title");
        tips.Bind();
        harness->Step(1);
        tips.Show();
        return tips;
    }

    // Borrowed from the locator slot, which owns the service; tests use it to script results and
    // availability.
    test::ScriptedAds* ads = nullptr;
    UiLayout canvas;
    UiLayout layout;
    // Made after the reset, which clears the frame steps it adds (tweens among them).
    std::optional<UiTestHarness> harness;
};

TEST_F(UIOfflineTipsTest, TwoLevelUpsRaiseTheRateTo140AndSurviveARestart) {
    UIOfflineTips& tips = Build();
    EXPECT_EQ(tips.text->text(), "离线收益：100");
    EXPECT_EQ(tips.title->text(), "等级1");
    // Two rewarded ads lift the level from 1 to 3 and the rate from 100 to 140, which is 20 a
    // level.
    for (int i = 0; i < 2; ++i) {
        tips.OpenAD->Click();
        harness->Step(2);
    }
    EXPECT_EQ(tips.text->text(), "离线收益：140");
    EXPECT_EQ(tips.title->text(), "等级3");

    // The next start: the table is built again from the stored rate, the tip from the stored level.
    World::Reset();
    GameConfig::InitDefaults();
    EXPECT_EQ(GameConfig::IntValue(GameConfig::c_idle_coins_hour), 140);
    UIOfflineTips& again = Build();
    EXPECT_EQ(again.title->text(), "等级3");
    EXPECT_EQ(again.text->text(), "离线收益：140");
}

TEST_F(UIOfflineTipsTest, WithoutAnAdTheButtonHidesAndAFailedAdChangesNothing) {
    // The click does open the way to an ad, but a failed result must leave both the rate and the
    // level as they were.
    ads->results = {AdResult::Failed};
    UIOfflineTips& tips = Build();
    tips.OpenAD->Click();
    harness->Step(2);
    EXPECT_EQ(GameConfig::IntValue(GameConfig::c_idle_coins_hour), 100);
    // The fallback is 1, so this holds whether the key is absent or stores the first level.
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::OfflineLevel, 1), 1);
    ads->ready = false;
    tips.Show();
    EXPECT_FALSE(tips.OpenAD->gameObject().activeSelf());
    ads->ready = true;
    tips.Show();
    EXPECT_FALSE(tips.OpenAD->gameObject().activeSelf());  // stays hidden while the panel lives
}

}  // namespace
}  // namespace shoal
