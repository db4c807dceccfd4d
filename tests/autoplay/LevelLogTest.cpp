#include "autoplay/LevelLog.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "progression/GameOptions.h"
#include "support/GameTestSupport.h"
#include "support/PrefsFixture.h"

namespace shoal {
namespace {

// The driver moved by hand the way the screens move it, and the log told of each frame.
class LevelLogTest : public test::PrefsFixture {
protected:
    void SetUp() override {
        test::ResetGame();
        PrefsFixture::SetUp();
        log.OnFrameStart(0);
        GameBase::DoShowMenu();
        log.OnFrameStart(0);
    }
    void TearDown() override {
        log.Finish();
        PrefsFixture::TearDown();
    }
    void Frames(int n, int64_t micros = 1000) {
        for (int i = 0; i < n; ++i) log.OnFrameStart(micros);
    }
    // A level played for `frames` frames that ends with `fish` eaten.
    void Play(int frames, int fish, bool dies) {
        GameBase::DoStartGame();
        Frames(frames + 1);  // the first frame start sees play begin
        GameOptions::LevelFishes = fish;
        GameOptions::LevelKilledByHunter = dies;
        GameBase::DoEndGame();
    }
    void BackToMenu(int paid) {
        GameOptions::SetCoins(GameOptions::Coins() + paid);
        GameBase::DoBackToMenu();
        GameBase::DoShowMenu();
        Frames(1);
    }

    LevelLog log;
};

TEST_F(LevelLogTest, ALevelIsCutFromStartToTheMenuWithItsCoinsAndTheSpendingAroundIt) {
    GameOptions::SetCoins(100);  // came at the menu
    Frames(1);
    GameOptions::SetCoins(60);  // an upgrade
    Frames(1);
    Play(120, 7, true);
    Frames(30);  // the end screen pays, then a skin unlocked at the menu before is charged
    GameOptions::SetCoins(GameOptions::Coins() + 45);
    Frames(1);
    GameOptions::SetCoins(GameOptions::Coins() - 30);
    Frames(1);
    BackToMenu(0);
    ASSERT_EQ(log.Settled(), 1);
    const LevelRecord& l = log.Levels()[0];
    EXPECT_EQ(l.index, 1);
    EXPECT_EQ(l.kind, "ordinary");
    EXPECT_EQ(l.result, "fail");
    EXPECT_EQ(l.frames, 120);
    EXPECT_DOUBLE_EQ(l.Seconds(), 2.0);
    EXPECT_EQ(l.fish, 7);  // read when play ended, before the menu reset it
    EXPECT_EQ(l.gainedBefore, 100);
    EXPECT_EQ(l.spentBefore, 40);
    EXPECT_EQ(l.walletAtStart, 60);
    EXPECT_EQ(l.CoinsEarned(), 45);  // the skin is spending, not a loss
    EXPECT_EQ(l.spentDuring, 30);
    EXPECT_EQ(l.CoinsSpent(), 70);
    EXPECT_EQ(l.walletAfter, 75);
    EXPECT_DOUBLE_EQ(l.frameMsP50, 1.0);
    EXPECT_TRUE(l.frameMicros.empty());  // a long run keeps two figures a level, not every frame
}

TEST_F(LevelLogTest, AReviveContinuesTheLevelAndAWonMissionCountsAsAWin) {
    Play(60, 3, true);
    Frames(10);
    // The end screen's revive: play goes on in the ended state.
    GameOptions::LevelRevived = true;
    GameCore::Pause = false;
    Frames(61);
    GameOptions::LevelFishes = 9;
    GameBase::DoEndGame();
    GameOptions::SetMission(GameOptions::Mission() + 1);  // the end screen settles a win
    BackToMenu(10);
    Play(30, 1, false);
    BackToMenu(0);
    ASSERT_EQ(log.Settled(), 2);
    const LevelRecord& first = log.Levels()[0];
    EXPECT_TRUE(first.revived);
    EXPECT_EQ(first.frames, 120);
    EXPECT_EQ(first.fish, 9);
    EXPECT_EQ(first.result, "win");
    EXPECT_EQ(log.Levels()[1].index, 2);
    EXPECT_EQ(log.Levels()[1].mission, 1);
    EXPECT_EQ(log.Levels()[1].result, "win");  // alive at the end

    nlohmann::json j;
    log.WriteJson(j);
    EXPECT_EQ(j["levels"].size(), 2u);
    EXPECT_EQ(j["totals"]["wins"], 2);
    EXPECT_EQ(j["totals"]["fish"], 10);
    EXPECT_EQ(j["levels"][0]["day"], 1);
    EXPECT_EQ(j["levels"][1]["day"], 2);
    EXPECT_EQ(j["totals"]["frame_ms_p50"], 1.0);
}

TEST_F(LevelLogTest, ARunThatStopsDuringALevelClosesItAsUnfinished) {
    GameBase::DoStartGame();
    Frames(10);
    GameOptions::LevelFishes = 4;
    log.Finish();
    ASSERT_EQ(log.Settled(), 1);
    EXPECT_EQ(log.Levels()[0].result, "unfinished");
    EXPECT_EQ(log.Levels()[0].fish, 4);
}

}  // namespace
}  // namespace shoal
