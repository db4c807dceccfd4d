/*
 * Checks which mission catalogue the game uses, which missions it generates past the catalogue's
 * end, and how a goal such as "fish >= 300" is judged. Play writes counters; before a read the
 * counters and the game's own values are copied into the parser's variables, and the goal is
 * worked out from those. Counters and parser variables are separate stores with different
 * lifetimes, and several tests turn on that difference. All of this state is static, so it is
 * reset before and after each test of the fixture.
 */
#include "missions/GameMissions.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "missions/MissionProgress.h"
#include "progression/GameOptions.h"
#include "support/ProgressionFixture.h"

namespace shoal {
namespace {

// A catalogue of `count` missions "c0".."c<count-1>" at `version`.
std::string Catalogue(std::string_view version, int count) {
    std::string missions;
    for (int i = 0; i < count; ++i) {
        if (i > 0) missions += ",";
        // Doubled braces come out of fmt as single ones, so the first entry reads {"id": "c0",
        // "expr": "fish >= 1"}.
        missions += fmt::format(R"({{"id": "c{}", "expr": "fish >= 1"}})", i);
    }
    return fmt::format(R"({{"version": "{}", "missions": [{}]}})", version, missions);
}

class GameMissionsTest : public test::ProgressionFixture {
protected:
    void SetUp() override {
        ProgressionFixture::SetUp();
        GameMissions::ResetForTests();
    }
    void TearDown() override {
        GameMissions::ResetForTests();
        ProgressionFixture::TearDown();
    }
    // Start-up in the game's order, with `catalogue` as the built-in missions.
    void StartWith(const std::string& catalogue) {
        // The catalogue has to be written before Start and Init, which read it. StartLevel comes
        // last and sets up the level's counters.
        WriteData("missions", catalogue);
        Start();
        GameMissions::Init();
        GameMissions::StartLevel();
    }
    size_t ParseWarnings() const { return LinesStartingWith("[mission] goal of"); }
};

TEST_F(GameMissionsTest, LevelsPastTheCatalogueAreGeneratedInOneSharedRecord) {
    StartWith(Catalogue("1", 30));
    // Levels count from 0, so 30 missions cover levels 0 to 29, and level 30 is the first
    // generated one.
    GameOptions::SetMission(29);
    EXPECT_EQ(GameMissions::Mission().id, "c29");

    GameOptions::SetMission(30);
    // The reference is kept on purpose to show that generated missions share one record. A caller
    // that needs a generated mission after the level changes has to copy it.
    const MissionJson& generated = GameMissions::Mission();
    EXPECT_EQ(generated.id, "base30");
    EXPECT_EQ(generated.title, "抓住 655 普通鱼");
    EXPECT_EQ(generated.expr, "fish >= 655");
    EXPECT_EQ(generated.ename, "fish");
    EXPECT_EQ(generated.evalue, 655);

    GameOptions::SetMission(39);
    // The result is dropped; the call is needed because it rewrites the shared record for the new
    // level.
    GameMissions::Mission();
    // The record kept from level 30 is the boss mission now.
    EXPECT_EQ(generated.id, "base_boss_39");
    EXPECT_EQ(generated.title, "抓住首领");
    EXPECT_EQ(generated.expr, "fish >= 20 and sharks > 0");
    EXPECT_EQ(generated.ename, "sharks");
    // The goal "sharks > 0" is shown as a target of 1, the smallest count that meets it.
    EXPECT_EQ(generated.evalue, 1);
}

TEST_F(GameMissionsTest, AConfiguredCatalogueReplacesTheBuiltInOneOnlyWithAGreaterVersion) {
    struct Case {
        std::string_view configuredVersion;
        std::string_view firstId;
    };
    // The built-in catalogue has version "2". Only "3" is greater; an equal version, one that is
    // no number and an empty one all leave the built-in missions in place.
    for (const Case c : {Case{"3", "configured"}, Case{"2", "c0"}, Case{"x", "c0"}, Case{"", "c0"}}) {
        // The cases run inside one test, so the missions, the configuration and the resources are
        // reset by hand for each.
        GameMissions::ResetForTests();
        GameConfig::ResetForTests();
        CResources::Clear();
        // The table takes the configured text at start-up; the resource then holds the built-in one.
        WriteData("missions",
                  fmt::format(R"({{"version": "{}", "missions": [{{"id": "configured"}}]}})", c.configuredVersion));
        Start();
        WriteData("missions", Catalogue("2", 2));
        GameMissions::Init();
        ASSERT_FALSE(GameMissions::Data().missions.empty()) << c.configuredVersion;
        EXPECT_EQ(GameMissions::Data().missions[0].id, c.firstId) << c.configuredVersion;
    }
}

TEST_F(GameMissionsTest, AConfiguredCatalogueThatIsNoJsonFallsBackToTheBuiltInOne) {
    // The configured text is cut off after the opening bracket. Its version 9 would win over 2, so
    // the fallback here comes from the failed parse alone, and it is logged once.
    const MissionsJson data = GameMissions::GetLatestVersion(Catalogue("2", 1), R"({"version": "9", "missions": [)");
    ASSERT_EQ(data.missions.size(), 1u);
    EXPECT_EQ(data.missions[0].id, "c0");
    EXPECT_EQ(LinesStartingWith("[mission] configured catalogue"), 1u);
}

TEST_F(GameMissionsTest, CreatureCountersAreEmptiedButTheirVariablesKeepTheLastLevel) {
    StartWith(Catalogue("1", 1));
    GameMissions::IncValue("manta", 1);
    GameMissions::IncValue("manta", 1);
    EXPECT_EQ(GameMissions::GetValue("manta"), 2);
    EXPECT_EQ(GameMissions::GetParserValue("manta"), 2);

    GameMissions::StartLevel();
    EXPECT_EQ(GameMissions::GetValue("manta"), 0);
    EXPECT_EQ(GameMissions::GetValue("fish"), 0);
    // StartLevel removes the creature's entry and does not set it to zero; reading a missing
    // counter gives 0. What remains in the map is just the level counters.
    EXPECT_EQ(GameMissions::Values().count("manta"), 0u);
    EXPECT_EQ(GameMissions::Values().size(), GameMissions::LevelCounters.size());
    // The parser's variable is not touched by the reset and keeps 2 until the counter is next
    // written. That write starts again from zero, so the variable becomes 1.
    EXPECT_EQ(GameMissions::GetParserValue("manta"), 2);

    GameMissions::IncValue("manta", 1);
    EXPECT_EQ(GameMissions::GetParserValue("manta"), 1);
    EXPECT_EQ(GameMissions::GetParserValue("never_written"), 0);
}

TEST_F(GameMissionsTest, LevelCountersReadZeroAfterTheMapIsOnlyEmptied) {
    StartWith(Catalogue("1", 1));
    GameMissions::IncValue("fish", 300);
    EXPECT_TRUE(GameMissions::Check("fish >= 300"));
    // The map is now empty, but "fish" is a level counter, and those are written to the parser as
    // 0 when missing. The creature variables of the test above keep their last value instead.
    GameMissions::ResetValues();  // what the driver does at a level start
    EXPECT_FALSE(GameMissions::Check("fish >= 300"));
    EXPECT_EQ(GameMissions::GetParserValue("fish"), 0);
}

TEST_F(GameMissionsTest, TheBossGoalNeedsTheFishAndAnEatenShark) {
    StartWith(Catalogue("1", 1));
    GameMissions::IncValue("fish", 25);
    GameMissions::SetValue("sharks", 3);  // the level's eaten sharks win over the counter
    // The fish part is met with 25, so the result hangs on the sharks. The 3 written above is
    // replaced by the level's own number, still 0, before the goal is read.
    EXPECT_FALSE(GameMissions::Check("fish >= 20 and sharks > 0"));
    GameOptions::LevelSharks = 1;
    EXPECT_TRUE(GameMissions::Check("fish >= 20 and sharks > 0"));
}

TEST_F(GameMissionsTest, GameValuesAreWrittenBeforeEveryRead) {
    StartWith(Catalogue("1", 1));
    GameOptions::SetCoins(100);
    GameOptions::LevelCoins = 20.5f;
    GameOptions::LevelComboFishes = 31;
    GameOptions::SetUFishLevel(4);
    GameOptions::SetUPowerLevel(5);
    GameOptions::SetUBonusLevel(6);
    GameOptions::SetFishSkin("shark");
    GameOptions::SetLevelDistanceSource([] { return 123999.0; });
    GameMissions::SetRadiusSource([] { return 41.6; });
    // The distance of 123999 is divided by 1000 and cut to 123, while the radius below is rounded,
    // from 41.6 to 42.
    EXPECT_EQ(GameMissions::GetParserValue("distance"), 123);
    EXPECT_EQ(GameMissions::GetParserValue("levelcoins"), 20);  // 20.5 rounds to the even 20
    // The 100 stored coins and the 20 of this level are added together.
    EXPECT_EQ(GameMissions::GetParserValue("coins"), 120);
    EXPECT_EQ(GameMissions::GetParserValue("combo"), 31);
    EXPECT_EQ(GameMissions::GetParserValue("radius"), 42);
    // The three upgrade levels are packed into one number, 4 × 100 + 5 × 10 + 6, so that a mix-up
    // between them shows as a wrong digit.
    EXPECT_EQ(GameMissions::GetParserValue("ufish") * 100 + GameMissions::GetParserValue("upower") * 10 +
                  GameMissions::GetParserValue("ubonus"),
              456);
    EXPECT_FALSE(GameMissions::Check("notshark"));
    GameOptions::SetFishSkin("foxshark");
    // "foxshark" ends in "shark" but counts as another skin, so the whole name is compared.
    EXPECT_TRUE(GameMissions::Check("notshark"));
    // The source is a global setting, so it is taken out again before the next test.
    GameOptions::SetLevelDistanceSource(nullptr);
}

TEST_F(GameMissionsTest, ParserValuesRoundHalfToEvenAndSaturate) {
    StartWith(Catalogue("1", 1));
    struct Case {
        float levelCoins;
        int expected;
    };
    // Ties go to the even neighbour, so 1.5 and 2.5 both give 2. The last two values do not fit an
    // int, where a plain cast would be undefined in C++, so they are held at the ends of the
    // range.
    for (const Case c :
         {Case{1.5f, 2}, Case{2.5f, 2}, Case{-2.5f, -2}, Case{3.49f, 3}, Case{1e20f, INT_MAX}, Case{-1e20f, INT_MIN}}) {
        GameOptions::LevelCoins = c.levelCoins;
        EXPECT_EQ(GameMissions::GetParserValue("levelcoins"), c.expected) << c.levelCoins;
    }
}

TEST_F(GameMissionsTest, AGoalThatDoesNotParseIsNeverMetAndReportedOncePerMission) {
    StartWith(R"({"version": "1", "missions": [{"id": "broken", "expr": "fish >="}, {"id": "other", "expr": "(("}]})");
    // With 500 fish both goals would be met if they could be read, so the false results come from
    // the failed parse.
    GameMissions::IncValue("fish", 500);
    EXPECT_FALSE(GameMissions::Check("鱼数量 >= 300"));
    EXPECT_FALSE(GameMissions::Check("鱼数量 >= 300"));
    // The same goal was checked twice but reported once; otherwise a check made again and again
    // would fill the log.
    EXPECT_EQ(ParseWarnings(), 1u);
    EXPECT_EQ(LinesStartingWith("[mission] goal of \"\" does not parse, never met: \"鱼数量 >= 300\""), 1u);

    GameOptions::SetMission(0);
    EXPECT_FALSE(GameMissions::Check());
    EXPECT_FALSE(GameMissions::Check());
    GameOptions::SetMission(1);
    EXPECT_FALSE(GameMissions::Check());
    // Missions "broken" and "other" add one warning each to the first, although both were checked
    // or could be checked repeatedly.
    EXPECT_EQ(ParseWarnings(), 3u);
    EXPECT_EQ(LinesStartingWith("[mission] goal of \"broken\" does not parse, never met: \"fish >=\""), 1u);
}

TEST(MissionJsonTest, GetDoneStrikesThroughEveryLine) {
    MissionJson mission;
    mission.title = "A\nB";
    // Each line gets its own pair of tags and its own check mark, and the line break stays outside
    // them.
    EXPECT_EQ(mission.GetDone(), "<s>A</s> <sprite name=emoji_check>\n<s>B</s> <sprite name=emoji_check>");
    mission.title = "抓住首领";
    EXPECT_EQ(mission.GetDone(), "<s>抓住首领</s> <sprite name=emoji_check>");
}

TEST(MissionProgressTest, FillFollowsTheRangeAndAnEmptyRangeIsFull) {
    struct Case {
        int start, end, value;
        int amount;
        float fill;
    };
    // The amount is the value, capped at the end, minus the start: 15 in 0 to 10 gives 10, and 2
    // in 4 to 8 gives -2, whose fill is held at 0. An empty range counts as full, which also
    // avoids a division by zero. In the last case the true difference is 2^32 - 1, so the amount
    // is held at INT_MAX.
    for (const Case c :
         {Case{0, 10, 5, 5, 0.5f}, Case{0, 10, 15, 10, 1.0f}, Case{4, 8, 2, -2, 0.0f}, Case{0, 0, 0, 0, 1.0f},
          Case{7, 7, 3, -4, 1.0f}, Case{INT_MIN, INT_MAX, INT_MAX, INT_MAX, 1.0f}}) {
        const MissionProgress progress{c.start, c.end};
        EXPECT_EQ(progress.Amount(c.value), c.amount) << c.start << ".." << c.end << " at " << c.value;
        EXPECT_FLOAT_EQ(progress.Fill(c.value), c.fill) << c.start << ".." << c.end << " at " << c.value;
    }
}

}  // namespace
}  // namespace shoal
