/*
 * Checks the settings table, its typed getters and the remote switches laid over it. InitDefaults
 * fills the table from built-in values, catalogue texts in the data directory and one saved
 * number, and Init also logs. Getters convert the stored value to the type asked for and return
 * the caller's default when that cannot be done. Switches ask the installed remote service on each
 * call and use their own default when there is no service or no usable value. Most of this state
 * is static and outlives an object, so restarts are simulated with ResetForTests.
 */
#include "progression/GameConfig.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/FakeRemoteValues.h"
#include "support/ProgressionFixture.h"

namespace shoal {
namespace {

class GameConfigTest : public test::ProgressionFixture {};

TEST_F(GameConfigTest, InitLogsThenBuildsTheTable) {
    // Written before Init, because the catalogue is read from the data directory at that moment.
    WriteData("achievement", R"({"body": [{"type": "gold"}]})");
    GameConfig::Init();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "[settings] init");
    EXPECT_TRUE(Logged(R"(成就配置:{"body": [{"type": "gold"}]})"));
    EXPECT_EQ(GameConfig::c_achievement_def, R"({"body": [{"type": "gold"}]})");
    EXPECT_EQ(GameConfig::c_missions_def, R"({"version": "1", "missions": []})");
    // The catalogue text can be reached in two ways, as the static string and through the table,
    // and both have to agree.
    EXPECT_EQ(GameConfig::StringValue(GameConfig::c_missions), GameConfig::c_missions_def);
}

TEST_F(GameConfigTest, CatalogueTextsAreBracesUntilInitAndWhenTheResourceIsMissing) {
    EXPECT_EQ(GameConfig::c_missions_def, "{}");
    EXPECT_EQ(GameConfig::c_achievement_def, "{}");
    // Removed before the table is built, so the loader meets a missing file; it keeps the braces
    // and logs one line.
    std::filesystem::remove(dataDir / "missions.json");
    GameConfig::InitDefaults();
    EXPECT_EQ(GameConfig::c_missions_def, "{}");
    EXPECT_EQ(LinesStartingWith("[settings] text resource \"missions\""), 1u);
}

TEST_F(GameConfigTest, TheBuiltInTableReadsThroughTheTypedGetters) {
    GameConfig::InitDefaults();
    struct Case {
        std::string_view key;
        double asDouble;
        int asInt;  // reals rounded, halves to even
    };
    // Examples of the rounding: 2.35 gives 2, 6.57 gives 7, 0.62 gives 1 and 0.25 gives 0. Reading
    // a real as an int is therefore allowed and does not yield the default.
    const Case cases[] = {
        {GameConfig::c_idle_coins_hour, 100, 100}, {GameConfig::c_power_price_b, 2.35, 2},
        {GameConfig::c_power_price_c, 6.57, 7},    {GameConfig::c_power_value_a, 120, 120},
        {GameConfig::c_power_value_b, 1.21, 1},    {GameConfig::c_power_value_c, 1.42, 1},
        {GameConfig::c_fish_price_a, 0, 0},        {GameConfig::c_fish_price_b, 2.4, 2},
        {GameConfig::c_fish_price_c, 5.9, 6},      {GameConfig::c_fish_tank_a, 1000, 1000},
        {GameConfig::c_fish_tank_b, 1.9, 2},       {GameConfig::c_fish_tank_c, 3.14, 3},
        {GameConfig::c_bonus_price_a, 0, 0},       {GameConfig::c_bonus_price_b, 2.3, 2},
        {GameConfig::c_bonus_price_c, 5.15, 5},    {GameConfig::c_bonus_value_a, 100, 100},
        {GameConfig::c_bonus_value_b, 1.23, 1},    {GameConfig::c_bonus_value_c, 3.14, 3},
        {GameConfig::c_skin_price_a, 1500, 1500},  {GameConfig::c_skin_price_b, 2.0, 2},
        {GameConfig::c_skin_price_c, 1500, 1500},  {GameConfig::c_levels_fish_a, 600, 600},
        {GameConfig::c_levels_fish_b, 0.62, 1},    {GameConfig::c_levels_fish_c, 7, 7},
        {GameConfig::c_map_area, 500, 500},        {GameConfig::c_health_drain, 0.25, 0},
        {GameConfig::c_ads_for_life, 0, 0},
    };
    for (const Case& c : cases) {
        // The default of -1 is not among the table's values, so a lookup that fell back would be
        // noticed.
        EXPECT_DOUBLE_EQ(GameConfig::DoubleValue(c.key, -1), c.asDouble) << c.key;
        EXPECT_FLOAT_EQ(GameConfig::FloatValue(c.key, -1), static_cast<float>(c.asDouble)) << c.key;
        EXPECT_EQ(GameConfig::IntValue(c.key, -1), c.asInt) << c.key;
    }
    // Numbers turn into their shortest text, with no padding zeros after the real and no decimal
    // point on the integer.
    EXPECT_EQ(GameConfig::StringValue(GameConfig::c_levels_fish_b), "0.62");
    EXPECT_EQ(GameConfig::StringValue(GameConfig::c_map_area), "500");
    EXPECT_TRUE(GameConfig::BoolValue(GameConfig::c_map_area));
    // The default is true on purpose: a false result shows that the stored 0 was read.
    EXPECT_FALSE(GameConfig::BoolValue(GameConfig::c_ads_for_life, true));
}

TEST_F(GameConfigTest, MissingKeysAndTextThatIsNotTheAskedTypeGiveTheDefault) {
    GameConfig::InitDefaults();
    EXPECT_EQ(GameConfig::IntValue("no_such_key", 42), 42);
    EXPECT_EQ(GameConfig::DoubleValue("no_such_key", 1.5), 1.5);
    EXPECT_EQ(GameConfig::StringValue("no_such_key", "d"), "d");
    EXPECT_TRUE(GameConfig::BoolValue("no_such_key", true));
    // The key exists here, but its text cannot be converted, and that ends in the same default as
    // a missing key.
    EXPECT_EQ(GameConfig::IntValue(GameConfig::c_missions, 42), 42);  // the catalogue text is no number
    EXPECT_EQ(GameConfig::DoubleValue(GameConfig::c_missions, 1.5), 1.5);
}

TEST_F(GameConfigTest, IdleCoinsStartAtOneHundredAndARaiseSurvivesTheNextStart) {
    GameConfig::InitDefaults();
    EXPECT_EQ(GameConfig::IntValue(GameConfig::c_idle_coins_hour), 100);
    // Adds to the current value, 100 + 20, and saves the sum under a separate preference key.
    GameConfig::SetAddIntValue(GameConfig::c_idle_coins_hour, 20);
    EXPECT_EQ(GameConfig::IntValue(GameConfig::c_idle_coins_hour), 120);
    EXPECT_EQ(store.GetInt("OfflineNum"), 120);

    // Imitates a restart: the table in memory is dropped while the store stays, so InitDefaults
    // has to pick up the saved 120 in place of the built-in 100.
    GameConfig::ResetForTests();
    GameConfig::InitDefaults();
    EXPECT_EQ(GameConfig::IntValue(GameConfig::c_idle_coins_hour), 120);
    GameConfig::SetAddIntValue(GameConfig::c_idle_coins_hour, 20);
    // The second raise builds on the restored value, 120 + 20, not on 100.
    EXPECT_EQ(GameConfig::IntValue(GameConfig::c_idle_coins_hour), 140);
}

TEST_F(GameConfigTest, SetAddIntValueLeavesMissingAndNonIntKeysAlone) {
    GameConfig::InitDefaults();
    GameConfig::SetAddIntValue("no_such_key", 20);
    // A missing key is not created by adding to it; the default still comes back.
    EXPECT_EQ(GameConfig::IntValue("no_such_key", -1), -1);
    // The stored value is a real, so the addition is ignored instead of rounding it or turning it
    // into 20.62.
    GameConfig::SetAddIntValue(GameConfig::c_levels_fish_b, 20);
    EXPECT_DOUBLE_EQ(GameConfig::DoubleValue(GameConfig::c_levels_fish_b), 0.62);
    // The refused calls must not leave anything in the saved number either.
    EXPECT_FALSE(store.HasKey("OfflineNum"));
}

// No remote is installed in this fixture, so these are the values a player without the service
// gets. The two int-backed flags are false because their numbers are 0.
TEST_F(GameConfigTest, SwitchesTakeTheirDefaultsWithoutAService) {
    EXPECT_FALSE(GameConfig::ABMissionV2());
    EXPECT_FALSE(GameConfig::ABNoMapRevenue());
    EXPECT_FALSE(GameConfig::ABUpgradeSpawn());
    EXPECT_EQ(GameConfig::ABBonusAfter(), 12);
    EXPECT_FALSE(GameConfig::ABEndV2());
    EXPECT_FALSE(GameConfig::ABNewUnlock());
    EXPECT_EQ(GameConfig::ABGoldLevelNum(), 0);
    EXPECT_FALSE(GameConfig::ABGoldLevel());
    EXPECT_EQ(GameConfig::ABTrySkinPercent(), 0);
    EXPECT_FALSE(GameConfig::ABTrySkin());
}

// Adds a remote service to the fixture. It is installed by address, so a test changes
// remote.values and the next read sees the change.
class GameConfigSwitchTest : public GameConfigTest {
protected:
    void SetUp() override {
        GameConfigTest::SetUp();
        GameConfig::InstallRemote(&remote);
    }
    test::FakeRemoteValues remote;
};

TEST_F(GameConfigSwitchTest, BoolSwitchesReadTheirKeys) {
    // Pairs a remote key with the switch that reads it, since the key names do not follow from the
    // method names.
    struct Case {
        const char* key;
        bool (*read)();
    };
    const Case cases[] = {
        {"gld", &GameConfig::ABMissionV2},
        {"no_map_rev", &GameConfig::ABNoMapRevenue},
        {"upgrade_spawn", &GameConfig::ABUpgradeSpawn},
        {"end_text", &GameConfig::ABEndV2},
        {"new_unlock", &GameConfig::ABNewUnlock},
    };
    for (const Case& c : cases) {
        // Assigning the whole map leaves this key as the sole entry, so a switch that read a
        // different key would come out false. Upper case is accepted.
        remote.values = {{c.key, "TRUE"}};
        EXPECT_TRUE(c.read()) << c.key;
        remote.values = {{c.key, "1"}};
        EXPECT_TRUE(c.read()) << c.key;
        // A word that is not a boolean counts as no value and gives the default, just like the
        // absent key below.
        remote.values = {{c.key, "maybe"}};
        EXPECT_FALSE(c.read()) << c.key;
        remote.values = {};
        EXPECT_FALSE(c.read()) << c.key;
    }
}

TEST_F(GameConfigSwitchTest, IntSwitchesReadTheirKeysAndTheFlagsFollow) {
    remote.values = {{"bonus_after", "20"}, {"gold_level", "3"}, {"try_skin", "25"}};
    EXPECT_EQ(GameConfig::ABBonusAfter(), 20);
    EXPECT_EQ(GameConfig::ABGoldLevelNum(), 3);
    // The flag has no key of its own; it is true because the number is above 0.
    EXPECT_TRUE(GameConfig::ABGoldLevel());
    EXPECT_EQ(GameConfig::ABTrySkinPercent(), 25);
    EXPECT_TRUE(GameConfig::ABTrySkin());
    // None of these is an integer: "3.0" is refused and not cut to 3, and an empty text counts as
    // unset. Each number returns to its own default, 12 or 0.
    remote.values = {{"bonus_after", "twenty"}, {"gold_level", "3.0"}, {"try_skin", ""}};
    EXPECT_EQ(GameConfig::ABBonusAfter(), 12);
    EXPECT_EQ(GameConfig::ABGoldLevelNum(), 0);
    EXPECT_FALSE(GameConfig::ABGoldLevel());
    EXPECT_FALSE(GameConfig::ABTrySkin());
}

// Nothing is cached between reads, so a value that arrives late or changes takes effect on the
// next call.
TEST_F(GameConfigSwitchTest, SwitchesAreReadAnewEachTime) {
    remote.values = {{"gld", "true"}};
    EXPECT_TRUE(GameConfig::ABMissionV2());
    remote.values = {{"gld", "false"}};
    EXPECT_FALSE(GameConfig::ABMissionV2());
}

TEST_F(GameConfigSwitchTest, AnUnusableValueIsLoggedOnceNotOnEveryRead) {
    remote.values = {{"gold_level", "abc"}};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(GameConfig::ABGoldLevelNum(), 0);
    // Five reads of the same bad value give one line. Switches may be read very often, so a line
    // per read would flood the log.
    EXPECT_EQ(LinesStartingWith("[settings] remote switch \"gold_level\""), 1u);
    // A different bad value is news and is reported again, which raises the count to 2.
    remote.values = {{"gold_level", "x2"}};
    EXPECT_EQ(GameConfig::ABGoldLevelNum(), 0);
    EXPECT_EQ(LinesStartingWith("[settings] remote switch \"gold_level\""), 2u);
    remote.values = {{"gold_level", ""}};  // no value is no error
    EXPECT_EQ(GameConfig::ABGoldLevelNum(), 0);
    // The shorter prefix matches messages about any switch, so the empty value added no line under
    // another name either.
    EXPECT_EQ(LinesStartingWith("[settings] remote switch"), 2u);
}

TEST_F(GameConfigSwitchTest, AHugeUnusableValueIsLoggedCut) {
    // Over ten million digits with a letter at the end: the text is no integer, and logging it
    // whole would put all of it in one line.
    remote.values = {{"gold_level", std::string(10 * 1024 * 1024, '7') + "x"}};
    EXPECT_EQ(GameConfig::ABGoldLevelNum(), 0);
    ASSERT_EQ(LinesStartingWith("[settings] remote switch \"gold_level\""), 1u);
    // The bound applies to the whole line, message and quoted value together.
    for (const std::string& line : lines) EXPECT_LE(line.size(), 400u);
}

}  // namespace
}  // namespace shoal
