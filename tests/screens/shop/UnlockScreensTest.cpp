/*
 * Drives the new-skin screen, the unlock progress widget and the try-a-skin offer through the shop
 * fixture, then reads what they left in the stored options, the ad log and the calls recorded by
 * main. The tests put options, ad readiness or remote values in place first, then build or show
 * the widget, because that is when it picks them up. Outcomes that pass through an ad are read a
 * couple of frames after the press. The last test reaches the same widgets through registered
 * templates instead of their Build functions.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/GameCore.h"
#include "platform/Random.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "progression/CResources.h"
#include "screens/shop/ShopFixture.h"
#include "screens/shop/ShopTemplates.h"
#include "screens/shop/SkinIcon.h"
#include "screens/shop/UINewSkinUnlock.h"
#include "screens/shop/UINewUnlock.h"
#include "screens/shop/UITrySkin.h"

namespace shoal {
namespace {

using UnlockScreensTest = test::ShopFixture;

TEST_F(UnlockScreensTest, TheNewSkinScreenOffersCrocoBeforeDyno) {
    UINewSkinUnlock& screen = UINewSkinUnlock::Build(Canvas(), &main);
    screen.gameObject().SetActive(true);
    screen.Show();
    EXPECT_EQ(screen.currentSkin(), "croco");
    EXPECT_EQ(screen.Skin->spriteName(), "croco_icon");
    GameOptions::FishSkinSetOpen("croco");
    // The offer is worked out again by Show, so the screen moves on to the next closed skin
    // without being rebuilt.
    screen.Show();
    EXPECT_EQ(screen.currentSkin(), "dyno");
    GameOptions::FishSkinSetOpen("dyno");
    EXPECT_EQ(UINewSkinUnlock::OfferedSkin(), "");
}

TEST_F(UnlockScreensTest, ClaimingOpensTheSkinAndGoesToTheMenu) {
    GameOptions::SetNewUnlock(100);
    UINewSkinUnlock& screen = UINewSkinUnlock::Build(Canvas(), &main);
    screen.gameObject().SetActive(true);
    screen.Show();
    ui->Step(1);
    ASSERT_TRUE(ui->Press("UI/NewSkinUnlock/Claim"));
    // The claim goes through an ad, so its result is read two frames after the press and not
    // straight away.
    ui->Step(2);
    // Claiming spends the whole stored progress, 100 back to 0.
    EXPECT_EQ(GameOptions::NewUnlock(), 0);
    EXPECT_TRUE(GameOptions::FishSkinIsOpen("croco"));
    EXPECT_EQ(GameOptions::FishSkin(), "croco");
    // Comparing the whole list fixes the order, close before menu, and also fails on an extra
    // call.
    EXPECT_EQ(main.calls, (std::vector<std::string>{"OnNewSkinClose", "OnMenu"}));
    EXPECT_EQ(ads->opened, std::vector<std::string>{"unlock_new_skin"});
}

TEST_F(UnlockScreensTest, SkippingOrNoAdLeavesTheSkinClosed) {
    GameOptions::SetNewUnlock(100);
    // Readiness is cleared before Show, so the Claim button is already disabled when the screen
    // appears.
    ads->ready = false;
    UINewSkinUnlock& screen = UINewSkinUnlock::Build(Canvas(), &main);
    screen.gameObject().SetActive(true);
    screen.Show();
    EXPECT_FALSE(screen.Claim->interactable());
    screen.OnSkip();
    // Skipping spends the progress just as claiming does; only the skin is withheld, and the way
    // to the menu is the variant tagged post_level.
    EXPECT_EQ(GameOptions::NewUnlock(), 0);
    EXPECT_FALSE(GameOptions::FishSkinIsOpen("croco"));
    EXPECT_EQ(main.calls, (std::vector<std::string>{"OnNewSkinClose", "OnMenuWithInter post_level"}));
}

TEST_F(UnlockScreensTest, TheProgressGrowsByFifteenAfterASecond) {
    // From 90 a growth of 15 would give 105, so this start exercises the cap at 100.
    GameOptions::SetNewUnlock(90);
    UINewUnlock& widget = UINewUnlock::Build(Canvas());
    ui->Step(1);
    EXPECT_EQ(ui->Text("UI/NewUnlock/Label"), "90%");
    widget.MoveUI();
    ui->Step(30);
    EXPECT_EQ(widget.perc(), 90) << "it waits a second";
    // Runs out the rest of the delay and the growth itself, whatever number of frames they need.
    ui->StepUntilTweensDone();
    EXPECT_EQ(GameOptions::NewUnlock(), 100) << "at most 100";
    EXPECT_EQ(ui->Text("UI/NewUnlock/Label"), "100%");
    EXPECT_FLOAT_EQ(widget.Progress->fillAmount(), 1.0f);
}

// Two separate causes are covered: first every offered skin is already open, then the remote
// switch turns the feature off.
TEST_F(UnlockScreensTest, TheProgressHidesWhenThereIsNothingToWin) {
    GameOptions::FishSkinSetOpen("croco");
    GameOptions::FishSkinSetOpen("dyno");
    UINewUnlock::Build(Canvas());
    ui->Step(1);
    EXPECT_FALSE(ui->Visible("UI/NewUnlock/Label"));

    remote.values["new_unlock"] = "false";
    PlayerPrefs::DeleteAll();
    UINewUnlock& widget = UINewUnlock::Build(Canvas());
    widget.MoveUI();
    ui->StepUntilTweensDone();
    // With the switch on, MoveUI would have raised the stored value from 0 to 15.
    EXPECT_EQ(GameOptions::NewUnlock(), 0);
}

// Many offers: every one of the first six comes up, "dragon" never.
TEST_F(UnlockScreensTest, TheTrySkinDrawNeverOffersTheDragon) {
    std::set<std::string> drawn;
    // A fixed seed makes the 200 draws the same on every run. With an even draw among six skins,
    // the chance of missing one in 200 tries is far below one in a billion.
    Random::Seed(7);
    for (int i = 0; i < 200; ++i) {
        UITrySkin& offer = UITrySkin::Build(Canvas(), &main);
        drawn.insert(offer.currentSkin());
        GameObject::Destroy(offer.gameObject());
    }
    // Equality of sets checks both directions: a skin that never came up fails, and so does one
    // that should not have.
    EXPECT_EQ(drawn, (std::set<std::string>{"seal", "worca", "ancient", "crescshark", "dyno", "croco"}));
}

TEST_F(UnlockScreensTest, TheTrySkinOfferDriftsAndStartsTheLevel) {
    UITrySkin& offer = UITrySkin::Build(Canvas(), &main);
    ui->Step(1);
    EXPECT_EQ(Reports("rvImpression"), 1);
    const UiRect before = ui->ScreenRect("UI/TrySkin");
    ui->Step(60);
    EXPECT_NE(ui->ScreenRect("UI/TrySkin").center(), before.center());
    ASSERT_TRUE(ui->Press("UI/TrySkin"));
    ui->Step(2);
    EXPECT_EQ(ads->opened, std::vector<std::string>{"try_skin"});
    // The trial skin is kept apart from the owned and selected ones, so the player's choice stays
    // "shark" while the level is played with the tried skin. The level's end clears the trial.
    EXPECT_EQ(UITrySkin::TrialSkin(), offer.currentSkin());
    EXPECT_FALSE(GameOptions::FishSkinIsOpen(offer.currentSkin())) << "tried, not owned";
    EXPECT_EQ(GameOptions::FishSkin(), "shark");
    EXPECT_EQ(main.calls, std::vector<std::string>{"OnStartGame"});
    GameCore::OnLevelEnd.Raise();
    EXPECT_EQ(UITrySkin::TrialSkin(), "");
}

}  // namespace
}  // namespace shoal

namespace shoal {
namespace {

// The screen controller makes the menu's progress and offer from templates; they answer to it.
TEST_F(UnlockScreensTest, TheMenuWidgetsComeFromTemplates) {
    ShopTemplates::Register();
    // Instantiate takes no controller argument, unlike Build, so the widgets find theirs through
    // this installed pointer. It has to be set before the click below.
    IMainScreens::Install(&main);
    GameObject* progress = CResources::Instantiate("Prefab/UI/NewUnlock", &Canvas().transform());
    GameObject* offer = CResources::Instantiate("Prefab/UI/TrySkin", &Canvas().transform());
    ASSERT_NE(progress, nullptr);
    ASSERT_NE(offer, nullptr);
    UINewUnlock* widget = progress->GetComponentInChildren<UINewUnlock>();
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->AutoUpdate);
    ui->Step(1);
    // Changed only after the first frame, so the next check proves that AutoUpdate rereads the
    // option without a MoveUI call.
    GameOptions::SetNewUnlock(45);
    ui->Step(1);
    EXPECT_EQ(widget->perc(), 45) << "it follows the stored value";
    offer->GetComponentInChildren<UITrySkin>()->OnClick();
    ui->Step(2);
    EXPECT_EQ(main.calls, std::vector<std::string>{"OnStartGame"});
    // The installed pointer refers to a member of this fixture, which is gone after the test;
    // leaving it set would hand later tests a dangling controller.
    IMainScreens::Install(nullptr);
}

}  // namespace
}  // namespace shoal
