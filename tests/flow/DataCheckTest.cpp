/*
 * Feeds the data checks with the game's own data and with small broken catalogues written inline.
 * Each check appends plain text lines to the DataCheck it is given, and the tests compare those
 * lines. The list grows from call to call, so a test that runs a second check must clear it or
 * expect the earlier lines too.
 */
#include "flow/DataCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/scene/World.h"
#include "support/GameTestSupport.h"

namespace shoal {
namespace {

class DataCheckTest : public ::testing::Test {
protected:
    void SetUp() override { test::ResetGame(); }
    void TearDown() override {
        World::Reset();
        test::ResetGame();
    }

    // Matches a whole line, not a part of it, so a changed word in a message fails the test.
    bool Found(std::string_view line) const {
        return std::find(check.problems.begin(), check.problems.end(), line) != check.problems.end();
    }
    std::string All() const {
        std::string text;
        for (const std::string& line : check.problems) text += line + "\n";
        return text;
    }

    DataCheck check;
};

TEST_F(DataCheckTest, TheShippedDataPassesEveryCheck) {
    std::ostringstream out;
    // The report goes into the failure message, so a broken data file names its problems in the
    // test log.
    EXPECT_EQ(RunDataChecks(check, out), 0u) << out.str();
    EXPECT_NE(out.str().find("no problems"), std::string::npos);
}

TEST_F(DataCheckTest, ABrokenMissionCatalogueIsReportedEntryByEntry) {
    // Entry 0 is at fault only in its goal, entry 1 gathers faults that are each reported on a
    // line of their own, and entry 2 has an empty title and a string where a boolean belongs.
    const char* text = R"({"version": "x", "missions": [
        {"id": "a", "title": "t", "icon": "fish", "expr": "鱼数量 >= 300", "ename": "fish", "evalue": 5},
        {"id": "a", "title": "t", "icon": "nosuch", "expr": "fishes >= 3", "ename": "fishes", "evalue": 0, "type": 7},
        {"id": "c", "title": "", "icon": "fish", "expr": "fish >= 1", "end": "yes"}
    ]})";
    CheckMissionCatalogue(text, "m.json", check);
    const char* expected[] = {
        "m.json: version \"x\" is no decimal integer above 0",
        "m.json: missions[1] \"a\": the id is used twice",
        "m.json: missions[1] \"a\": goal \"fishes >= 3\" reads \"fishes\", which the game never writes",
        "m.json: missions[1] \"a\": icon \"nosuch\" is not in the mission icon set (data/mission_style.json)",
        "m.json: missions[1] \"a\": progress variable \"fishes\" is never written by the game",
        "m.json: missions[1] \"a\": progress target evalue 0 is not above 0",
        "m.json: missions[1] \"a\": type 7 is no fish name id (10 to 14) nor 0",
        "m.json: missions[2] \"c\": no title",
    };
    // Looks only for the presence of each line; further problems in the list do not fail the test.
    for (const char* line : expected) EXPECT_TRUE(Found(line)) << line << "\nin:\n" << All();
    // Compares the start of the line only, leaving the parser's own explanation after it open.
    EXPECT_TRUE(std::any_of(check.problems.begin(), check.problems.end(), [](const std::string& l) {
        return l.rfind("m.json: missions[0] \"a\": goal \"鱼数量 >= 300\" does not parse", 0) == 0;
    })) << All();
    EXPECT_TRUE(Found("m.json: missions[2]: end is not true or false, using false")) << All();

    check.problems.clear();
    // Valid JSON, but an array where an object is needed.
    CheckMissionCatalogue("[1, 2]", "m.json", check);
    EXPECT_TRUE(Found("m.json: not a JSON object with \"version\" and \"missions\"")) << All();
}

TEST_F(DataCheckTest, AnAchievementCatalogueNeedsItsOrderAndTenRisingRanks) {
    // Ranks count from 0, so rank 1 is the second item: its target 5 equals the one before, which
    // is not a rise, and its reward is 0. Gold stands first instead of third.
    const char* text = R"({"body": [
        {"type": "gold", "title": "g", "content": "{0}", "item": [{"target": 5, "reward": 1}, {"target": 5, "reward": 0}]},
        {"type": "boss", "title": "b", "content": "none", "item": []},
        {"type": "speed", "title": "s", "content": "{0}", "item": []}
    ]})";
    CheckAchievementCatalogue(text, "a.json", check);
    const char* expected[] = {
        "a.json: the third kind must be \"gold\"",
        "a.json: body[0] \"gold\": 2 ranks where the ladder needs 10",
        "a.json: body[0] \"gold\": rank 1 pays 0 coins",
        "a.json: body[0] \"gold\": rank 1 target 5 does not rise above 5",
        "a.json: body[1] \"boss\": content has no {0} for the target",
        "a.json: body[2] \"speed\": type is none of distance, boss, gold, level, energy, fish, reward",
        "a.json: no \"distance\" kind",
    };
    for (const char* line : expected) EXPECT_TRUE(Found(line)) << line << "\nin:\n" << All();
}

TEST_F(DataCheckTest, AConfiguredCatalogueIsCheckedWhenThereIsOne) {
    CheckConfiguredMissions(check);  // no remote file: nothing to check
    EXPECT_TRUE(check.problems.empty());

    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "shoal_datacheck_test";
    std::filesystem::create_directories(dir);
    check.remoteFile = dir / "remote.json";
    // The value of "missions" is itself JSON text inside a string, hence the escaped quotes. The
    // unnamed stream closes at the end of this statement, so the content is on disk before the
    // check reads it.
    std::ofstream(check.remoteFile)
        << R"({"missions": "{\"version\": \"5\", \"missions\": [{\"id\": \"r\", \"title\": \"t\", \"icon\": \"fish\", \"expr\": \"fish >=\"}]}"})";
    CheckConfiguredMissions(check);
    // Comes before the ASSERT, which leaves the test on failure and would otherwise skip the
    // clean-up.
    std::filesystem::remove_all(dir);
    ASSERT_EQ(check.problems.size(), 1u) << All();
    EXPECT_NE(check.problems[0].find("missions[0] \"r\": goal \"fish >=\" does not parse"), std::string::npos) << All();
}

}  // namespace
}  // namespace shoal
