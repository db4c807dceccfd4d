/*
 * Gives each test case its own data folder, preference store, manual clock and log capture, and
 * takes them out of the process-wide services afterwards. SetUp hands out pointers to the
 * fixture's own members, so TearDown has to uninstall them before those members are destroyed.
 * SetUp leaves both services reset but not started: a test first writes the catalogues or
 * preferences it wants, then calls Start.
 */
#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "platform/prefs/InMemoryPreferences.h"
#include "platform/prefs/PlayerPrefs.h"
#include "progression/CResources.h"
#include "progression/GameConfig.h"
#include "progression/GameOptions.h"

namespace shoal::testing {

// A fresh start for the player state and the configuration: an empty store, a clock that only
// moves when told, catalogues in a folder of the test's own, and every log line captured.
class ProgressionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The counter separates cases within one process and the pid separates processes running
        // side by side, so their folders do not collide.
        static std::atomic<int> counter{0};
        dataDir = std::filesystem::temp_directory_path() / fmt::format("shoal-progression-{}-{}", getpid(), counter++);
        std::filesystem::create_directories(dataDir);
        // Valid but empty catalogues, so that Start has something to read; a test replaces them
        // with WriteData before calling it.
        WriteData("missions", R"({"version": "1", "missions": []})");
        WriteData("achievement", R"({"body": []})");
        previousDataDir = Resources::DataDirectory();
        Resources::SetDataDirectory(dataDir);
        CResources::Clear();

        // Noon leaves twelve hours on either side before the UTC day changes.
        clock.utc = std::chrono::sys_days{std::chrono::year{2024} / 3 / 15} + std::chrono::hours{12};
        Time::SetClock(&clock);
        PlayerPrefs::Install(&store);
        GameConfig::ResetForTests();
        GameOptions::ResetForTests();
        Log::SetCapture([this](std::string_view line, bool) { lines.emplace_back(line); });
    }

    void TearDown() override {
        // The capture holds this fixture's address, so it goes before `lines` does.
        Log::SetCapture({});
        PlayerPrefs::Install(nullptr);
        Time::SetClock(nullptr);
        GameConfig::ResetForTests();
        GameOptions::ResetForTests();
        CResources::Clear();
        Resources::SetDataDirectory(previousDataDir);
        std::filesystem::remove_all(dataDir);
    }

    void WriteData(const std::string& name, const std::string& text) const {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the next call reads it.
        std::ofstream(dataDir / (name + ".json"), std::ios::binary) << text;
    }

    // The game-wide start order of these two services.
    void Start() {
        GameConfig::Init();
        GameOptions::Init();
    }

    // Matches the whole line, without its warning flag, which the capture drops.
    bool Logged(std::string_view line) const {
        for (const auto& l : lines) {
            if (l == line) return true;
        }
        return false;
    }

    size_t LinesStartingWith(std::string_view prefix) const {
        size_t n = 0;
        for (const auto& l : lines) n += l.starts_with(prefix) ? 1 : 0;
        return n;
    }

    std::filesystem::path dataDir;
    std::filesystem::path previousDataDir;
    ManualClock clock;
    InMemoryPreferences store;
    std::vector<std::string> lines;
};

}  // namespace shoal::testing
