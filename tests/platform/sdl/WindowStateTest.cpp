/*
 * Checks how WindowState loads, saves and clamps the window's size. Unusable files, made by a
 * table of cases, must give the caller's whole fallback and exactly one log line, while readable
 * numbers that are too large are clamped to the display. The fixture's base supplies the directory
 * and the collected log lines.
 */
#include "platform/sdl/WindowState.h"

#include <gtest/gtest.h>

#include "platform/SafeFile.h"
#include "support/HostileFiles.h"

namespace shoal {
namespace {

namespace fs = std::filesystem;

struct WindowCase {
    test::HostileCase hostile;
    bool saveReplacesIt;  // whether the next Save can put a good file in its place
};

class WindowStateFileTest : public test::HostileFileTest, public ::testing::WithParamInterface<WindowCase> {};

// What a hostile tester leaves as window.json: the fallback size, one line, and no blocking.
TEST_P(WindowStateFileTest, UnusableFileGivesTheFallbackWithOneLine) {
    const fs::path file = dir / WindowState::kFileName;
    GetParam().hostile.make(file);
    // The fallback asks for fullscreen, so a result that ignored it and took false would show.
    const WindowState state = WindowState::Load(dir, WindowState{{800, 600}, true});
    EXPECT_EQ(state.size, int2(800, 600));
    EXPECT_TRUE(state.fullscreen);
    ExpectOneLineNaming(file, "[window] ");
    const WindowState next{{640, 480}, false};
    // Save has to replace a broken file, but it can't put a file where a directory stands.
    EXPECT_EQ(next.Save(dir), GetParam().saveReplacesIt);
}

std::vector<WindowCase> WindowCases() {
    std::vector<WindowCase> cases;
    for (auto& hostile : test::UnreadableFiles(SafeFile::MaxBytes(FileKind::Settings))) {
        // The name is read before the move below empties the case. The loop variable is a
        // non-const reference so that the move is possible.
        const bool directory = std::string_view(hostile.name) == "Directory";
        cases.push_back({std::move(hostile), !directory});
    }
    const auto content = [](const char* text) { return [text](const fs::path& f) { test::WriteFile(f, text); }; };
    cases.push_back({{"Empty", content("")}, true});
    cases.push_back({{"CutOff", content(R"({"width": 12)")}, true});
    cases.push_back({{"WrongTypes", content(R"({"width": "1280", "height": 720.5})")}, true});
    // Too large for a 32-bit integer, so it counts as unusable; 100000 in the test below fits and
    // is clamped.
    cases.push_back({{"Overflowing", content(R"({"width": 99999999999, "height": 720})")}, true});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Hostile, WindowStateFileTest, ::testing::ValuesIn(WindowCases()),
                         [](const auto& info) { return std::string(info.param.hostile.name); });

class WindowStateTest : public test::HostileFileTest {};

TEST_F(WindowStateTest, ASizeLargerThanTheLargestDisplayIsClampedOnLoadAndNeverSaved) {
    test::WriteFile(dir / WindowState::kFileName, R"({"width": 100000, "height": 100000, "fullscreen": false})");
    const WindowState state = WindowState::Load(dir, WindowState{}, {1920, 1050});
    EXPECT_EQ(state.size, int2(1920, 1050));
    EXPECT_EQ(lines.size(), 1u);
    const WindowState oversized{{5000, 4000}, false};
    oversized.Save(dir, {1920, 1050});
    // Loaded without a display limit, so the smaller size must come from Save itself.
    EXPECT_EQ(WindowState::Load(dir, WindowState{}).size, int2(1920, 1050));
    EXPECT_EQ(WindowState::Clamp({100, 100}, {1920, 1050}), int2(WindowState::kMinSide, WindowState::kMinSide));
    // The minimum wins over the display limit, even when that limit is zero.
    EXPECT_EQ(WindowState::Clamp({1280, 720}, {0, 0}), int2(WindowState::kMinSide, WindowState::kMinSide));
}

}  // namespace
}  // namespace shoal
