// The shipped catalogues are game data: every goal must parse and read only what the game writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "missions/GameMissions.h"
#include "missions/condition/ParseException.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "support/GameTestSupport.h"
#include "support/PrefsFixture.h"

namespace shoal {
namespace {

// Looks the name up by linear search in the three lists of names and accepts a hit in any one of
// them. Matching is exact, so a different case or a stray blank counts as unknown.
bool GameWrites(std::string_view name) {
    const auto in = [name](const auto& names) { return std::find(names.begin(), names.end(), name) != names.end(); };
    return in(GameMissions::LevelCounters) || in(GameMissions::CreatureCounters) || in(GameMissions::GameVariables);
}

MissionsJson Shipped() {
    const auto text = Resources::LoadText("missions");
    EXPECT_TRUE(text) << "data/missions.json";
    // EXPECT_TRUE records a failure but does not leave the function, and ASSERT_TRUE cannot be
    // used in one that returns a value. Each optional is therefore tested again before it is
    // dereferenced, with an empty text or empty catalogue as the fallback.
    auto data = GameMissions::GetMission(text ? text->text : "");
    EXPECT_TRUE(data);
    return data ? *data : MissionsJson{};
}

TEST(ShippedMissionsTest, EveryGoalParsesAndReadsOnlyWhatTheGameWrites) {
    const MissionsJson data = Shipped();
    EXPECT_GT(data.Version(), 0);
    ASSERT_GE(data.missions.size(), 40u);
    Parser parser;
    std::set<std::string> ids;
    for (const MissionJson& m : data.missions) {
        // insert() reports false in second when the id is already in the set.
        EXPECT_TRUE(ids.insert(m.id).second) << "duplicate id " << m.id;
        EXPECT_FALSE(m.title.empty() || m.icon.empty()) << m.id;
        // A fresh context per goal: whatever it mentions is registered there.
        auto variables = std::make_shared<ExpressionContext>(false);
        // The parser adds the names it meets to this context, so the loop below sees what the goal
        // reads without evaluating it.
        EXPECT_NO_THROW(parser.Parse(m.expr, variables)) << m.id << ": " << m.expr;
        for (const auto& [name, variable] : variables->variables) {
            EXPECT_TRUE(GameWrites(name)) << m.id << " reads " << name;
        }
        EXPECT_TRUE(GameWrites(m.ename)) << m.id << " shows " << m.ename;
        EXPECT_GT(m.evalue, 0) << m.id;
        // Type 0 passes without a lookup; any other type must be a key of the conversion table.
        EXPECT_TRUE(m.type == 0 || GameMissions::DicFishConvert().count(m.type)) << m.id << " marks " << m.type;
    }
}

TEST(ShippedMissionsTest, EveryTenthLevelIsABossFight) {
    const MissionsJson data = Shipped();
    // Indices start at 0, so the tenth, twentieth and thirtieth levels are entries 9, 19 and 29.
    for (size_t i = 9; i < data.missions.size(); i += 10) {
        EXPECT_NE(data.missions[i].expr.find("sharks > 0"), std::string::npos) << i;
        // rfind with position 0 can match at the very start only, which makes this a prefix test.
        EXPECT_EQ(data.missions[i].title.rfind("抓住首领", 0), 0u) << i;
    }
}

class ShippedGoalsTest : public test::PrefsFixture {
protected:
    // The base fixture is set up first and torn down last, so both resets run while it is in
    // place.
    void SetUp() override {
        PrefsFixture::SetUp();
        test::ResetGame();
    }
    void TearDown() override {
        test::ResetGame();
        PrefsFixture::TearDown();
    }
};

TEST_F(ShippedGoalsTest, NoShippedGoalIsMetAtTheStartOfItsLevel) {
    GameConfig::Init();
    GameMissions::Init();
    const size_t count = GameMissions::Data().missions.size();
    ASSERT_GE(count, 40u);
    for (size_t i = 0; i < count; ++i) {
        GameOptions::SetMission(static_cast<int>(i));
        GameMissions::StartLevel();
        // The start time is renewed for every goal, so time spent on earlier goals in this loop
        // does not count from an old start.
        GameOptions::LevelStart = static_cast<float>(Time::RealtimeSinceStartup());
        EXPECT_FALSE(GameMissions::Check()) << GameMissions::Mission().id;
    }
}

TEST(ShippedAchievementsTest, SevenKindsOfTenRisingRanksWithBossAndGoldWhereTheTipReadsThem) {
    const auto text = Resources::LoadText("achievement");
    ASSERT_TRUE(text);
    const auto data = GameMissions::GetAchievement(text->text);
    ASSERT_TRUE(data);
    // The fixed indices 1 and 2 below need this size check to stop the test first.
    ASSERT_EQ(data->body.size(), 7u);
    EXPECT_EQ(data->body[1].type, "boss");
    EXPECT_EQ(data->body[2].type, "gold");
    std::set<std::string> kinds;
    for (const AchievementJson& kind : data->body) {
        kinds.insert(kind.type);
        EXPECT_NE(kind.content.find("{0}"), std::string::npos) << kind.type;
        ASSERT_EQ(kind.item.size(), 10u) << kind.type;
        for (size_t r = 0; r < kind.item.size(); ++r) {
            EXPECT_GT(kind.item[r].reward, 0) << kind.type << " rank " << r;
            // Rank 0 has no predecessor, and r is unsigned, so r - 1 would wrap round there.
            if (r > 0) {
                EXPECT_GT(kind.item[r].target, kind.item[r - 1].target) << kind.type << " rank " << r;
            }
        }
    }
    // There are seven entries and seven expected names, so a repeated kind would leave the set too
    // small and fail here.
    EXPECT_EQ(kinds, (std::set<std::string>{"distance", "boss", "gold", "level", "energy", "fish", "reward"}));
    // Upgrade kinds are hidden once the upgrade level reaches the rank count: every rank must come first.
    for (const AchievementJson& kind : data->body) {
        if (kind.type == "energy" || kind.type == "fish" || kind.type == "reward") {
            // Targets were shown to rise above, so the last one is the largest and stands for all
            // ten.
            EXPECT_LE(kind.item.back().target, 10) << kind.type;
        }
    }
}

TEST(MissionCatalogueTest, VersionIsADecimalIntegerOrZero) {
    struct Case {
        std::string_view text;
        int version;
    };
    // The whole text must be the number: a leading blank or a fraction gives 0, not the part that
    // could be read. 99999999999 does not fit an int and also gives 0.
    for (const Case c : {Case{"3", 3}, Case{"-2", -2}, Case{"x", 0}, Case{"", 0}, Case{" 3", 0}, Case{"3.5", 0},
                         Case{"99999999999", 0}}) {
        MissionsJson data;
        data.version = c.text;
        EXPECT_EQ(data.Version(), c.version) << c.text;
    }
}

TEST(MissionCatalogueTest, BrokenEntriesKeepTheirPlaceWithDefaults) {
    test::CapturedLog log;
    const auto data = GameMissions::GetMission(
        R"({"version": 3, "missions": [7, {"id": "b", "type": "ten", "evalue": 5, "end": 1}]})");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->version, "");
    // The bare 7 is no mission object, yet it stays as a default entry. Dropping it would move "b"
    // from index 1 to 0, and missions are selected by index.
    ASSERT_EQ(data->missions.size(), 2u);
    EXPECT_EQ(data->missions[0].id, "");
    EXPECT_EQ(data->missions[1].id, "b");
    EXPECT_EQ(data->missions[1].type, 0);
    EXPECT_EQ(data->missions[1].evalue, 5);
    EXPECT_FALSE(data->missions[1].end);
    EXPECT_EQ(log.LinesStartingWith("[mission] missions"), 4u);  // version, entry 0, type, end
    // A catalogue has to be an object at the top level; an array or unreadable text gives no
    // result at all, unlike a single bad field.
    EXPECT_FALSE(GameMissions::GetMission("[1, 2]"));
    EXPECT_FALSE(GameMissions::GetAchievement("not json"));
}

}  // namespace
}  // namespace shoal
