/*
 * Checks how player state and settings are loaded from stored preferences, changed through
 * setters, written back and turned into prices, texts and times. A typical test seeds `store`,
 * calls Start(), then compares the static getters with the stored keys and the captured log
 * `lines`. GameOptions keeps its values in static state, so a test that plays a second start calls
 * ResetForTests() first; memory is then cleared while the store keeps its content. Time comes from
 * the fixture's `clock`, which tests move by hand between starts. Tests that install a SQLite
 * store of their own put the fixture's store back before that local object ends.
 */
#include "progression/GameOptions.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <limits>
#include <string>

#include "platform/Services.h"
#include "platform/prefs/SqlitePreferences.h"
#include "progression/OpenSysTime.h"
#include "support/ProgressionFixture.h"

namespace shoal {
namespace {

using namespace std::chrono;

class GameOptionsTest : public test::ProgressionFixture {};

// There is deliberately no Start() here, so these are the values a caller sees when it reads too
// early. Two differ from a first start: quality is low instead of high, and the skin is empty
// instead of "shark".
TEST_F(GameOptionsTest, BeforeInitSoundAndVibrationAreOnAndTheRestIsEmpty) {
    EXPECT_TRUE(GameOptions::Sound());
    EXPECT_TRUE(GameOptions::Vibrate());
    EXPECT_FALSE(GameOptions::QualityHi());
    EXPECT_EQ(GameOptions::LevelCoinsScale, 1.0f);
    EXPECT_EQ(GameOptions::Coins(), 0);
    EXPECT_EQ(GameOptions::FishSkin(), "");
    EXPECT_EQ(GameOptions::NewUnlockAdd, 15);
}

// The store is empty, so each value comes from its default. High quality turns on here because the
// stored flag means "disabled", and a missing flag reads as 0.
TEST_F(GameOptionsTest, FirstStartGivesTheDefaults) {
    Start();
    EXPECT_EQ(GameOptions::Coins(), 0);
    EXPECT_EQ(GameOptions::UPowerLevel(), 0);
    EXPECT_EQ(GameOptions::UFishLevel(), 0);
    EXPECT_EQ(GameOptions::UBonusLevel(), 0);
    EXPECT_EQ(GameOptions::FishSkin(), "shark");
    EXPECT_TRUE(GameOptions::FishSkinIsOpen("shark"));
    EXPECT_EQ(GameOptions::Mission(), 0);
    EXPECT_TRUE(GameOptions::FirstMission());
    EXPECT_EQ(GameOptions::Latitude(), -20.0f);
    EXPECT_EQ(GameOptions::Longitude(), 10.0f);
    EXPECT_TRUE(GameOptions::Sound());
    EXPECT_TRUE(GameOptions::Vibrate());
    EXPECT_TRUE(GameOptions::QualityHi());
    EXPECT_FALSE(GameOptions::Invert());
    EXPECT_FALSE(GameOptions::LevelRetry());
    EXPECT_EQ(GameOptions::OpenSysTimeDifference(), OpenSysTime::Ticks{0});
    EXPECT_EQ(GameOptions::NewUnlock(), 0);
    EXPECT_EQ(LinesStartingWith("[settings] init"), 2u);  // configuration, then player state
    EXPECT_TRUE(Logged("<color=#FFA100>[settings]</color> Coins: 0"));
}

// One row ties a storage key to the getter that must return it. The getters are static, so plain
// function pointers are enough. The keys are the literal stored spellings, mixed case included;
// changing one in the code would cut players off from values they already have.
struct StoredInt {
    const char* key;
    int stored;
    int (*read)();
    int expected;
};

// Clamping happens while loading. Values above a limit drop to it, negative ones rise to 0, and a
// value exactly on the limit passes unchanged, as uBonus 100 does. The log must show the value
// after clamping: Coins stored as 12,000,000 is logged as 10000000.
TEST_F(GameOptionsTest, StoredIntsAreClampedToTheirLimitsAndLogged) {
    const StoredInt cases[] = {
        {"Coins", 12'000'000, &GameOptions::Coins, 10'000'000},
        {"uPower", 150, &GameOptions::UPowerLevel, 100},
        {"uFish", -5, &GameOptions::UFishLevel, 0},
        {"uBonus", 100, &GameOptions::UBonusLevel, 100},
        {"HighFishScore", 2'000'000'000, &GameOptions::HighFishScore, 1'000'000'000},
        {"TravelDistance", 999'999'999, &GameOptions::TravelDistance, 999'999'999},
        {"SharksKill", 1'000'001, &GameOptions::SharksKill, 1'000'000},
        {"CrescentFish", 2'000'000, &GameOptions::CrescentFish, 1'000'000},
        {"AdventureScore", -1, &GameOptions::AdventureScore, 0},
        {"AdventureTime", 5'000'000, &GameOptions::AdventureTime, 1'000'000},
        {"Mission", 1'000'001, &GameOptions::Mission, 1'000'000},
        {"Boss", 7, &GameOptions::Boss, 7},
        {"AchTraveDistance", 1'500'000'000, &GameOptions::AchTraveDistance, 1'000'000'000},
        {"AchSharksKill", 3'000'000, &GameOptions::AchsharksKill, 1'000'000},
        {"AchGoldFish", 1'000'000, &GameOptions::AchgoldFish, 1'000'000},
        {"achTraveRank", 11, &GameOptions::AchTraveRank, 10},
        {"achSharksRank", -3, &GameOptions::AchSharksRank, 0},
        {"achGoldFishRank", 10, &GameOptions::AchGoldFishRank, 10},
        {"achLevelRank", 99, &GameOptions::AchLevelRank, 10},
        {"achEnergyRank", 4, &GameOptions::AchEnergyRank, 4},
        {"achFishRank", 12, &GameOptions::AchFishRank, 10},
        {"achRewardRank", 1000, &GameOptions::AchRewardRank, 10},
        {"NewUnlock", 101, &GameOptions::NewUnlock, 100},
    };
    // All rows are seeded before a single Start(), so one load has to handle them together. This
    // works because no key appears twice in the table.
    for (const StoredInt& c : cases) store.SetInt(c.key, c.stored);
    Start();
    for (const StoredInt& c : cases) {
        EXPECT_EQ(c.read(), c.expected) << c.key;
        EXPECT_TRUE(Logged(fmt::format("<color=#FFA100>[settings]</color> {}: {}", c.key, c.expected))) << c.key;
    }
}

// The getter reduces the number to a bool, but the log line keeps the stored number, so 5 is
// expected there and not 1 or true.
TEST_F(GameOptionsTest, RetryIsTrueForAnyStoredValueAboveZero) {
    store.SetInt("LevelRetry", 5);
    Start();
    EXPECT_TRUE(GameOptions::LevelRetry());
    EXPECT_TRUE(Logged("<color=#FFA100>[settings]</color> LevelRetry: 5"));
}

// No conversion between types is attempted: the text "5000" does not become 5000 coins, and the
// float 3.0 does not become mission 3. Each getter falls back to what it gives for a missing key.
TEST_F(GameOptionsTest, ValuesOfTheWrongTypeReadAsMissing) {
    store.SetString("Coins", "5000");
    store.SetFloat("Mission", 3.0f);
    store.SetInt("FishSkin", 4);
    store.SetString("Latitude", "north");
    Start();
    EXPECT_EQ(GameOptions::Coins(), 0);
    EXPECT_EQ(GameOptions::Mission(), 0);
    EXPECT_EQ(GameOptions::FishSkin(), "shark");
    // A key exists, so the first-start position does not apply; both read as missing.
    EXPECT_EQ(GameOptions::Latitude(), 0.0f);
    EXPECT_EQ(GameOptions::Longitude(), 0.0f);
}

// The first-start position (-20, 10) applies only when neither key exists. With latitude alone
// stored, longitude reads as a missing float, which is 0 and not 10.
TEST_F(GameOptionsTest, OneStoredCoordinateMeansBothAreRead) {
    store.SetFloat("Latitude", 35.0f);
    Start();
    EXPECT_EQ(GameOptions::Latitude(), 35.0f);
    EXPECT_EQ(GameOptions::Longitude(), 0.0f);
}

// Someone else's writes: a coordinate that is not a number, or one no swim could reach, takes that
// coordinate's first-start value; every such value is reported once.
TEST_F(GameOptionsTest, UnusableStoredCoordinatesTakeTheFirstStartPosition) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        float latitude;
        float longitude;
        float readLatitude;
        float readLongitude;
        size_t warnings;
    };
    // Each coordinate is judged separately: 1e30 with 35 gives -20 with 35 and one warning. The
    // accepted ranges include their ends, 90 for latitude and -36,000 for longitude, while -90.5
    // and 36,001 are refused. A longitude of 370 is kept as it is, not wrapped to 10.
    const Case cases[] = {
        {kNaN, kNaN, -20.0f, 10.0f, 2},      {kInf, -kInf, -20.0f, 10.0f, 2},
        {1e30f, 35.0f, -20.0f, 35.0f, 1},    {-90.5f, 36'001.0f, -20.0f, 10.0f, 2},
        {12.5f, kNaN, 12.5f, 10.0f, 1},      {90.0f, -36'000.0f, 90.0f, -36'000.0f, 0},
        {-45.0f, 370.0f, -45.0f, 370.0f, 0},
    };
    for (const Case& c : cases) {
        // Memory, store and log are all emptied for each row; otherwise warnings from earlier rows
        // would be counted again below.
        GameOptions::ResetForTests();
        store.DeleteAll();
        lines.clear();
        store.SetFloat("Latitude", c.latitude);
        store.SetFloat("Longitude", c.longitude);
        Start();
        EXPECT_EQ(GameOptions::Latitude(), c.readLatitude) << c.latitude << ", " << c.longitude;
        EXPECT_EQ(GameOptions::Longitude(), c.readLongitude) << c.latitude << ", " << c.longitude;
        // Latitude and Longitude share their first letter, so this one prefix counts the warnings
        // for both.
        EXPECT_EQ(LinesStartingWith("[settings] stored L"), c.warnings) << c.latitude << ", " << c.longitude;
    }
}

// A double far beyond a float in the real store arrives as infinity and is no place either.
TEST_F(GameOptionsTest, AnAbsurdCoordinateInTheRealStoreTakesTheFirstStartPosition) {
    const auto file = dataDir / "prefs.sqlite";
    {
        // The rows are written through SQLite directly because SetFloat could not carry 1e300,
        // which is far above the largest float (about 3.4e38). The value column has no declared
        // type, so SQLite keeps the number as a double.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        const char* sql =
            "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value);"
            "INSERT INTO prefs VALUES ('Latitude', 1e300), ('Longitude', -1e300);";
        // EXPECT instead of ASSERT lets the test run on to sqlite3_close even when the statement
        // fails; ASSERT would return and leave the connection open.
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    SqlitePreferences sqlite(file);
    PlayerPrefs::Install(&sqlite);
    Start();
    EXPECT_EQ(GameOptions::Latitude(), -20.0f);
    EXPECT_EQ(GameOptions::Longitude(), 10.0f);
    // `sqlite` is a local object, so the fixture's store has to be installed again before it is
    // destroyed, or the installed pointer would dangle.
    PlayerPrefs::Install(&store);
}

// A text longer than its key can mean is taken as absent, and the log shows only its start.
TEST_F(GameOptionsTest, OverlongStoredTextsAreAbsentAndLoggedCut) {
    const std::string huge(10 * 1024 * 1024, 'x');
    struct Case {
        const char* key;
        std::string stored;
        std::string skin;
        bool measured;  // a time since the previous start was found
        size_t warnings;
    };
    const std::string storedTime = "-8584911028854775808";  // 2024-03-15 12:00 UTC
    // 64 bytes is the longest skin name accepted; 65 counts as absent and gives one warning. An
    // empty skin also falls back to "shark", but silently. The valid time text has 20 characters,
    // and padding it with 20 spaces is enough to have it refused, so no time is measured.
    const Case cases[] = {
        {"FishSkin", "orca", "orca", false, 0},
        {"FishSkin", "", "shark", false, 0},
        {"FishSkin", std::string(64, 'o'), std::string(64, 'o'), false, 0},
        {"FishSkin", std::string(65, 'o'), "shark", false, 1},
        {"FishSkin", huge, "shark", false, 1},
        {"OpenSysTime", storedTime, "shark", true, 0},
        {"OpenSysTime", storedTime + std::string(20, ' '), "shark", false, 1},
        {"OpenSysTime", huge, "shark", false, 1},
    };
    for (const Case& c : cases) {
        GameOptions::ResetForTests();
        store.DeleteAll();
        lines.clear();
        store.SetString(c.key, c.stored);
        // The clock must be past storedTime for a difference other than zero to appear. It gains
        // 60 s per row, so at the sixth row, the valid time, it stands 360 s after the 12:00 at
        // which it began.
        clock.Advance(60.0);
        Start();
        const std::string label = fmt::format("{} of {} bytes", c.key, c.stored.size());
        EXPECT_EQ(GameOptions::FishSkin(), c.skin) << label;
        EXPECT_EQ(GameOptions::OpenSysTimeDifference() != OpenSysTime::Ticks{0}, c.measured) << label;
        EXPECT_EQ(LinesStartingWith(fmt::format("[settings] stored {}", c.key)), c.warnings) << label;
        // The bound holds for every line of the start, not just the warning, so a 10 MiB text may
        // not reach the log through the ordinary value lines either.
        for (const std::string& line : lines) EXPECT_LE(line.size(), 400u) << label;
    }
}

// Sound, vibration and quality are stored as "disabled" flags, so a key that was never written
// means on. Invert is the exception: it is stored directly, with 1 for on.
TEST_F(GameOptionsTest, SettingsStoreTheirInverse) {
    Start();
    GameOptions::SetSound(false);
    GameOptions::SetVibrate(false);
    GameOptions::SetQualityHi(true);
    GameOptions::SetInvert(true);
    EXPECT_EQ(store.GetInt("SoundDisabled"), 1);
    EXPECT_EQ(store.GetInt("VibrateDisabled"), 1);
    EXPECT_EQ(store.GetInt("QualityHiDisabled"), 0);
    EXPECT_EQ(store.GetInt("InvertEnabled"), 1);
    // Clearing memory but not the store makes the next Start() show what really comes back from
    // the stored flags.
    GameOptions::ResetForTests();
    Start();
    EXPECT_FALSE(GameOptions::Sound());
    EXPECT_FALSE(GameOptions::Vibrate());
    EXPECT_TRUE(GameOptions::QualityHi());
    EXPECT_FALSE(GameOptions::Invert());  // never read back
}

// The setter applies no upper limit, in memory or in the store. The limit of 10,000,000 belongs to
// loading, so this amount would be cut at the next start.
TEST_F(GameOptionsTest, CoinsAreStoredUnclampedUntilTheNextStart) {
    Start();
    GameOptions::SetCoins(12'000'000);
    EXPECT_EQ(GameOptions::Coins(), 12'000'000);
    EXPECT_EQ(store.GetInt("Coins"), 12'000'000);
}

// The lower write of 10 must change neither memory nor store, which is why both are checked.
// Writing the equal value 20 does no harm, and 21 is the first write that moves the record again.
TEST_F(GameOptionsTest, RecordsOnlyMoveUp) {
    Start();
    struct Record {
        void (*write)(int);
        int (*read)();
        const char* key;
    };
    const Record records[] = {
        {&GameOptions::SetHighFishScore, &GameOptions::HighFishScore, "HighFishScore"},
        {&GameOptions::SetTravelDistance, &GameOptions::TravelDistance, "TravelDistance"},
        {&GameOptions::SetSharksKill, &GameOptions::SharksKill, "SharksKill"},
        {&GameOptions::SetAdventureScore, &GameOptions::AdventureScore, "AdventureScore"},
        {&GameOptions::SetAdventureTime, &GameOptions::AdventureTime, "AdventureTime"},
        {&GameOptions::SetCrescentFish, &GameOptions::CrescentFish, "CrescentFish"},
    };
    for (const Record& r : records) {
        r.write(20);
        r.write(10);
        EXPECT_EQ(r.read(), 20) << r.key;
        EXPECT_EQ(store.GetInt(r.key), 20) << r.key;
        r.write(20);
        r.write(21);
        EXPECT_EQ(store.GetInt(r.key), 21) << r.key;
    }
}

// Counters add to the loaded value, 4 + 1 = 5, and the sum is stored at once. Ranks add the same
// way but stop at 10, whether they get there by adding (9 + 1 + 1) or were loaded at 10.
TEST_F(GameOptionsTest, AchievementCountersAddAndRanksStopAtTen) {
    store.SetInt("AchGoldFish", 4);
    store.SetInt("achLevelRank", 9);
    store.SetInt("achFishRank", 10);
    Start();
    GameOptions::AddAchgoldFish(1);
    EXPECT_EQ(GameOptions::AchgoldFish(), 5);
    EXPECT_EQ(store.GetInt("AchGoldFish"), 5);
    GameOptions::AddAchTraveDistance(120);
    GameOptions::AddAchsharksKill(2);
    EXPECT_EQ(store.GetInt("AchTraveDistance"), 120);
    EXPECT_EQ(store.GetInt("AchSharksKill"), 2);

    GameOptions::AddAchLevelRank(1);
    EXPECT_EQ(GameOptions::AchLevelRank(), 10);
    GameOptions::AddAchLevelRank(1);
    EXPECT_EQ(GameOptions::AchLevelRank(), 10);
    EXPECT_EQ(store.GetInt("achLevelRank"), 10);
    GameOptions::AddAchFishRank(1);
    EXPECT_EQ(GameOptions::AchFishRank(), 10);
    EXPECT_EQ(store.GetInt("achFishRank"), 10);

    // The two arrays are paired by index, so their order must match. Each rank starts at 0 and
    // gets twelve steps of 1, two more than the limit lets through.
    void (*adders[])(int) = {&GameOptions::AddAchTraveRank, &GameOptions::AddAchSharksRank,
                             &GameOptions::AddAchGoldFishRank, &GameOptions::AddAchEnergyRank,
                             &GameOptions::AddAchRewardRank};
    int (*readers[])() = {&GameOptions::AchTraveRank, &GameOptions::AchSharksRank, &GameOptions::AchGoldFishRank,
                          &GameOptions::AchEnergyRank, &GameOptions::AchRewardRank};
    for (size_t i = 0; i < std::size(adders); ++i) {
        for (int n = 0; n < 12; ++n) adders[i](1);
        EXPECT_EQ(readers[i](), 10) << i;
    }
}

// Setting the value already held writes nothing. The missing key also shows that Start() itself
// does not store a default mission.
TEST_F(GameOptionsTest, MissionIsStoredOnlyWhenItChanges) {
    Start();
    GameOptions::SetMission(0);
    EXPECT_FALSE(store.HasKey("Mission"));
    GameOptions::SetMission(3);
    EXPECT_EQ(store.GetInt("Mission"), 3);
}

// The setter clamps to 0..100 and stores the clamped value. The next step adds NewUnlockAdd (15)
// under the same cap: 0 gives 15, while 90 would give 105 and becomes 100.
TEST_F(GameOptionsTest, NewUnlockIsClampedAndItsNextStepCapped) {
    Start();
    GameOptions::SetNewUnlock(150);
    EXPECT_EQ(GameOptions::NewUnlock(), 100);
    EXPECT_EQ(store.GetInt("NewUnlock"), 100);
    GameOptions::SetNewUnlock(-1);
    EXPECT_EQ(GameOptions::NewUnlock(), 0);
    EXPECT_EQ(GameOptions::NewUnlockNext(), 15);
    GameOptions::SetNewUnlock(90);
    EXPECT_EQ(GameOptions::NewUnlockNext(), 100);

    // The answer stays true after croco is opened and turns false once dyno is open as well, so
    // the order of these calls matters.
    EXPECT_TRUE(GameOptions::NewUnlockHasSkin());
    GameOptions::FishSkinSetOpen("croco");
    EXPECT_TRUE(GameOptions::NewUnlockHasSkin());
    GameOptions::FishSkinSetOpen("dyno");
    EXPECT_FALSE(GameOptions::NewUnlockHasSkin());
}

// Owning a skin and wearing it are stored apart: ownership is a 1 under "Skin_" plus the name, and
// the worn skin is the name itself under "FishSkin".
TEST_F(GameOptionsTest, SkinsAreOwnedThroughTheirKey) {
    Start();
    EXPECT_FALSE(GameOptions::FishSkinIsOpen("orca"));
    GameOptions::FishSkinSetOpen("orca");
    EXPECT_TRUE(GameOptions::FishSkinIsOpen("orca"));
    EXPECT_EQ(store.GetInt("Skin_orca"), 1);
    GameOptions::SetFishSkin("orca");
    EXPECT_EQ(store.GetString("FishSkin"), "orca");
}

TEST_F(GameOptionsTest, SaveGeoRoundsToMultiplesOfFiveWithHalvesToEven) {
    Start();
    struct Case {
        float in;
        float out;
    };
    // The value is divided by 5, rounded with halves to even, and multiplied back. 12.5 is 2.5
    // steps, which goes to 2 and gives 10; 17.5 is 3.5 steps, which goes to 4 and gives 20.
    // SaveGeo puts the rounded value in memory as well as in the store.
    const Case cases[] = {{12.5f, 10.0f}, {17.5f, 20.0f}, {-12.5f, -10.0f}, {-17.5f, -20.0f},
                          {2.4f, 0.0f},   {7.6f, 10.0f},  {2.5f, 0.0f},     {-20.0f, -20.0f}};
    for (const Case& c : cases) {
        GameOptions::SetLatitude(c.in);
        GameOptions::SetLongitude(c.in);
        GameOptions::SaveGeo();
        EXPECT_EQ(GameOptions::Latitude(), c.out) << c.in;
        EXPECT_EQ(GameOptions::Longitude(), c.out) << c.in;
        EXPECT_EQ(store.GetFloat("Latitude"), c.out) << c.in;
        EXPECT_EQ(store.GetFloat("Longitude"), c.out) << c.in;
    }
}

TEST_F(GameOptionsTest, LevelQuestionsFollowTheMissionNumber) {
    Start();
    struct Case {
        int mission;
        bool boss;
        bool open;
        const char* name;
        const char* unlocks;
    };
    // The rows follow blocks of ten missions: last digit 9 is the boss level, last digit 5 is the
    // open one, and the tens choose the skin to unlock. Mission 45 is therefore open, shown as day
    // 46 because the name counts from 1, and leads to "whale". From 60 on there is no skin left
    // and the text is empty.
    const Case cases[] = {
        {0, false, false, "第 1 天", "stingray"},  {5, false, true, "第 6 天", "stingray"},
        {9, true, false, "首领关卡", "stingray"},  {15, false, true, "第 16 天", "turtle"},
        {19, true, false, "首领关卡", "turtle"},   {29, true, false, "首领关卡", "squid"},
        {30, false, false, "第 31 天", "orca"},    {45, false, true, "第 46 天", "whale"},
        {59, true, false, "首领关卡", "buterfly"}, {60, false, false, "第 61 天", ""},
        {65, false, true, "第 66 天", ""},
    };
    for (const Case& c : cases) {
        GameOptions::SetMission(c.mission);
        EXPECT_EQ(GameOptions::LevelIsBoss(), c.boss) << c.mission;
        EXPECT_EQ(GameOptions::LevelIsOpen(), c.open) << c.mission;
        EXPECT_EQ(GameOptions::MissionName(), c.name) << c.mission;
        EXPECT_EQ(GameOptions::Open(), c.unlocks) << c.mission;
        EXPECT_EQ(GameOptions::FirstMission(), c.mission == 0) << c.mission;
    }
}

TEST_F(GameOptionsTest, CoinsShortText) {
    struct Case {
        int num;
        const char* text;
    };
    // The unit is chosen before rounding, which is why 999,999 gives "1000k" and not "1M". Two
    // decimals are kept below 100 thousand and below 100 million, one decimal from there up, and
    // trailing zeros are dropped: 123,456 is 123.456 thousand, so "123.5k". Negative numbers get
    // no unit, only thousands separators.
    const Case cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1k"},
        {1500, "1.5k"},
        {2000, "2k"},
        {1234, "1.23k"},
        {1235, "1.24k"},  // 123.5 hundredths: the even neighbour
        {1245, "1.24k"},  // 124.5 hundredths: the even neighbour
        {1005, "1k"},
        {99'999, "100k"},
        {100'000, "100k"},
        {123'456, "123.5k"},
        {999'999, "1000k"},
        {1'000'000, "1M"},
        {2'345'678, "2.35M"},
        {99'999'999, "100M"},
        {100'000'000, "100M"},
        {123'456'789, "123.5M"},
        {2'147'483'647, "2147.5M"},
        {-5, "-5"},
        {-1234, "-1,234"},
    };
    for (const Case& c : cases) EXPECT_EQ(GameOptions::CoinsShortText(c.num), c.text) << c.num;
    Start();
    GameOptions::SetCoins(1500);
    EXPECT_EQ(GameOptions::CoinsText(), "1.5k");
}

// The first argument counts the skins still closed, so n = totalOpen - needOpen - 1. The rows fit
// 1500 * (n * n + 1): with 1 of 4 closed, n is 2 and the price 7500. With none owned n is -1, so
// the first skin costs 3000, more than the second at 1500.
TEST_F(GameOptionsTest, FishSkinOpenPrice) {
    Start();
    struct Case {
        int needOpen;
        int totalOpen;
        int price;
    };
    // n = owned coin skins - 1.
    const Case cases[] = {{4, 4, 3000}, {3, 4, 1500}, {2, 4, 3000}, {1, 4, 7500}, {0, 4, 15000}};
    for (const Case& c : cases) {
        EXPECT_EQ(GameOptions::FishSkinOpenPrice(c.needOpen, c.totalOpen), c.price) << c.needOpen << "/" << c.totalOpen;
    }
}

// The need grows ever more slowly: levels 0 to 10 add 30, while 50 to 100 add only 40. The
// expected values are multiples of 5.
TEST_F(GameOptionsTest, LevelNeedValue) {
    Start();
    const std::pair<int, int> cases[] = {{0, 600},  {1, 605},  {2, 610},  {9, 625},
                                         {10, 630}, {30, 655}, {50, 680}, {100, 720}};
    for (const auto& [level, need] : cases) EXPECT_EQ(GameOptions::GetLevelNeedValue(level), need) << level;
}

// The value is a percentage and the current factor is that value over 100, so level 10 gives 153
// and 1.53. The float comparison allows for rounding, as 1.53 has no exact binary form.
TEST_F(GameOptionsTest, BonusValueAndFactor) {
    Start();
    const std::pair<int, int> cases[] = {{0, 100}, {1, 103}, {2, 107}, {10, 153}, {50, 486}, {99, 994}};
    for (const auto& [level, value] : cases) EXPECT_EQ(GameOptions::UBonusValue(level), value) << level;
    EXPECT_FLOAT_EQ(GameOptions::UBonusCurrent(), 1.0f);
    GameOptions::SetUBonusLevel(10);
    EXPECT_FLOAT_EQ(GameOptions::UBonusCurrent(), 1.53f);
}

// Price and value of every upgrade with the built-in table, up to the top level bought (99) and
// the highest level stored (100).
TEST_F(GameOptionsTest, UpgradeFormulas) {
    Start();
    struct Case {
        int level, powerPrice, powerValue, fishPrice, fishInTank, bonusPrice, bonusValue;
    };
    // Rows at both ends catch different mistakes. A small drift in a formula can vanish in
    // rounding at level 1, where a power upgrade costs 7, but shows near the top, where the step
    // from 98 to 99 adds 7582.
    const Case cases[] = {
        {0, 0, 120, 0, 1000, 0, 100},
        {1, 7, 121, 6, 1003, 5, 103},
        {2, 33, 123, 31, 1012, 25, 107},
        {10, 1471, 143, 1482, 1249, 1028, 153},
        {50, 64587, 281, 70531, 6309, 41633, 486},
        {98, 314012, 484, 354646, 20066, 195716, 983},
        {99, 321594, 489, 363393, 20437, 200340, 994},
        {100, 329280, 493, 372265, 20812, 205025, 1006},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(GameOptions::UPowerPrice(c.level), c.powerPrice);
        EXPECT_EQ(GameOptions::UPowerValue(c.level), c.powerValue);
        EXPECT_EQ(GameOptions::UFishPrice(c.level), c.fishPrice);
        EXPECT_EQ(GameOptions::UFishInTank(c.level), c.fishInTank);
        EXPECT_EQ(GameOptions::UBonusPrice(c.level), c.bonusPrice);
        EXPECT_EQ(GameOptions::UBonusValue(c.level), c.bonusValue);
    }
}

// The current values are looked up from the level held now: bonus level 99 has value 994, so the
// factor is 9.94. Setting power to 50 takes effect at once, without another start.
TEST_F(GameOptionsTest, CurrentUpgradeValuesFollowTheStoredLevels) {
    store.SetInt("uPower", 1);
    store.SetInt("uBonus", 99);
    Start();
    EXPECT_EQ(GameOptions::UPowerCurrent(), 121);
    EXPECT_FLOAT_EQ(GameOptions::UBonusCurrent(), 9.94f);
    GameOptions::SetUPowerLevel(50);
    EXPECT_EQ(GameOptions::UPowerCurrent(), 281);
}

// The time is the monotonic clock minus LevelStart, rounded to whole seconds. 12.5 and 13.5 are
// exact in binary, so 2.5 and 3.5 are true halves and go to the even 2 and 4.
TEST_F(GameOptionsTest, LevelPlaySecondsRoundsHalvesToEven) {
    GameOptions::LevelStart = 10.0f;
    const std::pair<double, int> cases[] = {{12.4, 2}, {12.5, 2}, {12.6, 3}, {13.5, 4}, {10.0, 0}};
    for (const auto& [now, seconds] : cases) {
        clock.monotonic = now;
        EXPECT_EQ(GameOptions::LevelPlaySeconds(), seconds) << now;
    }
}

TEST_F(GameOptionsTest, LevelDistanceIsWholeKilometresOfTheGlobesDistance) {
    EXPECT_EQ(GameOptions::LevelDistance(), 0);
    double travelled = 12'345.6;
    // The lambda refers to the local `travelled`, so each read of LevelDistance asks it again and
    // sees the new number; it must not be called after this test ends. Metres are cut to
    // kilometres, not rounded: 999.9 gives 0.
    GameOptions::SetLevelDistanceSource([&] { return travelled; });
    EXPECT_EQ(GameOptions::LevelDistance(), 12);
    travelled = 999.9;
    EXPECT_EQ(GameOptions::LevelDistance(), 0);
}

TEST_F(GameOptionsTest, AreaIsTheMapAreaValue) {
    Start();
    EXPECT_EQ(GameOptions::Area(), 500.0f);
    EXPECT_TRUE(GameOptions::UseLevel());
    EXPECT_TRUE(GameOptions::NeedShowInterstitialAd());
}

// These calls go straight to the store, so no Start() is needed and a value put there directly is
// seen at once. Only numbers above 0 count as true, hence -2 reads as false.
TEST_F(GameOptionsTest, BoolsAreStoredAsOneOrZero) {
    GameOptions::SetBool("FoundAtlantis", true);
    EXPECT_EQ(store.GetInt("FoundAtlantis"), 1);
    EXPECT_TRUE(GameOptions::GetBool("FoundAtlantis"));
    GameOptions::SetBool("FoundAtlantis", false);
    EXPECT_EQ(store.GetInt("FoundAtlantis"), 0);
    EXPECT_FALSE(GameOptions::GetBool("FoundAtlantis"));
    store.SetInt("FoundAtlantis", -2);
    EXPECT_FALSE(GameOptions::GetBool("FoundAtlantis"));
}

// The reset leads back to the state before a start, not to first-start defaults, so the skin is
// empty rather than "shark". The distance source is dropped too; otherwise its 5000 m would still
// read as 5.
TEST_F(GameOptionsTest, ResetAllPutsBackTheStoredAndThePerLevelValues) {
    Start();
    GameOptions::SetCoins(500);
    GameOptions::SetSound(false);
    GameOptions::LevelScore = 7;
    GameOptions::LevelCoinsScale = 2.0f;
    GameOptions::SetLevelDistanceSource([] { return 5000.0; });
    Services::ResetAll();
    EXPECT_EQ(GameOptions::Coins(), 0);
    EXPECT_TRUE(GameOptions::Sound());
    EXPECT_EQ(GameOptions::FishSkin(), "");
    EXPECT_EQ(GameOptions::LevelScore, 0);
    EXPECT_EQ(GameOptions::LevelCoinsScale, 1.0f);
    EXPECT_EQ(GameOptions::LevelDistance(), 0);
}

// ---- The time of the previous start ----

TEST_F(GameOptionsTest, TheSecondStartMeasuresTheTimeBetween) {
    Start();
    const std::string first = store.GetString("OpenSysTime");
    EXPECT_EQ(first, "-8584911028854775808");  // 2024-03-15 12:00 UTC, worked out by hand
    clock.Advance(duration<double>(hours{3} + minutes{40}).count());
    GameOptions::ResetForTests();
    Start();
    EXPECT_EQ(GameOptions::OpenSysTimeDifference(), duration_cast<OpenSysTime::Ticks>(hours{3} + minutes{40}));
    EXPECT_NE(store.GetString("OpenSysTime"), first);
}

// The offset must cancel out. Applied to only one of the two times, the 8 hours would turn the
// expected 1 hour into 9 or -7.
TEST_F(GameOptionsTest, TheMeasuredTimeIsTheSameInAnyTimeZone) {
    clock.localOffsetSeconds = 8 * 3600;
    Start();
    clock.Advance(3600.0);
    GameOptions::ResetForTests();
    Start();
    EXPECT_EQ(GameOptions::OpenSysTimeDifference(), duration_cast<OpenSysTime::Ticks>(hours{1}));
}

// The difference is passed on with its sign and not raised to zero, so code that uses it has to
// expect negative times.
TEST_F(GameOptionsTest, AClockSetBackGivesANegativeTime) {
    Start();
    clock.utc -= hours{2};
    GameOptions::ResetForTests();
    Start();
    EXPECT_EQ(GameOptions::OpenSysTimeDifference(), -duration_cast<OpenSysTime::Ticks>(hours{2}));
}

// A bad text gives a zero difference and one warning, then the start stores the current time over
// it. The clock stands still through the loop, so the replacement is the same text each time.
TEST_F(GameOptionsTest, AStoredTimeThatDoesNotParseCountsAsAbsentAndIsReplaced) {
    const char* bad[] = {"", "yesterday", "12345", "-1", "-8584911028854775808 "};
    for (const char* text : bad) {
        GameOptions::ResetForTests();
        lines.clear();
        store.SetString("OpenSysTime", text);
        Start();
        EXPECT_EQ(GameOptions::OpenSysTimeDifference(), OpenSysTime::Ticks{0}) << text;
        EXPECT_EQ(LinesStartingWith("[settings] stored OpenSysTime"), 1u) << text;
        EXPECT_EQ(store.GetString("OpenSysTime"), "-8584911028854775808") << text;
        // The start went on: values after the time in the load order are read.
        EXPECT_TRUE(Logged("<color=#FFA100>[settings]</color> NewUnlock: 0")) << text;
    }
    GameOptions::ResetForTests();
    store.SetInt("OpenSysTime", 5);  // another type entirely
    Start();
    EXPECT_EQ(GameOptions::OpenSysTimeDifference(), OpenSysTime::Ticks{0});
}

// Two starts on the real store: what the player sees when coming back.
TEST_F(GameOptionsTest, StateSurvivesARestartOnTheRealStore) {
    const auto file = dataDir / "prefs.sqlite";
    {
        // The first SQLite store lives only inside this block and is gone before the second one
        // opens the file, so the values checked below have to come from disk.
        SqlitePreferences sqlite(file);
        PlayerPrefs::Install(&sqlite);
        Start();
        GameOptions::SetCoins(4321);
        GameOptions::SetMission(12);
        GameOptions::SetFishSkin("orca");
        GameOptions::SetLatitude(12.5f);
        GameOptions::SaveGeo();
        PlayerPrefs::Install(&store);
    }
    clock.Advance(90.0);
    GameOptions::ResetForTests();
    // Start() sets up the configuration before the player state, so both are reset to imitate a
    // new process.
    GameConfig::ResetForTests();
    SqlitePreferences sqlite(file);
    PlayerPrefs::Install(&sqlite);
    Start();
    EXPECT_EQ(GameOptions::Coins(), 4321);
    EXPECT_EQ(GameOptions::Mission(), 12);
    EXPECT_EQ(GameOptions::FishSkin(), "orca");
    EXPECT_EQ(GameOptions::Latitude(), 10.0f);
    // The test never sets longitude; SaveGeo stored the first-start 10 together with the latitude.
    // Had only latitude been stored, this would read 0.
    EXPECT_EQ(GameOptions::Longitude(), 10.0f);
    EXPECT_EQ(GameOptions::OpenSysTimeDifference(), duration_cast<OpenSysTime::Ticks>(seconds{90}));
    PlayerPrefs::Install(&store);
}

}  // namespace
}  // namespace shoal
