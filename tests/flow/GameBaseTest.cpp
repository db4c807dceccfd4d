#include "flow/GameBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameHooks.h"
#include "missions/GameMissions.h"
#include "platform/Log.h"
#include "progression/GameConfig.h"
#include "progression/GameOptions.h"
#include "support/GameTestSupport.h"
#include "support/PrefsFixture.h"

namespace shoal {
namespace {

// Records the calls it receives. It reports that it exists and starts as playing, so a later false
// shows that GameBase switched it off.
class CountingShark final : public IPlayerShark {
public:
    bool Exists() const override { return true; }
    void SetPlaying(bool p) override { playing = p; }
    void ResetForLevel() override { ++resets; }
    void ResetToStartPosition() override { ++backToStart; }
    void FlashColor(const Color& c, float s) override {
        ++flashes;
        lastFlash = c;
        flashSeconds = s;
    }
    bool playing = true;
    int resets = 0, backToStart = 0, flashes = 0;
    Color lastFlash{};
    float flashSeconds = 0;
};

class CountingHaptics final : public IHaptics {
public:
    void LightImpact() override { ++light; }
    void SoftImpact() override { ++soft; }
    void PlayTapSound() override { ++taps; }
    int light = 0, soft = 0, taps = 0;
};

class GameBaseTest : public test::PrefsFixture {
protected:
    void SetUp() override {
        test::ResetGame();
        PrefsFixture::SetUp();
        GameHooks hooks;
        hooks.playerShark = &shark;
        hooks.haptics = &haptics;
        GameHooks::Install(hooks);
    }
    void TearDown() override {
        // The installed hooks point at members of this fixture, so they must be gone before it is
        // destroyed.
        GameHooks::Reset();
        PrefsFixture::TearDown();
        Log::SetCapture({});
    }
    CountingShark shark;
    CountingHaptics haptics;
    HeadlessBackend backend;
};

TEST_F(GameBaseTest, InitGameBaseRunsOnceInItsOrder) {
    std::vector<std::string> lines;
    Log::SetCapture([&](std::string_view line, bool) {
        const std::string s(line);
        for (const char* tag : {"[events] init", "[settings] init", "[platform] init", "[ads] init"}) {
            // Keeps only lines equal to one of the tags, so other log output cannot disturb the
            // order being compared.
            if (s == tag) lines.push_back(s);
        }
    });
    GameBase::InitGameBase();
    // The second call must add nothing: five lines are expected after both calls, not ten.
    GameBase::InitGameBase();
    EXPECT_FALSE(shark.playing);  // step 1: an existing shark is switched off
    // The configuration and the player state both announce themselves with "[settings] init".
    EXPECT_EQ(lines, (std::vector<std::string>{"[events] init", "[settings] init", "[platform] init", "[settings] init",
                                               "[ads] init"}));
    EXPECT_TRUE(GameMissions::Initialised());
    EXPECT_TRUE(prefs.HasKey("OpenSysTime"));
}

struct EatCase {
    int type;
    const char* counter;
    bool flashes;
};

TEST_F(GameBaseTest, EatenFishCountsByKind) {
    // Kinds 3 and 4 have their own counters and flash the shark; kind 5 flashes too but counts as
    // plain fish. The unlisted kinds 12 and -1 also fall back to "fish".
    const EatCase cases[] = {{0, "fish", false},  {1, "fish", false},   {2, "fish", false},   {3, "gold", true},
                             {4, "power", true},  {5, "fish", true},    {6, "fish", false},   {7, "fish", false},
                             {8, "eel", false},   {9, "puffer", false}, {10, "cresc", false}, {11, "flounder", false},
                             {12, "fish", false}, {-1, "fish", false}};
    for (const EatCase& c : cases) {
        // Cleared for each kind, so a size of 1 below proves that no second counter was touched.
        // Flashes are not cleared and are compared as a difference.
        GameMissions::ResetValues();
        const int flashes = shark.flashes;
        GameBase::DoEatFish(c.type);
        EXPECT_EQ(GameMissions::Value(c.counter), 1) << "type " << c.type;
        EXPECT_EQ(GameMissions::Values().size(), 1u) << "type " << c.type;
        EXPECT_EQ(shark.flashes - flashes, c.flashes ? 1 : 0) << "type " << c.type;
    }
    // The level totals run on through the loop: 14 kinds eaten make a score of 14. Of all these
    // fish, only the gold one has paid, 50 coins times the bonus.
    EXPECT_EQ(GameOptions::LevelScore, 14);
    EXPECT_EQ(GameOptions::LevelFishes, 14);
    EXPECT_EQ(GameOptions::CrescentFish(), 1);
    EXPECT_EQ(GameOptions::AchgoldFish(), 1);
    EXPECT_FLOAT_EQ(GameOptions::LevelCoins, 50.0f * GameOptions::UBonusCurrent());
    EXPECT_FLOAT_EQ(shark.flashSeconds, 0.8f);
}

TEST_F(GameBaseTest, GoldFishInAGoldLevelPaysBothBonuses) {
    GameOptions::LevelIsGold = true;
    GameOptions::LevelCoinsScale = 2.0f;
    GameBase::DoEatFish(3);
    const float bonus = GameOptions::UBonusCurrent();
    // The gold fish's 50 and the gold level's extra 5 are both multiplied by the scale of 2 and
    // the bonus, giving 110 times the bonus. The fish also counts twice as gold, once for each
    // payment.
    EXPECT_FLOAT_EQ(GameOptions::LevelCoins, 2.0f * 50.0f * bonus + 2.0f * 5.0f * bonus);
    EXPECT_EQ(GameMissions::Value("gold"), 2);
    EXPECT_EQ(GameOptions::AchgoldFish(), 2);
}

TEST_F(GameBaseTest, AdventureFishScoresButPaysAndCountsNothing) {
    GameOptions::Adventure = true;
    // Set to show that adventure wins over the gold level: neither of the two payments is made,
    // while the event and the light pulse still come.
    GameOptions::LevelIsGold = true;
    int raised = 0;
    GameBase::OnFishEated.Subscribe([&] { ++raised; });
    GameBase::DoEatFish(3);
    EXPECT_EQ(GameOptions::LevelScore, 1);
    EXPECT_EQ(GameOptions::LevelFishes, 1);
    EXPECT_EQ(GameOptions::LevelCoins, 0.0f);
    EXPECT_TRUE(GameMissions::Values().empty());
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(haptics.light, 1);
}

TEST_F(GameBaseTest, LightPulseAtMostOncePerTenthOfASecond) {
    // No frame passes inside the loop, so the clock stands still and nine of the ten pulses are
    // swallowed.
    for (int i = 0; i < 10; ++i) GameBase::DoEatFish(0);
    EXPECT_EQ(haptics.light, 1);
    test::StepFrames(backend, 6);  // 0.1 s: the throttle ends
    GameBase::DoEatFish(0);
    EXPECT_EQ(haptics.light, 2);
    GameOptions::SetVibrate(false);
    // Lets the throttle run out again, so the silence that follows is due to the option and not to
    // the time limit.
    test::StepFrames(backend, 6);
    GameBase::DoEatFish(0);
    GameBase::DoVibrateSoft();
    EXPECT_EQ(haptics.light, 2);
    EXPECT_EQ(haptics.soft, 0);
}

TEST_F(GameBaseTest, LevelResetKeepsTheValuesItDoesNotOwn) {
    // Each value is moved off its reset state first, so that kept and cleared ones can be told
    // apart.
    GameOptions::LevelHunters = 3;
    GameOptions::Adventure = true;
    GameOptions::StartGame = true;
    GameOptions::LevelIsGold = true;
    GameOptions::LevelScore = 9;
    GameOptions::LevelCoins = 9;
    GameOptions::LevelCoinsScale = 3;
    GameOptions::LevelAllFishIsGold = true;
    GameOptions::LevelRevived = true;
    GameMissions::AddValue("fish", 4);
    GameBase::ResetGameValues();
    EXPECT_EQ(GameOptions::LevelHunters, 3);
    EXPECT_TRUE(GameOptions::Adventure);
    EXPECT_TRUE(GameOptions::StartGame);
    EXPECT_TRUE(GameOptions::LevelIsGold);
    EXPECT_EQ(GameOptions::LevelScore, 0);
    EXPECT_EQ(GameOptions::LevelCoins, 0.0f);
    // Goes back to 1 and not 0, since it multiplies the coins a fish pays.
    EXPECT_EQ(GameOptions::LevelCoinsScale, 1.0f);
    EXPECT_FALSE(GameOptions::LevelAllFishIsGold);
    EXPECT_FALSE(GameOptions::LevelRevived);
    EXPECT_TRUE(GameMissions::Values().empty());
}

TEST_F(GameBaseTest, MenuPlayEndAndBackMoveTheDriverAndPause) {
    int levelEnds = 0;
    GameBase::OnLevelEnd.Subscribe([&] { ++levelEnds; });
    // From here on, pause, the shark and the touch controls change together: only the playing
    // state has the game unpaused, the shark swimming and the controls on.
    GameBase::DoShowMenu();
    EXPECT_TRUE(GameBase::Pause);
    EXPECT_FALSE(shark.playing);
    EXPECT_FALSE(Input::TouchControlsEnabled());

    GameBase::DoStartGame();
    EXPECT_FALSE(GameBase::Pause);
    EXPECT_TRUE(shark.playing);
    EXPECT_EQ(shark.resets, 1);
    EXPECT_TRUE(Input::TouchControlsEnabled());

    GameBase::DoEndGame();
    EXPECT_TRUE(GameBase::Pause);
    EXPECT_FALSE(shark.playing);
    // The event comes from the end of the level, not from the later return to the menu.
    EXPECT_EQ(levelEnds, 1);

    GameBase::DoBackToMenu();
    EXPECT_EQ(shark.backToStart, 1);
    // The history begins with Splash, which this test does not enter itself, and keeps the
    // repeated Menu as an entry of its own.
    std::vector<DriverState> expected{DriverState::Splash, DriverState::Menu, DriverState::Playing,
                                      DriverState::LevelEnded, DriverState::Menu};
    EXPECT_EQ(GameBase::StatesVisited(), expected);
}

}  // namespace
}  // namespace shoal
