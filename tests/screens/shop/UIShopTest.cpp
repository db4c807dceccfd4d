/*
 * Plays the skin shop from the player's side: scrolling panels, choosing a skin, buying a random
 * common one with coins and earning special ones by a condition plus an ad. The starting state is
 * put into GameOptions before the shop opens, and a later change needs UpdateUI or another action
 * to be seen. Unlocks run over many frames, during which the shop is busy and holds back payment
 * and ownership until the last jump. Results are read from GameOptions, the labels, the preview
 * model and the recorded analytics.
 */
#include "screens/shop/UIShop.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "screens/shop/ShopFixture.h"
#include "screens/shop/SkinPreview.h"
#include "screens/shop/SpecialSkins.h"
#include "screens/shop/UIShopButton.h"

namespace shoal {
namespace {

class UIShopTest : public test::ShopFixture {
protected:
    // The two frames after Show let the layout and the preview settle before a test looks at them.
    UIShop& Open() {
        UIShop& shop = UIShop::Build(Canvas(), &main);
        shop.gameObject().SetActive(true);
        shop.Show();
        ui->Step(2);
        return shop;
    }
    std::string UnlockText() const { return ui->Text("UI/Shop/Unlock/RandomUnlockText"); }
};

TEST_F(UIShopTest, ListsTheRosterOnItsThreePanels) {
    UIShop& shop = Open();
    // The panel type is used directly as an index. Its values for the three panels are 1 to 3,
    // hence four slots with slot 0 unchecked.
    int counts[4] = {};
    for (const UIShopButton* b : shop.buttons()) ++counts[static_cast<int>(b->Type)];
    EXPECT_EQ(counts[1], 9);
    EXPECT_EQ(counts[2], 4);
    EXPECT_EQ(counts[3], 3);
    EXPECT_EQ(shop.GetSkinType(), "common");
    EXPECT_EQ(ui->Text("UI/Shop/Title"), "普通");
    // The shop opens on the first panel, so there is nothing to scroll to on the left.
    EXPECT_FALSE(ui->Visible("UI/Shop/ScrollLeft"));
    EXPECT_TRUE(ui->Visible("UI/Shop/ScrollRight"));
    EXPECT_FALSE(ui->Visible("UI/Shop/Descr"));
    ASSERT_NE(shop.fishObject(), nullptr);
    EXPECT_EQ(shop.fishObject()->transform().localScale.x, UIShop::kPreviewScale);
    EXPECT_TRUE(shop.fishObject()->GetComponent<SkinPreview>()->HasModel());
}

TEST_F(UIShopTest, ScrollingBetweenPanelsRetitlesAndReports) {
    UIShop& shop = Open();
    ASSERT_TRUE(ui->Press("UI/Shop/ScrollRight"));
    ui->StepUntilTweensDone();
    EXPECT_EQ(shop.GetSkinType(), "rare");
    EXPECT_EQ(ui->Text("UI/Shop/Title"), "稀有");
    EXPECT_TRUE(ui->Visible("UI/Shop/Descr"));
    EXPECT_FALSE(ui->Visible("UI/Shop/Unlock"));
    ASSERT_TRUE(ui->Press("UI/Shop/ScrollRight"));
    ui->StepUntilTweensDone();
    EXPECT_EQ(ui->Text("UI/Shop/Title"), "史诗");
    EXPECT_FALSE(ui->Visible("UI/Shop/ScrollRight"));
    // The screen's Show and each panel change report the panel.
    std::vector<std::string> menus;
    for (const auto& e : Recorded()) {
        for (const auto& [name, value] : e.params) {
            // A parameter can hold other types, for which get_if returns null; the null test must
            // come before the string is looked at.
            if (const auto* s = std::get_if<std::string>(&value); s && s->starts_with("skin_menu-"))
                menus.push_back(*s);
        }
    }
    EXPECT_EQ(menus, (std::vector<std::string>{"skin_menu-common", "skin_menu-rare", "skin_menu-legendary"}));
}

// k common skins open: the price of the next random one.
TEST_F(UIShopTest, ThePriceGrowsWithTheSkinsOpen) {
    const std::vector<std::string_view> commons = {"hammerhead", "bonnethead", "tigershark", "foxshark", "sawfish"};
    const int prices[] = {1500, 3000, 7500, 15000, 25500, 39000};
    UIShop& shop = Open();
    for (size_t k = 0; k < std::size(prices); ++k) {
        // "shark" is open from the start, so round k has k + 1 common skins open. For k = 2,
        // hammerhead and bonnethead make three, and the next costs 7500.
        if (k > 0) GameOptions::FishSkinSetOpen(commons[k - 1]);
        // The same shop is kept through the rounds, so the price has to be worked out again on
        // each update.
        shop.UpdateUI();
        EXPECT_EQ(shop.priceForOpen(), prices[k]) << k + 1 << " open";
    }
    EXPECT_EQ(ui->Text("UI/Shop/PriceGroup/Price"), "39000");
}

TEST_F(UIShopTest, TooFewCoinsRefusesTheUnlock) {
    OpenSkins({"hammerhead", "bonnethead"});
    // Three open skins make the price 7500, and one coin less is the closest case that must be
    // refused.
    GameOptions::SetCoins(7499);
    UIShop& shop = Open();
    EXPECT_EQ(shop.priceForOpen(), 7500);
    EXPECT_EQ(UnlockText(), "金币不足");
    EXPECT_FALSE(ui->Find("UI/Shop/Unlock")->GetComponent<Button>()->interactable());
    // The direct call goes past the disabled button, which shows that the method checks the price
    // itself before it starts or pays anything.
    shop.OnUnlock();
    EXPECT_FALSE(shop.busy());
    EXPECT_EQ(GameOptions::Coins(), 7499);

    GameOptions::SetCoins(7500);
    shop.UpdateUI();
    EXPECT_EQ(UnlockText(), "随机解锁");
    EXPECT_TRUE(ui->Find("UI/Shop/Unlock")->GetComponent<Button>()->interactable());
}

TEST_F(UIShopTest, WithEveryCommonSkinOpenThereIsNothingToUnlock) {
    OpenSkins(
        {"hammerhead", "bonnethead", "tigershark", "foxshark", "sawfish", "threshershark", "whaleshark", "megalodon"});
    // Plenty of coins rule out a shortage as the reason; with "shark" these eight make up the full
    // nine.
    GameOptions::SetCoins(1000000);
    Open();
    EXPECT_EQ(UnlockText(), "无解锁皮肤");
    EXPECT_FALSE(ui->Visible("UI/Shop/Unlock"));
}

// Five closed: two teasers jump, then the prize, which is paid, opened, selected and reported.
TEST_F(UIShopTest, TheRandomUnlockJumpsHalfTheClosedSkinsBeforeThePrize) {
    OpenSkins({"hammerhead", "bonnethead", "tigershark"});
    GameOptions::SetCoins(20000);
    UIShop& shop = Open();
    // Four of the nine common skins are open, counting "shark", which leaves five closed and sets
    // the price at 15000.
    ASSERT_EQ(shop.ClosedCommon(), 5);
    ASSERT_EQ(shop.priceForOpen(), 15000);
    ASSERT_TRUE(ui->Press("UI/Shop/Unlock"));
    EXPECT_TRUE(shop.busy());
    EXPECT_FALSE(shop.ScrollSnap->scrollEnabled);
    // Half of five rounded down gives two teasers, and the prize makes three jumps.
    ASSERT_EQ(shop.lastJumps().size(), 3u);
    // The prize is settled when the button is pressed and sits last in the list, but it is not
    // owned until the jumps have ended.
    const std::string prize = shop.lastJumps().back();
    EXPECT_FALSE(GameOptions::FishSkinIsOpen(prize));

    ui->Step(60);  // one jump a second: the first is done, the prize not yet
    EXPECT_TRUE(shop.busy());
    EXPECT_EQ(GameOptions::Coins(), 20000);
    ui->StepUntilTweensDone();
    ui->Step(1);
    EXPECT_FALSE(shop.busy());
    EXPECT_TRUE(shop.ScrollSnap->scrollEnabled);
    EXPECT_TRUE(GameOptions::FishSkinIsOpen(prize));
    EXPECT_EQ(GameOptions::FishSkin(), prize);
    // Paid once, at the end: 20000 - 15000 = 5000.
    EXPECT_EQ(GameOptions::Coins(), 5000);
    EXPECT_EQ(ui->Text("UI/Shop/Wallet/Coins"), GameOptions::CoinsText());
    EXPECT_EQ(Reports("skinUnlocked"), 1);
    // The prize is put on at once, so the toggle, the worn skin and the preview must agree.
    EXPECT_TRUE(shop.FindButton(prize)->toggle()->isOn());
    EXPECT_EQ(shop.fishObject()->GetComponent<SkinPreview>()->skin(), prize);
}

TEST_F(UIShopTest, SelectingAnOpenSkinWearsIt) {
    OpenSkins({"hammerhead"});
    UIShop& shop = Open();
    EXPECT_FALSE(shop.FindButton("bonnethead")->toggle()->interactable()) << "a closed skin cannot be chosen";
    ASSERT_TRUE(ui->Press("UI/Shop/ScrollSnap/Content/Common/hammerhead"));
    EXPECT_EQ(GameOptions::FishSkin(), "hammerhead");
    EXPECT_EQ(shop.fishObject()->GetComponent<SkinPreview>()->skin(), "hammerhead");
    EXPECT_EQ(ui->Text("UI/Shop/SkinName"), "锤头鲨");
    // The toggles act as a group, so choosing one skin switches the former one off.
    EXPECT_FALSE(shop.FindButton("shark")->toggle()->isOn());
}

// One row of the condition table: the counters to store, then the text and the verdict expected
// for that skin.
struct ConditionCase {
    const char* skin;
    int crescent, km, sharks, level;
    bool atlantis;
    const char* text;
    bool met;
};

TEST_F(UIShopTest, SpecialSkinConditions) {
    // Shown progress stops at the target, so 250000 km reads as 100000 and 150 sharks as 100. The
    // day count shows the index plus one but is judged by the index: 99 reads "100 / 100" and is
    // still unmet, and 100 meets it. A skin without a counted condition gets a fixed text, or an
    // empty one when it is an ordinary skin.
    const ConditionCase cases[] = {
        {"seal", 0, 99999, 0, 0, false, "游过 99999 / 100 000km", false},
        {"seal", 0, 100000, 0, 0, false, "游过 100000 / 100 000km", true},
        {"seal", 0, 250000, 0, 0, false, "游过 100000 / 100 000km", true},
        {"crescshark", 299, 0, 0, 0, false, "抓住 299 / 300 月牙鱼", false},
        {"crescshark", 300, 0, 0, 0, false, "抓住 300 / 300 月牙鱼", true},
        {"worca", 0, 0, 150, 0, false, "捕猎 100 / 100 只鲨鱼", true},
        {"worca", 0, 0, 99, 0, false, "捕猎 99 / 100 只鲨鱼", false},
        {"dragon", 0, 0, 0, 99, false, "游过 100 / 100 天", false},
        {"dragon", 0, 0, 0, 100, false, "游过 100 / 100 天", true},
        {"dragon", 0, 0, 0, 5, false, "游过 6 / 100 天", false},
        {"ancient", 0, 0, 0, 0, false, "探访失落之城亚特兰", false},
        {"ancient", 0, 0, 0, 0, true, "探访失落之城亚特兰", true},
        {"croco", 0, 0, 0, 500, false, "Play more missions", false},
        {"hammerhead", 0, 0, 0, 0, false, "", false},
    };
    for (const ConditionCase& c : cases) {
        // Wiping the store and reading the options again keeps the counters of one row out of the
        // next.
        PlayerPrefs::DeleteAll();
        GameOptions::Init();
        GameOptions::SetCrescentFish(c.crescent);
        GameOptions::SetTravelDistance(c.km);
        GameOptions::SetSharksKill(c.sharks);
        GameOptions::SetMission(c.level);
        GameOptions::SetBool("FoundAtlantis", c.atlantis);
        const SkinCondition condition = SpecialSkinCondition(c.skin);
        EXPECT_EQ(condition.text, c.text) << c.skin;
        EXPECT_EQ(condition.met, c.met) << c.skin << " " << c.text;
    }
}

// A met condition offers the skin for an ad; the reward opens, selects and reports it.
TEST_F(UIShopTest, AMetConditionUnlocksForAnAd) {
    GameOptions::SetTravelDistance(100000);
    UIShop& shop = Open();
    // Jumps to the rare panel without animation, so one frame is enough before its buttons are
    // used.
    shop.ScrollSnap->GoToPage(1, false);
    ui->Step(1);
    UIShopButton* seal = shop.FindButton("seal");
    ASSERT_NE(seal, nullptr);
    EXPECT_TRUE(ui->Visible("UI/Shop/ScrollSnap/Content/Rare/seal/Info"));
    ASSERT_TRUE(ui->Press("UI/Shop/ScrollSnap/Content/Rare/seal/Info"));
    EXPECT_EQ(ui->Text("UI/Shop/Descr"), "游过 100000 / 100 000km");
    // Pressing Info marks the skin the ad would open; a finished unlock clears the mark again.
    EXPECT_EQ(shop.unlockAdsSkin(), "seal");
    ASSERT_TRUE(ui->Visible("UI/Shop/UnlockAds"));
    EXPECT_GE(Reports("rvImpression"), 1);

    ASSERT_TRUE(ui->Press("UI/Shop/UnlockAds"));
    ui->Step(2);
    // The rarity is part of the ad placement, so the opened list also proves which kind of skin
    // was asked for.
    EXPECT_EQ(ads->opened, std::vector<std::string>{"skin_rare"});
    EXPECT_TRUE(GameOptions::FishSkinIsOpen("seal"));
    EXPECT_EQ(GameOptions::FishSkin(), "seal");
    EXPECT_FALSE(shop.busy());
    EXPECT_TRUE(shop.unlockAdsSkin().empty());
    EXPECT_FALSE(ui->Visible("UI/Shop/UnlockAds"));
    EXPECT_FALSE(ui->Visible("UI/Shop/ScrollSnap/Content/Rare/seal/Info"));
}

TEST_F(UIShopTest, AnUnmetConditionOrNoAdOffersNothing) {
    // One kilometre short of the goal. The second half then meets the condition and takes away the
    // ad, so each obstacle is tried alone.
    GameOptions::SetTravelDistance(99999);
    UIShop& shop = Open();
    shop.ScrollSnap->GoToPage(1, false);
    ui->Step(1);
    shop.OnShopInfoClick(*shop.FindButton("seal"));
    EXPECT_FALSE(ui->Visible("UI/Shop/UnlockAds"));

    GameOptions::SetTravelDistance(100000);
    ads->ready = false;
    shop.OnShopInfoClick(*shop.FindButton("seal"));
    // The skin is still remembered without an ad; only the button depends on one being ready.
    EXPECT_EQ(shop.unlockAdsSkin(), "seal");
    EXPECT_FALSE(ui->Visible("UI/Shop/UnlockAds"));
}

TEST_F(UIShopTest, WithoutTheNewSkinSwitchCrocoAndDynoAreNotListed) {
    // The switch is changed before the shop is built, because that is when the list of skins is
    // made. The seal is checked to show that other special skins do not depend on it.
    remote.values["new_unlock"] = "false";
    UIShop& shop = Open();
    EXPECT_EQ(shop.FindButton("croco"), nullptr);
    EXPECT_EQ(shop.FindButton("dyno"), nullptr);
    EXPECT_NE(shop.FindButton("seal"), nullptr);
}

TEST_F(UIShopTest, CoinsForAnAdAndTheWayBack) {
    GameOptions::SetCoins(100);
    UIShop& shop = Open();
    ASSERT_TRUE(ui->Visible("UI/Shop/AddCoins"));
    ASSERT_TRUE(ui->Press("UI/Shop/AddCoins"));
    ui->Step(2);
    EXPECT_EQ(GameOptions::Coins(), 100 + UIShop::kRewardCoins);
    EXPECT_EQ(ui->Text("UI/Shop/Wallet/Coins"), GameOptions::CoinsText());

    ads->ready = false;
    // Availability of an ad is looked at on an update, so the button stays until this call.
    shop.UpdateUI();
    ui->Step(1);
    EXPECT_FALSE(ui->Visible("UI/Shop/AddCoins"));
    EXPECT_EQ(ui->ScreenRect("UI/Shop/Unlock").center().x, 640.0f) << "alone, the unlock is centred";

    ui->PressBack();
    ui->Step(1);
    // The whole list is compared, so leaving the shop makes exactly one request, and the ad for
    // coins made none.
    EXPECT_EQ(main.calls, std::vector<std::string>{"OnShopClose"});
}

}  // namespace
}  // namespace shoal
