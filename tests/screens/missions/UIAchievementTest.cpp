/*
 * Checks the achievement window against the stored progress and the built-in catalogue. Each test
 * sets counters or ranks in the options, builds the window or refreshes it with UpdateUi, and
 * reads rows, claim buttons and the menu badge. A claim goes back into the options as coins and a
 * higher rank, which decides the row's next target. The static checks read the same options
 * without a window.
 */
#include "screens/missions/UIAchievement.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "screens/missions/MissionFixture.h"

namespace shoal {
namespace {

constexpr const char* kRows = "UI/Screen/Achievement/Card/Rows";

// The built-in catalogue: distance first (targets 100, 500, ...), boss second, gold third, energy fifth.
class UIAchievementTest : public test::MissionFixture {
protected:
    // Hides the fixture's own Screen and builds a new window at each call, so a test calls it
    // once. Options set before the call show at once; later changes need UpdateUi.
    UIAchievement& Screen() {
        GameObject& badgeHost = *screen.root();
        achievements = &UIAchievement::Build(*screen.root());
        achievements->MenuRed = &UIAchievement::BuildMenuBadge(badgeHost);
        ui->Step(2);
        return *achievements;
    }
    // The upgrade kinds' first rank is reached from the start (level 0 counts as 1): past the ladder
    // they are out of the way.
    static void UpgradesDone() {
        GameOptions::SetUPowerLevel(10);
        GameOptions::SetUFishLevel(10);
        GameOptions::SetUBonusLevel(10);
    }
    static std::string Row(int i, std::string_view part) { return fmt::format("{}/Row{}/{}", kRows, i, part); }

    UIAchievement* achievements = nullptr;
};

TEST_F(UIAchievementTest, AReachedRankShowsItsClaimAndPaysIntoTheNextRank) {
    UpgradesDone();
    GameOptions::AddAchTraveDistance(120);
    UIAchievement& screen = Screen();
    EXPECT_EQ(ui->Text(Row(0, "Value")), "120/100");
    EXPECT_EQ(ui->Text(Row(0, "Content")), "旅行 100 公里");
    // 120 of 100 would be 1.2; the bar stops at full.
    EXPECT_FLOAT_EQ(screen.Progress[0]->fillAmount(), 1.0f);
    ASSERT_TRUE(ui->Visible(Row(0, "RewardBtn")));
    EXPECT_FALSE(ui->Visible(Row(1, "RewardBtn")));
    EXPECT_TRUE(screen.MenuRed->activeSelf());

    const int coins = GameOptions::Coins();
    // Read from the catalogue before the claim, so the test holds when the rewards are retuned.
    // The distance is not spent by claiming: the same 120 then counts towards 500.
    const int reward = GameMissions::AchievementJson()[0].item[0].reward;
    ASSERT_TRUE(ui->Press(Row(0, "RewardBtn")));
    EXPECT_EQ(GameOptions::Coins(), coins + reward);
    EXPECT_EQ(GameOptions::AchTraveRank(), 1);
    EXPECT_EQ(ui->Text(Row(0, "Value")), "120/500");
    EXPECT_FALSE(ui->Visible(Row(0, "RewardBtn")));
    EXPECT_FALSE(screen.MenuRed->activeSelf());
}

TEST_F(UIAchievementTest, TheLastRankIsClaimedOnceAndItsKindIsThenHidden) {
    GameOptions::AddAchsharksKill(1000000);
    // Ranks count from zero, so 9 is the tenth and last one, still open to be claimed; claiming it
    // gives 10, past the ladder.
    GameOptions::AddAchSharksRank(9);
    UIAchievement& screen = Screen();
    ASSERT_TRUE(ui->Visible(Row(1, "RewardBtn")));
    ASSERT_TRUE(ui->Press(Row(1, "RewardBtn")));
    EXPECT_EQ(GameOptions::AchSharksRank(), 10);
    EXPECT_FALSE(screen.Items[1]->activeSelf());
    // A finished kind is never read past its ladder, and pays nothing more.
    const int coins = GameOptions::Coins();
    screen.UpdateUi();
    // Click calls the button directly although its row is hidden, to show that the claim itself
    // refuses and not just the display.
    screen.RewardBtn[1]->Click();
    EXPECT_EQ(GameOptions::Coins(), coins);
    EXPECT_FALSE(UIAchievement::Standing(GameMissions::AchievementJson()[1]).item);
}

TEST_F(UIAchievementTest, AnUpgradeKindHidesOnceItsUpgradePassesTheLadder) {
    struct Case {
        int powerLevel;
        bool shown;
    };
    UIAchievement& screen = Screen();
    // Levels 9 and 10 are the two sides of the edge: the tenth level passes the last rank. Level
    // 40 shows that going far beyond stays harmless.
    for (const Case c : {Case{0, true}, Case{9, true}, Case{10, false}, Case{40, false}}) {
        GameOptions::SetUPowerLevel(c.powerLevel);
        screen.UpdateUi();
        EXPECT_EQ(screen.Items[4]->activeSelf(), c.shown) << "power level " << c.powerLevel;
    }
}

TEST_F(UIAchievementTest, TheBadgeShowsExactlyWhenSomeRewardWaits) {
    // Without this the upgrade kinds' first ranks would be waiting and the badge would be lit from
    // the start.
    UpgradesDone();
    UIAchievement& screen = Screen();
    EXPECT_FALSE(screen.MenuRed->activeSelf());
    EXPECT_FALSE(UIAchievement::RewardWaiting());
    GameOptions::SetMission(4);  // level 5: the first "level" rank
    screen.UpdateUi();
    EXPECT_TRUE(screen.MenuRed->activeSelf());
    EXPECT_TRUE(UIAchievement::RewardWaiting());
}

TEST_F(UIAchievementTest, TheTipCheckReadsTheSharksThenTheGold) {
    const AchievementJson* kind = nullptr;
    // Nothing found gives a target of -1 and leaves the pointer null. The upgrade kinds already
    // have a reached rank here, so this check does not look at them.
    EXPECT_EQ(UIAchievement::CheckReachAch(kind).target, -1);
    EXPECT_EQ(kind, nullptr);

    // Both kinds have reached their first target, 1 shark and 10 gold fish, so the answer shows
    // which is read first. Gold comes up only once the shark ranks are used up.
    GameOptions::AddAchsharksKill(1);
    GameOptions::AddAchgoldFish(10);
    AchievementItem item = UIAchievement::CheckReachAch(kind);
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->type, "boss");
    EXPECT_EQ(item.target, 1);

    GameOptions::AddAchSharksRank(10);  // every shark rank claimed
    item = UIAchievement::CheckReachAch(kind);
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->type, "gold");
    EXPECT_EQ(item.target, 10);
}

}  // namespace
}  // namespace shoal
