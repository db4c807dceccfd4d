/*
 * Plays bonus and main mission windows through their life: a goal is chosen, game counters are set
 * through GameMissions, and stepped frames let the window notice the goal, pay its coins or end
 * the level, and leave. Goals are checked about once a second and not while GameCore::Pause is
 * set, so tests that expect a goal to be met unpause first and then step a little over a second.
 * Bonus windows are temporary and go at a level end, whereas the main window stays and reports
 * through its endLevel callback.
 */
#include "screens/missions/UIMission.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/ui/Panel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/missions/MissionFixture.h"

namespace shoal {
namespace {

constexpr const char* kBonus = "UI/Screen/Mission/MissionWindow";
constexpr const char* kBar = "UI/Screen/MissionBar/MissionBar";
// Frames the tests count as one second. The 2 or 4 frames added in several waits carry them past
// the boundary, so that a check or payment due at that second has run.
constexpr int kSecond = 60;

// Adds two ways to reach a tested state: a run of random bonus draws, and a main mission built
// from a hand-made table entry and carried into play.
class UIMissionTest : public test::MissionFixture {
protected:
    // Bonus-goal kinds drawn one after another on `level`.
    std::vector<std::string> Draws(int level, int count) {
        GameOptions::SetMission(level);
        std::vector<std::string> kinds;
        for (int i = 0; i < count; ++i) {
            // A fresh window makes each draw and is destroyed before the next one, so the rule
            // against repeated kinds must hold across windows, not just within one.
            UIMission& window = Bonus();
            window.SetRandom();
            kinds.push_back(window.missionType());
            GameObject::Destroy(window.gameObject());
        }
        ui->Step(1);
        return kinds;
    }

    // The level's main mission as the menu makes it, carried into play.
    UIMission& Main(int level, const MissionJson& mission) {
        GameOptions::SetMission(level);
        MissionsJson data;
        data.version = "1";
        // Filling the table up to and including `level` gives that index an entry: level 3 makes
        // four copies, at indices 0 to 3.
        data.missions.assign(static_cast<size_t>(level) + 1, mission);
        GameMissionsData() = data;
        UIMission* window = UIMission::CreateMain(Screen());
        EXPECT_NE(window, nullptr);
        // The callback captures the fixture, so `ends` counts how often this window asked for the
        // level to end.
        window->endLevel = [this] { ++ends; };
        ui->Step(1);
        GameCore::Pause = false;
        GameMissions::StartLevel();
        return *window;
    }
    // Data() hands out a const reference, and the cast lets a test replace the whole table in
    // place. By the language rules this holds only as long as the object behind the reference is
    // not itself const.
    static MissionsJson& GameMissionsData() { return const_cast<MissionsJson&>(GameMissions::Data()); }

