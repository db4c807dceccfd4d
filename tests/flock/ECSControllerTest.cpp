/*
 * Checks the controller that turns time into a cell size and an offset, and the settings it reads.
 * Settings arrive as JSON text, as the shipped file or from a path, and unusable input is expected
 * to leave defaults and a log line. Tests capture the log to count those lines; since a missing
 * key is reported once, they call ResetWarnings first where the count matters.
 */
#include "flock/ECSController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/SafeFile.h"
#include "support/HostileFiles.h"

namespace shoal {
namespace {

TEST(ECSController, ConstantCellAndOffsetWithoutOscillation) {
    ECSFlockSettings s;
    // Equal limits leave the swing no room, so the size is 12 at any time and the y offset is half
    // of it, 6.
    s.CellSizeMin = s.CellSizeMax = 12;
    ECSController c(&s);
    for (const double t : {0.0, 1.3, 77.0}) {
        c.Update(t);
        EXPECT_FLOAT_EQ(c.CellSizeVaried(), 12.0f);
        EXPECT_EQ(c.PositionNeighbourCubeOffset(), float3(0, 6, 0));  // sin 0 = 0, cos 0 = 1
    }
    EXPECT_EQ(ECSController::Instance(), &c);
    EXPECT_FLOAT_EQ(ECSController::FromMinusOneOneToZeroOne(-1), 0.0f);
}

TEST(ECSController, CellSizeSwingsBetweenMinAndMax) {
    ECSFlockSettings s;  // 8..24 at speed 3
    ECSController c(&s);
    c.Update(0);
    // A sine of 0 maps to 0.5, the middle of the range: 8 + 0.5 x 16 = 16.
    EXPECT_FLOAT_EQ(c.CellSizeVaried(), 16.0f);
    // Speed 3 times pi/6 gives pi/2, the top of the swing.
    c.Update(3.14159265 / 6.0);  // sin(pi/2) = 1
    EXPECT_NEAR(c.CellSizeVaried(), 24.0f, 1e-4f);
}

TEST(ECSFlockSettings, MissingKeysDefaultAndAreLoggedOnce) {
    ECSFlockSettings::ResetWarnings();  // an earlier repeat of this test said them already
    std::vector<std::string> lines;
    Log::SetEcho(false);
    Log::SetCapture([&](std::string_view line, bool) { lines.emplace_back(line); });
    const auto s = ECSFlockSettings::FromJson(R"({"MoveSpeed": 12, "yLength": "tall"})");
    // This text lacks yLength as well, but the first call has already reported it, so the count
    // below stays at 1.
    ECSFlockSettings::FromJson(R"({"MoveSpeed": 12})");
    EXPECT_FLOAT_EQ(s.MoveSpeed, 12);
    EXPECT_FLOAT_EQ(s.yLength, 5);
    EXPECT_FLOAT_EQ(s.avoidTerrainWeight, 10);
    int yLengthLines = 0;
    for (const auto& l : lines) yLengthLines += l.find("yLength") != std::string::npos;
    EXPECT_EQ(yLengthLines, 1);
    const auto broken = ECSFlockSettings::FromJson("{not json");
    EXPECT_FLOAT_EQ(broken.MoveSpeed, 90);
    // The capture writes to a local vector and must be gone before that vector is.
    Log::SetCapture({});
}

TEST(ECSFlockSettings, ShippedFileHasEveryField) {
    std::vector<std::string> lines;
    Log::SetCapture([&](std::string_view line, bool) { lines.emplace_back(line); });
    const auto s = ECSFlockSettings::Shipped();
    Log::SetCapture({});
    EXPECT_TRUE(lines.empty());
    EXPECT_GT(s.CellSizeMin, 0);
    EXPECT_GT(s.obstacleKillRadius, 1);
}

class FlockSettingsFileTest : public test::HostileFileTest, public ::testing::WithParamInterface<test::HostileCase> {};

// Whatever stands where the settings should be, the flock gets its defaults and one line.
TEST_P(FlockSettingsFileTest, UnreadableFileGivesTheDefaultsWithOneLine) {
    ECSFlockSettings::ResetWarnings();
    const auto file = dir / "ECSFlockSettings.json";
    // The case puts its own kind of obstruction at the path before the settings are loaded.
    GetParam().make(file);
    const ECSFlockSettings s = ECSFlockSettings::Load(file);
    EXPECT_FLOAT_EQ(s.MoveSpeed, ECSFlockSettings{}.MoveSpeed);
    EXPECT_FLOAT_EQ(s.CellSizeMin, ECSFlockSettings{}.CellSizeMin);
    ExpectOneLineNaming(file, "[flock] settings");
}

std::vector<test::HostileCase> FlockFiles() {
    auto cases = test::UnreadableFiles(SafeFile::MaxBytes(FileKind::Settings));
    // This case creates nothing, so the path does not exist when Load opens it.
    cases.push_back({"Missing", [](const auto&) {}});
    return cases;
}

// The case name becomes part of the test name, so names must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Hostile, FlockSettingsFileTest, ::testing::ValuesIn(FlockFiles()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ECSFlockSettings, EmptyOrWrongTypedContentKeepsDefaults) {
    ECSFlockSettings::ResetWarnings();
    std::vector<std::string> lines;
    Log::SetEcho(false);
    Log::SetCapture([&](std::string_view line, bool) { lines.emplace_back(line); });
    EXPECT_FLOAT_EQ(ECSFlockSettings::FromJson("").MoveSpeed, 90);
    // A string, an array and a number beyond float range: each field falls back by itself.
    const auto s = ECSFlockSettings::FromJson(R"({"MoveSpeed": "fast", "CellSizeMin": [1], "CellSizeMax": 1e300})");
    Log::SetCapture({});
    EXPECT_FLOAT_EQ(s.MoveSpeed, 90);
    EXPECT_FLOAT_EQ(s.CellSizeMin, 8);
    EXPECT_FLOAT_EQ(s.CellSizeMax, 24);  // not finite as a float
    // The empty text was parsed first, so its message leads the list.
    EXPECT_EQ(lines[0], "[flock] settings: not a JSON object, using defaults");
}

}  // namespace
}  // namespace shoal
