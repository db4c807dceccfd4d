/*
 * Checks a source of remote values that reads a JSON file on a worker thread and hands the result
 * over when the game thread calls Poll. The fixture gives each test its own directory under the
 * system's temporary path and captures log lines, so both the values and the logging can be
 * compared. The parameterised cases write a file, poll until the fetch is done and compare. The
 * other tests pin when values become visible, what a log line names and that destruction does not
 * wait for a slow read.
 */
#include "platform/remote/FileRemoteValues.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/Log.h"

namespace shoal {
namespace {

namespace fs = std::filesystem;

class FileRemoteValuesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test binaries running side by side apart, and the counter does the
        // same for tests within one process.
        static std::atomic<int> counter{0};
        dir = fs::temp_directory_path() / fmt::format("shoal-remote-{}-{}", getpid(), counter++);
        fs::create_directories(dir);
        file = dir / "remote.json";
        Log::SetCapture([this](std::string_view line, bool) { lines.emplace_back(line); });
    }
    void TearDown() override {
        // The capture writes into this fixture's lines, so it has to go before the fixture does.
        Log::SetCapture({});
        fs::remove_all(dir);
    }

    // The temporary stream closes at the end of the statement, so the text is in the file before a
    // test constructs its FileRemoteValues.
    void Write(const std::string& text) const { std::ofstream(file, std::ios::binary) << text; }

    // Polls as the game thread would, frame after frame, until the worker is done.
    static void PollUntilFetched(FileRemoteValues& values) {
        // The limit turns a worker that never finishes into a failed assertion instead of a hung
        // test.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!values.Fetched() && std::chrono::steady_clock::now() < deadline) {
            values.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(values.Fetched());
    }

    fs::path dir;
    fs::path file;
    std::vector<std::string> lines;
};

struct FileCase {
    const char* name;
    std::optional<std::string> text;  // nothing: no file at all
    // An empty string here means the key must look absent, which is also what Value gives for an
    // unknown key.
    std::map<std::string, std::string> expected;
    size_t logLines;
};

class FileRemoteValuesCaseTest : public FileRemoteValuesTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(FileRemoteValuesCaseTest, FetchesTheValuesItCanAndLogsTheRestOnce) {
    const FileCase& c = GetParam();
    if (c.text) Write(*c.text);
    FileRemoteValues values(file);
    PollUntilFetched(values);
    for (const auto& [key, text] : c.expected) EXPECT_EQ(values.Value(key), text) << key;
    EXPECT_EQ(values.Value("not_there"), "");
    // The count is exact: WrongTypedMembers has three unusable keys but must log one line, while
    // its try_skin still arrives as 5. A missing file logs nothing.
    EXPECT_EQ(lines.size(), c.logLines);
    for (const auto& line : lines) EXPECT_TRUE(line.starts_with("[remote] ")) << line;
}

INSTANTIATE_TEST_SUITE_P(
    Files, FileRemoteValuesCaseTest,
    ::testing::Values(
        FileCase{"Missing", std::nullopt, {{"gld", ""}}, 0},
        FileCase{
            "Flat",
            R"({"gld": "true", "gold_level": 3, "health": 0.25, "new_unlock": false, "try_skin": "25"})",
            {{"gld", "true"}, {"gold_level", "3"}, {"health", "0.25"}, {"new_unlock", "false"}, {"try_skin", "25"}},
            0},
        FileCase{"EmptyObject", "{}", {{"gld", ""}}, 0}, FileCase{"NotJson", "gld=true", {{"gld", ""}}, 1},
        FileCase{"EmptyFile", "", {{"gld", ""}}, 1}, FileCase{"CutOff", R"({"gld": "tr)", {{"gld", ""}}, 1},
        FileCase{"Array", R"(["gld", "true"])", {{"gld", ""}}, 1}, FileCase{"Scalar", "12", {{"gld", ""}}, 1},
        FileCase{"WrongTypedMembers",
                 R"({"gld": [true], "gold_level": {"v": 3}, "end_text": null, "try_skin": "5"})",
                 {{"gld", ""}, {"gold_level", ""}, {"end_text", ""}, {"try_skin", "5"}},
                 1}),
    [](const ::testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

TEST_F(FileRemoteValuesTest, ValuesArriveOnlyThroughPollOnTheGameThread) {
    Write(R"({"gld": "1"})");
    FileRemoteValues values(file);
    // However long the worker has had, nothing changes under the game thread's feet.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(values.Fetched());
    EXPECT_EQ(values.Value("gld"), "");
    PollUntilFetched(values);
    EXPECT_EQ(values.Value("gld"), "1");
}

TEST_F(FileRemoteValuesTest, ALogLineNamesTheSkippedKeys) {
    Write(R"({"gld": [1], "bonus_after": {}})");
    FileRemoteValues values(file);
    PollUntilFetched(values);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("gld"), std::string::npos);
    EXPECT_NE(lines[0].find("bonus_after"), std::string::npos);
}

// The game may end while the worker still reads: it never waits past kExitWait, and the worker
// finishing afterwards touches only state it shares (the sanitizers watch this).
TEST_F(FileRemoteValuesTest, EndingBeforeTheReadIsDoneNeitherWaitsLongNorLeavesTheWorkerDangling) {
    Write(R"({"gld": "1"})");
    const auto start = std::chrono::steady_clock::now();
    // The object dies at the end of its own iteration, so this runs twenty destructors, each
    // likely to meet a read still under way. The limit below is therefore twenty times kExitWait.
    for (int i = 0; i < 20; ++i) FileRemoteValues values(file);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 20 * FileRemoteValues::kExitWait);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // stragglers finish
    EXPECT_TRUE(lines.empty());                                  // results nobody polled are not logged from the worker
}

}  // namespace
}  // namespace shoal