    int ends = 0;
};

TEST_F(UIMissionTest, BonusCandidatesGrowWithTheLevelAndNeverRepeatAKind) {
    struct Case {
        int level;
        std::set<std::string> kinds;
    };
    const std::set<std::string> base = {"fish", "gold", "power", "puffer", "cresc", "distance"};
    std::set<std::string> six = base;
    six.insert("stingray");
    std::set<std::string> all = six;
    all.insert({"shark", "turtle", "manta", "orca", "whale"});
    // Level 5 offers six kinds, level 6 adds the stingray, and level 46 has twelve. The sets are
    // compared for equality, so a kind that comes too early fails as surely as one that does not
    // come. The 300 draws give even the longest list ample chance to show in full.
    for (const Case& c : {Case{5, base}, Case{6, six}, Case{46, all}}) {
        const std::vector<std::string> drawn = Draws(c.level, 300);
        EXPECT_EQ(std::set<std::string>(drawn.begin(), drawn.end()), c.kinds) << "level " << c.level;
        for (size_t i = 1; i < drawn.size(); ++i) ASSERT_NE(drawn[i], drawn[i - 1]) << "draw " << i;
    }
    // Three levels with 300 draws give 900, so one SetRandom makes exactly one start report.
    EXPECT_EQ(Reports("bonusGoalStarted"), 900);
}

TEST_F(UIMissionTest, DistanceGoalsGrowWithTheLevel) {
    struct Case {
        int level;
        std::set<int> targets;
    };
    // Level 10 doubles the distances of level 9, and level 30 triples them: 200 becomes 400 and
    // then 600.
    for (const Case& c : {Case{9, {200, 300, 400}}, Case{10, {400, 600, 800}}, Case{30, {600, 900, 1200}}}) {
        GameOptions::SetMission(c.level);
        std::set<int> seen;
        for (int i = 0; i < 60; ++i) {
            UIMission& window = Bonus();
            window.SetMission("distance");
            // The goal is the distance still to travel, so the start is subtracted, while the
            // expression compares against the absolute end value.
            seen.insert(window.endValue() - window.startValue());
            EXPECT_EQ(window.mission().expr, fmt::format("distance >= {}", window.endValue()));
            GameObject::Destroy(window.gameObject());
        }
        EXPECT_EQ(seen, c.targets) << "level " << c.level;
    }
}

TEST_F(UIMissionTest, AFishGoalCountsFromTheOrdinaryFishAlreadyEaten) {
    // Gold gets a different value, so a window that took its start from the wrong counter would
    // begin at 50 instead of 100.
    GameMissions::SetValue("gold", 50);
    GameMissions::SetValue("fish", 100);
    UIMission& window = Bonus();
    window.SetMission("fish");
    EXPECT_EQ(window.startValue(), 100);
    EXPECT_EQ(window.expValue(), "fish");
    const int n = window.endValue() - 100;
    EXPECT_TRUE(n == 300 || n == 400) << n;
    // The expression is absolute and the label relative. With n = 300 the goal reads "fish >=
    // 400", yet the progress text starts at "0/300", since the 100 fish already eaten do not count
    // towards it.
    EXPECT_EQ(window.mission().expr, fmt::format("fish >= {}", 100 + n));
    EXPECT_EQ(window.reward(), 100);
    ui->Step(2);
    EXPECT_EQ(ui->Text(std::string(kBonus) + "/Bg/Progress/TextFill"), fmt::format("0/{}", n));
    EXPECT_EQ(ui->Text(std::string(kBonus) + "/Level"), "奖励");
}

TEST_F(UIMissionTest, AGoldGoalReadsItsTargetAndPaysItsCoinsWhenMet) {
    GameCore::Pause = false;
    UIMission& window = Bonus();
    window.SetMission("gold");
    const int target = window.endValue();
    EXPECT_EQ(window.mission().expr, fmt::format("gold >= {}", target));
    // The comparison is >=, so reaching the target exactly is enough.
    GameMissions::SetValue("gold", target);
    ui->Step(kSecond + 2);
    EXPECT_TRUE(window.IsDone());
    EXPECT_TRUE(ui->Visible(std::string(kBonus) + "/Check"));
    EXPECT_EQ(Reports("bonusGoalCompleted"), 1);
    // Coins a second later (no target: credited at once), then the window goes.
    ui->Step(kSecond + 2);
    EXPECT_FLOAT_EQ(GameOptions::LevelCoins, 100.0f);
    EXPECT_TRUE(UIMission::IsAlive(&window));  // still fading out
    EXPECT_TRUE(ui->StepUntil([&] { return ui->Find(kBonus) == nullptr; }, 3 * kSecond));
    // IsAlive gets the bare address because the window behind the reference is gone by now;
    // nothing else may be done with `window` from here on.
    EXPECT_FALSE(UIMission::IsAlive(&window));
}

TEST_F(UIMissionTest, RewardCoinsFlyToTheirTargetBeforeTheyCount) {
    GameCore::Pause = false;
    const UiLayout counter = UiLayout::BuildFromText(
        "counter", R"({"kind": "element", "name": "Counter", "anchor": [1, 1], "position": [-80, -80]})",
        screen.root());
    UIMission& window = Bonus();
    window.SetMission("power");
    // With a target set, the 100 coins are credited when they arrive and not when they spawn,
    // which is why LevelCoins is still zero while a FlyCoin exists.
    window.SetMissionTarget(&counter.root()->transform(), nullptr);
    GameMissions::SetValue("power", 8);
    ui->Step(2 * kSecond + 4);  // met after 1 s, coins spawn 1 s later
    EXPECT_NE(ui->Find(std::string(kBonus) + "/CoinCollection/FlyCoin"), nullptr);
    EXPECT_FLOAT_EQ(GameOptions::LevelCoins, 0.0f);
    ui->Step(kSecond);
    EXPECT_FLOAT_EQ(GameOptions::LevelCoins, 100.0f);
}

TEST_F(UIMissionTest, APausedGameChecksNothing) {
    UIMission& window = Bonus();
    window.SetMission("gold");
    GameMissions::SetValue("gold", 100);
    GameCore::Pause = true;
    // Five seconds cover several check intervals, so a goal met by 100 gold would have been
    // noticed if the pause let checks through.
    ui->Step(5 * kSecond);
    EXPECT_FALSE(window.IsDone());
    GameCore::Pause = false;
    // The same gold is enough once the pause ends: the goal was held back, not lost.
    ui->Step(kSecond + 2);
    EXPECT_TRUE(window.IsDone());
}

TEST_F(UIMissionTest, AMainMissionMarkedEndEndsTheLevelAboutASecondAfterItsGoal) {
    MissionJson mission;
    mission.id = "m";
    mission.title = "抓住 5 只黄金鱼";
    mission.expr = "gold >= 5";
    mission.ename = "gold";
    mission.evalue = 5;
    mission.end = true;
    UIMission& window = Main(3, mission);
    GameMissions::SetValue("gold", 5);
    ui->Step(kSecond + 2);
    EXPECT_TRUE(window.IsDone());
    // Noticing the goal and ending the level are separate steps. The window is done after the
    // first second, but endLevel is called only during the next.
    EXPECT_EQ(ends, 0);
    ui->Step(kSecond);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(ui->Visible(std::string(kBar) + "/Finish"));
    EXPECT_EQ(ui->Text(std::string(kBar) + "/Bg/Progress/TextFill"), "5/5");
}

TEST_F(UIMissionTest, AMainMissionNotMarkedEndOffersItsFinishButton) {
    MissionJson mission;
    mission.id = "m";
    mission.title = "旅行 150km";
    // The title speaks of a distance and the expression of fish. The expression decides, since
    // three fish meet this goal.
    mission.expr = "fish >= 3";
    mission.end = false;
    UIMission& window = Main(4, mission);
    EXPECT_TRUE(ui->Visible(std::string(kBar) + "/Descr"));
    // The stored index 4 is shown to the player as day 5.
    EXPECT_EQ(ui->Text(std::string(kBar) + "/Level"), "第 5 天");
    GameMissions::SetValue("fish", 3);
    ui->Step(2 * kSecond + 4);
    EXPECT_TRUE(window.IsDone());
    // Without the end flag the level waits for the player: the button takes the place of the
    // description, and `ends` stays 0 until it is pressed.
    EXPECT_EQ(ends, 0);
    ASSERT_TRUE(ui->Visible(std::string(kBar) + "/Finish"));
    EXPECT_FALSE(ui->Visible(std::string(kBar) + "/Descr"));
    EXPECT_TRUE(ui->Press(std::string(kBar) + "/Finish"));
    EXPECT_EQ(ends, 1);
}

TEST_F(UIMissionTest, AMainGoalThatDoesNotParseIsNeverMet) {
    MissionJson mission;
    mission.id = "broken";
    mission.title = "抓住 300 只普通鱼";
    // Unlike the other goals here, the left side is Chinese text and not a counter name. The
    // window is still made, but the goal counts as unmet, so a malformed entry does not end the
    // level by itself.
    mission.expr = "鱼数量 >= 300";
    UIMission& window = Main(2, mission);
    ui->Step(3 * kSecond);
    EXPECT_FALSE(window.IsDone());
    EXPECT_EQ(ends, 0);
}

TEST_F(UIMissionTest, TheMainWindowIsHiddenOnTheFirstLevelAndUsesTheBossLayoutOnBossLevels) {
    GameOptions::SetMission(0);
    UIMission* first = UIMission::CreateMain(Screen());
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsHidden());
    ui->Step(1);
    EXPECT_FALSE(ui->Visible(std::string(kBar) + "/Bg"));
    // Being hidden is a state of the window, not a lack of one: ShowWindow brings back the same
    // object.
    first->ShowWindow(0);
    ui->Step(1);
    EXPECT_TRUE(ui->Visible(std::string(kBar) + "/Bg"));
    // Index 19 is the last of its block of ten. The layout is recognised by its root name, which
    // is "MissionIcon" here and "MissionBar" on an ordinary level.
    GameOptions::SetMission(19);
    UIMission* boss = UIMission::CreateMain(Screen());
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->gameObject().name(), "MissionIcon");
    EXPECT_EQ(boss->mission().id, GameMissions::Mission().id);
}

