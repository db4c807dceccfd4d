// The main mission window through a whole level of the real driver: the counters it reads are the
// ones the driver raises, and the level ends through it.
#include <gtest/gtest.h>

#include "flow/GameBase.h"
#include "game/GameHooks.h"
#include "screens/missions/MissionFixture.h"
#include "screens/missions/ShowAfterLevel.h"

namespace shoal {
namespace {

using MissionFlowTest = test::MissionFixture;

TEST_F(MissionFlowTest, TheFirstLevelIsWonByEatingTheFishItsWindowAsksFor) {
    GameOptions::SetMission(0);
    GameBase::DoShowMenu();
    EXPECT_EQ(GameHooks::Current().levelEnd, &ShowAfterLevel::Listener());
    UIMission* window = UIMission::CreateMain(Screen());
    ASSERT_NE(window, nullptr);
    int ends = 0;
    window->endLevel = [&] { ++ends; };
    const MissionJson& mission = GameMissions::Mission();
    ASSERT_TRUE(mission.end);
    ASSERT_EQ(mission.expr, "fish >= 150");

    GameMissions::SetValue("fish", 500);  // what a previous level left behind
    GameBase::DoStartGame();
    window->ShowWindow(1);  // the HUD shows it once the first level's guide is done
    ui->Step(2);
    EXPECT_EQ(ui->Text("UI/Screen/MissionBar/MissionBar/Bg/Progress/TextFill"), "0/150");
    for (int i = 0; i < 149; ++i) GameBase::DoEatFish(0);
    ui->Step(90);
    EXPECT_EQ(ui->Text("UI/Screen/MissionBar/MissionBar/Bg/Progress/TextFill"), "149/150");
    EXPECT_FALSE(window->IsDone());
    GameBase::DoEatFish(0);
    ui->Step(150);
    EXPECT_TRUE(window->IsDone());
    EXPECT_EQ(ends, 1);

    GameBase::DoEndGame();  // the window stays for the end screen and refreshes
    ui->Step(1);
    EXPECT_EQ(UIMission::Instance(), window);
    EXPECT_TRUE(ui->Visible("UI/Screen/MissionBar/MissionBar/Check"));
}

}  // namespace
}  // namespace shoal
