/*
 * Checks that land text is decoded into polygons and that a damaged file yields no polygons and
 * one log line naming it. The parser is first given a small text in memory; the HostileLandTest
 * cases then write broken files into the fixture's directory and load them, and the last one
 * starts a globe on a cut file. The fixture's `lines` is shared by all loads in a test, so the
 * loops clear it before each one.
 */
#include "world/LandFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/Resources.h"
#include "platform/SafeFile.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "support/GameTestSupport.h"
#include "support/HostileFiles.h"
#include "world/GlobeControl.h"

namespace shoal {
namespace {

std::string RealLand() {
    std::ifstream in(Resources::DataDirectory() / "land.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Ring numbers are steps taken in pairs and summed before scaling: 0,0 then 20,0 then 0,40 add up
// to (0,0), (20,0), (20,40), which times (0.5,0.25) plus (-10,20) gives (-10,20), (0,20), (0,30).
// The empty second ring must come out as a polygon without points, not vanish.
constexpr const char* kTiny =
    R"({"format":"shoal-land-1","scale":[0.5,0.25],"translate":[-10,20],"rings":[[0,0,20,0,0,40],[]]})";

TEST(LandFileTest, RingsAreDecodedFromSteps) {
    const LandFile::Result result = LandFile::Parse(kTiny);
    ASSERT_EQ(result.problem, "");
    ASSERT_EQ(result.polygons.size(), 2u);
    const std::vector<float2> expected = {{-10, 20}, {0, 20}, {0, 30}};
    EXPECT_EQ(result.polygons[0].Points, expected);
    EXPECT_TRUE(result.polygons[1].Points.empty());
}

class HostileLandTest : public test::HostileFileTest {
protected:
    void SetUp() override {
        test::ResetGame();
        HostileFileTest::SetUp();
    }
    void TearDown() override {
        HostileFileTest::TearDown();
        test::ResetGame();
    }
};

TEST_F(HostileLandTest, ABrokenFileIsRefusedWithOneLineAndNoLand) {
    const std::string real = RealLand();
    // A missing file reads as an empty string, and half of that would be refused as well, so
    // without this check the Truncated case could pass on nothing.
    ASSERT_GT(real.size(), 1000u);
    const std::string tiny = kTiny;
    // `from` must occur in kTiny letter for letter: otherwise find gives npos and replace throws.
    const auto replace = [&](std::string from, std::string to) {
        std::string text = tiny;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // OffTheGlobe lands at 400 * 0.5 - 10 = 190, beyond any latitude; HugeStep is the smallest
    // 64-bit integer.
    const std::pair<const char*, std::string> cases[] = {
        {"Truncated", real.substr(0, real.size() / 2)},
        {"NotAnObject", "[1, 2, 3]"},
        {"OtherFormat", replace("shoal-land-1", "shoal-land-9")},
        {"ScaleIsText", replace("[0.5,0.25]", "\"big\"")},
        {"ScaleOfThree", replace("[0.5,0.25]", "[0.5,0.25,1]")},
        {"RingsAreText", replace("[[0,0,20,0,0,40],[]]", "\"many\"")},
        {"RingIsANumber", replace("[0,0,20,0,0,40]", "7")},
        {"OddRing", replace("[0,0,20,0,0,40]", "[0,0,20]")},
        {"StepIsText", replace("[0,0,20,0,0,40]", "[0,0,\"x\",0]")},
        {"StepIsFraction", replace("[0,0,20,0,0,40]", "[0,0,0.5,0]")},
        {"OffTheGlobe", replace("[0,0,20,0,0,40]", "[0,0,400,0]")},
        {"HugeStep", replace("[0,0,20,0,0,40]", "[0,0,-9223372036854775808,0]")},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        lines.clear();
        const std::filesystem::path file = dir / (std::string(name) + ".json");
        test::WriteFile(file, text);
        EXPECT_TRUE(LandFile::Load(file).empty());
        ExpectOneLineNaming(file, "[globe] land:");
    }
}

TEST_F(HostileLandTest, UnreadableFilesAreRefusedWithOneLine) {
    for (const test::HostileCase& c : test::UnreadableFiles(SafeFile::MaxBytes(FileKind::Geodata))) {
        SCOPED_TRACE(c.name);
        lines.clear();
        const std::filesystem::path file = dir / c.name;
        c.make(file);
        EXPECT_TRUE(LandFile::Load(file).empty());
        ExpectOneLineNaming(file, "[globe] land:");
    }
}

TEST_F(HostileLandTest, WithABrokenLandFileTheGameIsAllSea) {
    const std::filesystem::path previous = Resources::DataDirectory();
    // The globe has to start while the data directory points at the cut file; the old directory is
    // put back before the checks, since RealLand and other tests read from it.
    Resources::SetDataDirectory(dir);
    test::WriteFile(dir / "land.json", RealLand().substr(0, 5000));
    GlobeControl& globe = GameObject::Create("Globe").AddComponent<GlobeControl>();
    World::Current().RunStarts();
    Resources::SetDataDirectory(previous);

    ExpectOneLineNaming(dir / "land.json", "[globe] land:");
    EXPECT_TRUE(globe.Polygons.empty());
    EXPECT_FALSE(GlobeControl::InsideLand(23.0f, 13.0f));  // the Sahara
    MapDrift drift;
    GlobeControl::UpdatePlayerPosition({0, 0, 0}, drift);
    EXPECT_FALSE(drift._mapCorrect);
}

}  // namespace
}  // namespace shoal
