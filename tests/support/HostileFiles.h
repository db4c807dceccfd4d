#pragma once

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Log.h"

namespace shoal::test {

// What a hostile tester puts where the game expects a file.
struct HostileCase {
    const char* name;
    std::function<void(const std::filesystem::path& file)> make;
};

inline void WriteFile(const std::filesystem::path& file, std::string_view text) {
    std::ofstream(file, std::ios::binary) << text;
}

// The kinds every reader must refuse without blocking, crashing or reading without end. `huge`
// is a sparse file just over the reader's cap (no disk is used).
inline std::vector<HostileCase> UnreadableFiles(size_t huge) {
    return {
        {"Directory", [](const auto& f) { std::filesystem::create_directories(f); }},
        {"Fifo", [](const auto& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }},
        {"SymlinkToDevZero", [](const auto& f) { std::filesystem::create_symlink("/dev/zero", f); }},
        {"Huge",
         [huge](const auto& f) {
             WriteFile(f, "");
             std::filesystem::resize_file(f, huge + 1);
         }},
    };
}

// A scratch directory and the log lines said while the test runs.
class HostileFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        dir = std::filesystem::temp_directory_path() / fmt::format("shoal-hostile-{}-{}", getpid(), counter++);
        std::filesystem::create_directories(dir);
        Log::SetEcho(false);
        Log::SetCapture([this](std::string_view line, bool) { lines.emplace_back(line); });
    }
    void TearDown() override {
        Log::SetCapture({});
        Log::SetEcho(true);
        std::filesystem::remove_all(dir);
    }
    // Exactly one line was said, and it names the file.
    void ExpectOneLineNaming(const std::filesystem::path& file, std::string_view tag) const {
        ASSERT_EQ(lines.size(), 1u) << fmt::format("{}", fmt::join(lines, "\n"));
        EXPECT_NE(lines[0].find(file.string()), std::string::npos) << lines[0];
        EXPECT_TRUE(lines[0].starts_with(tag)) << lines[0];
    }

    std::filesystem::path dir;
    std::vector<std::string> lines;
};

}  // namespace shoal::test
