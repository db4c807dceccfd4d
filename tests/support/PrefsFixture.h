#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/Log.h"
#include "platform/prefs/InMemoryPreferences.h"
#include "platform/prefs/PlayerPrefs.h"

namespace shoal::test {

// A test on an empty in-memory preference store, installed as the player's store for the test. A
// fixture that resets the game's state first calls PrefsFixture::SetUp after its reset.
class PrefsFixture : public ::testing::Test {
protected:
    void SetUp() override { PlayerPrefs::Install(&prefs); }
    void TearDown() override { PlayerPrefs::Install(nullptr); }

    InMemoryPreferences prefs;
};

// Every log line written while it lives.
class CapturedLog {
public:
    CapturedLog() {
        Log::SetCapture([this](std::string_view line, bool) { lines.emplace_back(line); });
    }
    ~CapturedLog() { Log::SetCapture({}); }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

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

    std::vector<std::string> lines;
};

}  // namespace shoal::test