TEST_F(UIMissionTest, ABonusWindowMinimisesByItselfAndExpandsWhenPressed) {
    UIMission& window = Bonus();
    // The delay is set before the window is shown; after its three seconds the window shrinks
    // without a press.
    window.AutoMinimize(3);
    window.SetMission("cresc");
    window.SetPosition(0, -400);
    window.SetFade(0);
    window.ShowWindow(1);
    ui->Step(3 * kSecond + 2);
    EXPECT_TRUE(window.IsMinimized());
    ui->StepUntilTweensDone();
    RectTransform* rect = window.layout().root()->GetComponent<RectTransform>();
    // The anchor moves from the top centre (0.5, 1) to the corner (1, 1). An anchored position is
    // measured from the anchor, so x needs a new value while y stays at -400.
    EXPECT_EQ(rect->anchorMin, float2(1, 1));
    EXPECT_FLOAT_EQ(rect->transform().localScale.x, UIMission::kMinimizedScale);
    EXPECT_EQ(rect->anchoredPosition, float2(UIMission::kMinimizedX, -400));
    EXPECT_FALSE(ui->Visible(std::string(kBonus) + "/Bg"));
    EXPECT_TRUE(ui->Visible(std::string(kBonus) + "/Icon"));

    // Only the icon shows in the corner; a press there belongs to the window.
    ui->Tap(ui->ScreenRect(std::string(kBonus) + "/Icon").center());
    EXPECT_FALSE(window.IsMinimized());
    EXPECT_TRUE(ui->Visible(std::string(kBonus) + "/Bg"));
    ui->StepUntilTweensDone(2 * kSecond);
    // Expanding must restore the anchor together with the position; either one alone would put the
    // window in the wrong place.
    EXPECT_EQ(rect->anchorMin, float2(0.5f, 1));
    EXPECT_EQ(rect->anchoredPosition, float2(0, -400));
}

