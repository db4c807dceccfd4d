#include "screens/UIUpgradeButton.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "UpgradeMenuFixture.h"
#include "game/GameCore.h"
#include "platform/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/FakeRemoteValues.h"

namespace shoal {
namespace {

class UIUpgradeButtonTest : public test::UpgradeMenuFixture {
protected:
    std::string Path(const char* button, const char* part) const { return std::string(button) + "/" + part; }
};

// What a button shows for its level and the coins, before any purchase and with no ad ready.
TEST_F(UIUpgradeButtonTest, RefreshShowsTheNextLevelItsPriceAndWhetherItCanBeHad) {
    struct Case {
        int level;
        int coins;
        const char* descr;
        const char* price;
        bool up;  // also: icon and price at full opacity
    };
    const Case cases[] = {
        {0, 0, "等级 1", "7", false},         {0, 7, "等级 1", "7", true},
        {9, 1470, "等级 10", "1.47k", false}, {98, 321594, "等级 99", "321.6k", true},
        {99, 0, "等级 100", "最高", true},  // the top: nothing left to pay
    };
    ads->ready = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        World::Reset();
        GameOptions::SetUPowerLevel(c.level);
        GameOptions::SetCoins(c.coins);
        Build();
        const UIUpgradeButton& b = *upgrades->UpgradeEnergy;
        EXPECT_EQ(ui->Text(Path(kPower, "Descr")), c.descr);
        EXPECT_EQ(ui->Text(Path(kPower, "Price")), c.price);
        EXPECT_EQ(b.IsEnabled(), c.up);
        EXPECT_EQ(ui->Visible(Path(kPower, "Up")), c.up);
        EXPECT_FALSE(ui->Visible(Path(kPower, "Ads")));
        EXPECT_FLOAT_EQ(b.Icon->color.a, c.up ? 1.0f : 0.5f);
        EXPECT_FLOAT_EQ(b.Price->color.a, c.up ? 1.0f : 0.5f);
    }
}

TEST_F(UIUpgradeButtonTest, BuyingTakesTheCoinsStoresTheLevelAndPulsesTheIcon) {
    GameOptions::SetCoins(10);
    Build();
    UIUpgradeButton& power = *upgrades->UpgradeEnergy;

    ASSERT_TRUE(ui->Press(kPower));
    EXPECT_EQ(GameOptions::Coins(), 3);
    EXPECT_EQ(GameOptions::UPowerLevel(), 1);
    EXPECT_EQ(prefs.GetInt("uPower"), 1);
    EXPECT_EQ(prefs.GetInt("Coins"), 3);
    EXPECT_EQ(GameOptions::UPowerCurrent(), 121);
    EXPECT_EQ(power.updatesCount(), 1);
    ASSERT_EQ(test::UpgradeMenuFixture::Reports("powerUpClick"), 1);
    const test::AnalyticsEvent& report = test::UpgradeMenuFixture::Recorded().back();
    EXPECT_EQ(report.params, (std::vector<std::pair<std::string, test::AnalyticsEvent::Value>>{
                                 {"type", std::string("power")}, {"level", 1}}));

    // Busy while the icon grows to three times its size; a press then does nothing.
    EXPECT_TRUE(power.busy());
    ui->Step(18);
    EXPECT_GT(power.Icon->transform().localScale.x, 1.5f);
    EXPECT_FALSE(upgrades->UpgradeEnergy->gameObject().GetComponent<Button>()->IsInteractable());
    power.OnClick();
    EXPECT_EQ(GameOptions::UPowerLevel(), 1);

    ui->StepUntilTweensDone();
    ui->Step(1);
    EXPECT_FALSE(power.busy());
    EXPECT_FLOAT_EQ(power.Icon->transform().localScale.x, 1.0f);
    EXPECT_EQ(ui->Text(Path(kPower, "Descr")), "等级 2");
    EXPECT_EQ(ui->Text(Path(kPower, "Price")), "33");
    // The other buttons took the new generation: with 3 coins left the fish tank (6) is out of reach.
    EXPECT_FALSE(upgrades->UpgradeShoal->IsEnabled());
    EXPECT_FLOAT_EQ(upgrades->UpgradeShoal->Price->color.a, 0.5f);
}

TEST_F(UIUpgradeButtonTest, TooFewCoinsBuyNothingAndShowTheHint) {
    ads->ready = false;
    GameOptions::SetCoins(4);  // below 7, 6 and 5
    Build();
    ASSERT_TRUE(ui->Press(kPower));
    ASSERT_TRUE(ui->Press(kBonus));
    EXPECT_EQ(GameOptions::Coins(), 4);
    EXPECT_EQ(GameOptions::UPowerLevel(), 0);
    EXPECT_EQ(GameOptions::UBonusLevel(), 0);
    EXPECT_EQ(prefs.HasKey("uPower"), false);
    EXPECT_EQ(test::UpgradeMenuFixture::Reports("powerUpClick"), 0);
    EXPECT_TRUE(ads->opened.empty());

    ui->Step(20);
    EXPECT_GT(ui->Opacity("UI/Menu/GlodTips"), 0.2f);
    EXPECT_EQ(ui->Text("UI/Menu/GlodTips"), "金币不足");
    ui->StepUntilTweensDone();
    ui->Step(1);
    EXPECT_FALSE(ui->Visible("UI/Menu/GlodTips"));
}

// Level 98 is the last one for sale: after it the button shows the top and no longer reacts.
TEST_F(UIUpgradeButtonTest, TheTopLevelEndsTheUpgrade) {
    GameOptions::SetUPowerLevel(98);
    GameOptions::SetCoins(400000);
    Build();
    Buy(kPower);
    EXPECT_EQ(GameOptions::UPowerLevel(), 99);
    EXPECT_EQ(GameOptions::Coins(), 400000 - 321594);
    EXPECT_EQ(ui->Text(Path(kPower, "Descr")), "等级 100");
    EXPECT_EQ(ui->Text(Path(kPower, "Price")), "最高");

    GameOptions::SetCoins(1'000'000);
    ui->Press(kPower);
    upgrades->UpgradeEnergy->OnClick();
    ui->Step(40);
    EXPECT_EQ(GameOptions::UPowerLevel(), 99);
    EXPECT_EQ(GameOptions::Coins(), 1'000'000);
    EXPECT_TRUE(ads->opened.empty());
}

// From the third coin purchase since the last level end on, the next level is offered for an ad.
TEST_F(UIUpgradeButtonTest, AfterThreePurchasesTheNextLevelComesFromAnAd) {
    GameOptions::SetCoins(10000);
    Build();
    Buy(kPower);
    Buy(kPower);
    EXPECT_FALSE(ui->Visible(Path(kPower, "Ads")));
    EXPECT_EQ(test::UpgradeMenuFixture::Reports("rvImpression"), 0);
    Buy(kPower);
    const int coins = GameOptions::Coins();
    EXPECT_EQ(coins, 10000 - 7 - 33 - 87);
    EXPECT_TRUE(upgrades->UpgradeEnergy->AdsActivated());
    EXPECT_TRUE(ui->Visible(Path(kPower, "Ads")));
    EXPECT_FALSE(ui->Visible(Path(kPower, "Price")));
    EXPECT_EQ(test::UpgradeMenuFixture::Reports("rvImpression"), 1);

    // A skipped ad grants nothing and keeps the offer.
    ads->results = {AdResult::Failed};
    Buy(kPower);
    EXPECT_EQ(ads->opened, std::vector<std::string>{"upgrade_dj_mfzs"});
    EXPECT_EQ(GameOptions::UPowerLevel(), 3);
    EXPECT_EQ(upgrades->UpgradeEnergy->updatesCount(), 3);

    // A watched one grants the level without coins and ends the offer.
    Buy(kPower);
    EXPECT_EQ(ads->opened.size(), 2u);
    EXPECT_EQ(GameOptions::UPowerLevel(), 4);
    EXPECT_EQ(GameOptions::Coins(), coins);
    EXPECT_EQ(upgrades->UpgradeEnergy->updatesCount(), 0);
    EXPECT_FALSE(ui->Visible(Path(kPower, "Ads")));
    EXPECT_EQ(test::UpgradeMenuFixture::Reports("rvClicked"), 2);
    EXPECT_EQ(test::UpgradeMenuFixture::Reports("rvWatched"), 1);
    EXPECT_EQ(test::UpgradeMenuFixture::Reports("powerUpClick"), 4);

    // With no ad ready the count does not matter: coins pay again.
    Buy(kPower);
    Buy(kPower);
    Buy(kPower);
    ads->ready = false;
    Buy(kPower);
    EXPECT_EQ(GameOptions::UPowerLevel(), 8);
    EXPECT_EQ(ads->opened.size(), 2u);
}

TEST_F(UIUpgradeButtonTest, ALevelEndRestartsTheCount) {
    GameOptions::SetCoins(10000);
    Build();
    for (int i = 0; i < 3; ++i) Buy(kFish);
    EXPECT_EQ(upgrades->UpgradeShoal->updatesCount(), 3);
    GameCore::OnLevelEnd.Raise();
    EXPECT_EQ(upgrades->UpgradeShoal->updatesCount(), 0);
    Buy(kFish);
    EXPECT_EQ(GameOptions::UFishLevel(), 4);
    EXPECT_TRUE(ads->opened.empty());
}

// With the upgrade-spawn switch on, each purchase drops its school next to the player.
TEST_F(UIUpgradeButtonTest, ThePurchaseDropWithTheSwitchOn) {
    test::FakeRemoteValues remote;
    GameConfig::InstallRemote(&remote);
    GameOptions::SetCoins(10000);
    Build();
    std::vector<std::pair<int, int>> drops;
    upgrades->SetSpawnSchool([&drops](const UpgradeSchool& s) { drops.emplace_back(s.kind, s.count); });

    Buy(kPower);
    EXPECT_TRUE(drops.empty());  // off by default

    remote.values["upgrade_spawn"] = "1";
    Buy(kPower);
    Buy(kBonus);
    EXPECT_EQ(drops, (std::vector<std::pair<int, int>>{{4, 20}, {3, 10}}));
    GameConfig::InstallRemote(nullptr);
}

// The fish tank's drop comes from one draw r in 0...99 of the engine's random source.
TEST_F(UIUpgradeButtonTest, TheFishTankDropFollowsOneDraw) {
    std::set<int> kinds;
    for (uint64_t seed = 1; seed <= 64; ++seed) {
        Random::Seed(seed);
        const int r = Random::Range(0, 100);
        Random::Seed(seed);
        const UpgradeSchool drop = UpgradeSpawnFor(UpgradeType::Fish);
        const UpgradeSchool expected = r < 40   ? UpgradeSchool{0, 100}
                                       : r < 60 ? UpgradeSchool{9, 20}
                                       : r < 80 ? UpgradeSchool{10, 20}
                                                : UpgradeSchool{11, 20};
        EXPECT_EQ(drop.kind, expected.kind) << r;
        EXPECT_EQ(drop.count, expected.count) << r;
        kinds.insert(drop.kind);
    }
    EXPECT_EQ(kinds, (std::set<int>{0, 9, 10, 11}));
}

}  // namespace
}  // namespace shoal
