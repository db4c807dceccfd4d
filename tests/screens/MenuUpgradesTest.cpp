#include "screens/MenuUpgrades.h"

#include <gtest/gtest.h>

#include <string>

#include "UpgradeMenuFixture.h"
#include "game/GameCore.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"

namespace shoal {
namespace {

class MenuUpgradesTest : public test::UpgradeMenuFixture {
protected:
    // Which buttons show the ad badge: "p", "f", "b" in that order ("" for none).
    std::string Offers() const {
        std::string out;
        if (ui->Visible(std::string(kPower) + "/Ads")) out += "p";
        if (ui->Visible(std::string(kFish) + "/Ads")) out += "f";
        if (ui->Visible(std::string(kBonus) + "/Ads")) out += "b";
        return out;
    }
};

// With nothing affordable and an ad ready, only the lowest upgrade offers itself for an ad: power
// before fish before bonus on a tie.
TEST_F(MenuUpgradesTest, NothingAffordableOffersTheLowestLevelForAnAd) {
    struct Case {
        int power, fish, bonus;
        const char* offers;
    };
    const Case cases[] = {
        {4, 4, 5, "p"}, {5, 4, 4, "f"}, {5, 5, 4, "b"}, {3, 3, 3, "p"}, {6, 2, 2, "f"}, {0, 7, 1, "p"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.power << " " << c.fish << " " << c.bonus);
        World::Reset();
        GameOptions::SetUPowerLevel(c.power);
        GameOptions::SetUFishLevel(c.fish);
        GameOptions::SetUBonusLevel(c.bonus);
        Build();
        EXPECT_EQ(Offers(), c.offers);
        EXPECT_EQ(upgrades->UpgradeEnergy->UseAds, std::string(c.offers) == "p");
        EXPECT_EQ(upgrades->UpgradeShoal->UseAds, std::string(c.offers) == "f");
        EXPECT_EQ(upgrades->UpgradeBonus->UseAds, std::string(c.offers) == "b");
    }
}

TEST_F(MenuUpgradesTest, NoOfferWhileOneIsAffordableOrDuringALevel) {
    GameOptions::SetCoins(5);  // the first bonus level costs 5
    Build();
    EXPECT_EQ(Offers(), "");
    EXPECT_FALSE(upgrades->UpgradeEnergy->UseAds);

    // Nothing affordable, but a level runs: the check waits for the menu.
    GameOptions::SetCoins(0);
    GameCore::Pause = false;
    upgrades->UpgradeBonus->UpdateUI();
    ui->Step(2);
    EXPECT_EQ(Offers(), "");
    GameCore::Pause = true;
    ui->Step(2);
    EXPECT_EQ(Offers(), "p");
}

// The offered ad pays for the level; the coins stay.
TEST_F(MenuUpgradesTest, TheOfferedAdGrantsTheLowestUpgrade) {
    GameOptions::SetCoins(3);
    GameOptions::SetUPowerLevel(2);
    Build();
    EXPECT_EQ(Offers(), "f");
    Buy(kFish);
    EXPECT_EQ(ads->opened.size(), 1u);
    EXPECT_EQ(GameOptions::UFishLevel(), 1);
    EXPECT_EQ(GameOptions::Coins(), 3);
    // Bonus, still at 0, is now the lowest.
    EXPECT_EQ(Offers(), "b");
}

TEST_F(MenuUpgradesTest, TwoQuickHintsRunOnce) {
    Build();
    upgrades->ShowGlodTips();
    ui->Step(30);
    const float risen = upgrades->GlodTips->transform().localPosition.y;
    upgrades->ShowGlodTips();
    ui->Step(1);
    EXPECT_GE(upgrades->GlodTips->transform().localPosition.y, risen);
    ui->StepUntilTweensDone();
    ui->Step(1);
    EXPECT_FLOAT_EQ(upgrades->GlodTips->transform().localPosition.y, 0.0f);
    EXPECT_FLOAT_EQ(upgrades->GlodTips->color.a, 0.0f);
    // Idle again: the next call runs.
    upgrades->ShowGlodTips();
    ui->Step(10);
    EXPECT_GT(upgrades->GlodTips->transform().localPosition.y, 0.0f);
}

// Killed half-way (its tweens cleared), the hint still runs once for the next call and once only.
TEST_F(MenuUpgradesTest, AKilledHintRunsAgainOnce) {
    Build();
    upgrades->ShowGlodTips();
    ui->Step(20);
    Tweens::Kill(&upgrades->GlodTips->transform());
    Tweens::Kill(upgrades->GlodTips);
    upgrades->ShowGlodTips();
    ui->Step(10);
    const float risen = upgrades->GlodTips->transform().localPosition.y;
    EXPECT_GT(risen, 0.0f);
    EXPECT_LT(risen, MenuUpgrades::kGlodTipsRise / 2);  // started again from the bottom
    upgrades->ShowGlodTips();
    ui->Step(1);
    EXPECT_GE(upgrades->GlodTips->transform().localPosition.y, risen);
    ui->StepUntilTweensDone();
    ui->Step(1);
    EXPECT_FLOAT_EQ(upgrades->GlodTips->transform().localPosition.y, 0.0f);
}

}  // namespace
}  // namespace shoal
