#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Resources.h"
#include "platform/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "progression/CResources.h"
#include "progression/GameConfig.h"
#include "progression/GameOptions.h"
#include "support/PrefsFixture.h"

namespace shoal::test {

// A fresh start for the player state and the configuration: an empty store, a clock that only
// moves when told, catalogues in a folder of the test's own, and every log line captured.
class ProgressionFixture : public PrefsFixture, protected CapturedLog {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        dataDir = std::filesystem::temp_directory_path() / fmt::format("shoal-progression-{}-{}", getpid(), counter++);
        std::filesystem::create_directories(dataDir);
        WriteData("missions", R"({"version": "1", "missions": []})");
        WriteData("achievement", R"({"body": []})");
        previousDataDir = Resources::DataDirectory();
        Resources::SetDataDirectory(dataDir);
        CResources::Clear();

        clock.utc = std::chrono::sys_days{std::chrono::year{2024} / 3 / 15} + std::chrono::hours{12};
        Time::SetClock(&clock);
        PrefsFixture::SetUp();
        GameConfig::ResetForTests();
        GameOptions::ResetForTests();
        lines.clear();  // the test's own lines only
    }

    void TearDown() override {
        PrefsFixture::TearDown();
        Time::SetClock(nullptr);
        GameConfig::ResetForTests();
        GameOptions::ResetForTests();
        CResources::Clear();
        Resources::SetDataDirectory(previousDataDir);
        std::filesystem::remove_all(dataDir);
    }

    void WriteData(const std::string& name, const std::string& text) const {
        std::ofstream(dataDir / (name + ".json"), std::ios::binary) << text;
    }

    // The game-wide start order of these two services.
    void Start() {
        GameConfig::Init();
        GameOptions::Init();
    }

    std::filesystem::path dataDir;
    std::filesystem::path previousDataDir;
    ManualClock clock;
    InMemoryPreferences& store = prefs;
};

}  // namespace shoal::test