TEST_F(UIMissionTest, AnAchievementTipShowsItsRankAndGoesAway) {
    const AchievementJson& sharks = GameMissions::AchievementJson()[1];
    UIMission& window = Bonus();
    window.SetAchTips(sharks, sharks.item[0]);
    window.SetFade(0);
    window.SetAchWindow(1);
    ui->Step(kSecond);
    EXPECT_EQ(ui->Text(std::string(kBonus) + "/Level"), sharks.title);
    // The content is a format string known only at run time, so fmt::runtime is needed to skip the
    // compile-time check. The 1 is the rank of item[0].
    EXPECT_EQ(ui->Text(std::string(kBonus) + "/Short"), fmt::format(fmt::runtime(sharks.content), 1));
    EXPECT_TRUE(ui->Visible(std::string(kBonus) + "/FinishAch"));
    EXPECT_FALSE(ui->Visible(std::string(kBonus) + "/Coin"));
    EXPECT_TRUE(ui->StepUntil([&] { return ui->Find(kBonus) == nullptr; }, 4 * kSecond));
    // A tip borrows the bonus window but is no goal: it shows no coin and its going away reports
    // no completion.
    EXPECT_EQ(Reports("bonusGoalCompleted"), 0);
}

TEST_F(UIMissionTest, ASpecialPlaceIsFoundOnArrivalAndPays) {
    GameCore::Pause = false;
    UIMission& window = Bonus();
    window.SetMission("atlantis");
    EXPECT_FALSE(window.showProgress());
    // No counter is set, so being at the place is the whole goal. It is found at a check and paid
    // a second later, with 500 coins where the gold and power goals pay 100.
    ui->Step(2 * kSecond + 4);
    EXPECT_TRUE(window.IsDone());
    EXPECT_FLOAT_EQ(GameOptions::LevelCoins, 500.0f);
}

TEST_F(UIMissionTest, ALevelEndRemovesBonusWindowsAndKeepsTheMainOne) {
    UIMission& bonus = Bonus();
    bonus.SetMission("turtle");
    GameOptions::SetMission(3);
    UIMission* main = UIMission::CreateMain(Screen());
    ASSERT_NE(main, nullptr);
    ui->Step(1);
    GameCore::OnLevelEnd.Raise();
    ui->Step(1);
    EXPECT_EQ(ui->Find(kBonus), nullptr);
    EXPECT_NE(ui->Find(kBar), nullptr);
    // The bonus window was made first and is removed, and Instance() must still give the main
    // window after that.
    EXPECT_EQ(UIMission::Instance(), main);
}

TEST_F(UIMissionTest, AWindowMadeUnderAHiddenPanelIsSetUpBeforeItShows) {
    // Under an inactive parent the windows do not show, so the layout position read below has to
    // be set without waiting for that.
    screen.root()->SetActive(false);
    GameOptions::SetMission(0);
    UIMission* main = UIMission::CreateMain(Screen());
    ASSERT_NE(main, nullptr);
    UIMission* gone = UIMission::CreateWindow(Screen());
    ASSERT_NE(gone, nullptr);
    GameObject::Destroy(gone->gameObject());  // never shown: it must still let go of the level end
    ui->Step(1);
    EXPECT_EQ(main->layout().root()->GetComponent<RectTransform>()->anchoredPosition, float2(0, -200));
    screen.root()->SetActive(true);
    ui->Step(1);
    EXPECT_TRUE(main->IsHidden());
    EXPECT_FALSE(ui->Visible(std::string(kBar) + "/Bg"));
    // A subscription left behind by the destroyed window would be called here, on an object that
    // no longer exists.
    GameCore::OnLevelEnd.Raise();
}

}  // namespace
}  // namespace shoal
