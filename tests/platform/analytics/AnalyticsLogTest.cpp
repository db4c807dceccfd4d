/*
 * Exercises the analytics log from the format of one line to the files on disk. Reports pass
 * through a bounded queue to a writer thread, which hands them to a line writer: a real file in
 * some tests, a gated one in others. Parking the thread inside the gated writer makes the queue's
 * contents exact, so drops can be checked by number. That needs a fixed order: close the gate, log
 * one report, wait until the writer is inside, then log the rest.
 */
#include "platform/analytics/AnalyticsLog.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Log.h"

namespace shoal {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A writer whose Write can be held: shows what the game thread sees while the disk is stuck.
struct Gate {
    std::mutex mutex;
    // Serves both directions: the writer announces that it has entered or left, and the test
    // announces that the gate is open.
    std::condition_variable changed;
    bool open = true;
    // Write calls that have entered and not yet left, including one held at the gate.
    int inside = 0;
    std::vector<std::string> lines;

    // Needs no notification, since closing makes no waiter's condition true; it only holds back
    // the next Write.
    void Close() {
        std::lock_guard lock(mutex);
        open = false;
    }
    void Open() {
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        // Notified after the lock is released, so a woken writer can take the mutex at once.
        changed.notify_all();
    }
    // Returns false after ten seconds, so a writer that never arrives fails the test and does not
    // hang it.
    bool WaitInside(int count) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 10s, [&] { return inside >= count; });
    }
    bool WaitOutside() {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 10s, [&] { return inside == 0; });
    }
};

class GatedWriter final : public AnalyticsLineWriter {
public:
    // The gate is shared, not borrowed, because a writer abandoned at the exit deadline can still
    // be inside Write after the log is gone.
    explicit GatedWriter(std::shared_ptr<Gate> gate) : _gate(std::move(gate)) {}
    bool Write(std::string_view line) override {
        std::unique_lock lock(_gate->mutex);
        ++_gate->inside;
        // Announced before blocking, so WaitInside can return while the gate is shut.
        _gate->changed.notify_all();
        // Waiting releases the mutex, which is what lets the test call Open. An open gate lets the
        // call straight through.
        _gate->changed.wait(lock, [&] { return _gate->open; });
        // Recorded only once past the gate, so `lines` holds no report that is still being held.
        _gate->lines.emplace_back(line);
        --_gate->inside;
        _gate->changed.notify_all();
        return true;
    }

private:
    std::shared_ptr<Gate> _gate;
};

class AnalyticsLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        // The process id keeps parallel test processes apart, the counter keeps tests within one
        // process apart.
        dir = fs::temp_directory_path() / fmt::format("shoal-analytics-{}-{}", getpid(), counter++);
        fs::create_directories(dir);
        file = dir / "analytics.jsonl";
        // Log lines can come from the writer thread as well as the test, so the vector needs a
        // lock.
        Log::SetCapture([this](std::string_view line, bool) {
            std::lock_guard lock(logMutex);
            logLines.emplace_back(line);
        });
    }
    void TearDown() override {
        Log::SetCapture({});
        fs::remove_all(dir);
    }
    // Returns a copy made under the lock, so the caller can compare it while other threads go on
    // logging.
    std::vector<std::string> LogLines() {
        std::lock_guard lock(logMutex);
        return logLines;
    }

    fs::path dir;
    fs::path file;
    std::mutex logMutex;
    std::vector<std::string> logLines;
};

TEST_F(AnalyticsLogTest, LineCarriesUtcTimeSessionEventAndTypedParameters) {
    // 2026-12-23 21:41:59.123 UTC
    const auto time = std::chrono::system_clock::time_point(std::chrono::milliseconds(1798062119123));
    struct Case {
        std::vector<AnalyticsParam> params;
        const char* json;
    };
    // The cases pin how a value keeps its type: -4 has no fraction, while a float of 3 is written
    // as 3.0. NaN, which JSON cannot express, becomes null.
    const std::vector<Case> cases = {
        {{}, "{}"},
        {{{"level", -4}}, R"({"level":-4})"},
        {{{"value", 3.0f}, {"half", 0.5f}, {"big", 1.5e20f}}, R"({"value":3.0,"half":0.5,"big":1.5e+20})"},
        {{{"value", std::numeric_limits<float>::quiet_NaN()}}, R"({"value":null})"},
        {{{"location", "say \"hi\"\n"}}, R"({"location":"say \"hi\"\n"})"},
        {{{"trigger", "金币"}, {"n", 1}}, R"({"trigger":"金币","n":1})"},
    };
    for (const Case& c : cases) {
        // The doubled braces are literal ones for fmt; the single free pair takes the parameters.
        EXPECT_EQ(FormatAnalyticsLine(time, "abc", "rvClicked", c.params.data(), c.params.size()),
                  fmt::format(R"({{"time":"2026-12-23T21:41:59.123Z","session":"abc","event":"rvClicked","params":{}}})"
                              "\n",
                              c.json));
    }
}

TEST_F(AnalyticsLogTest, ReportsReachTheFileAndAreFlushedAtExit) {
    {
        AnalyticsLogSettings settings;
        settings.sessionId = "s1";
        settings.batchWindow = std::chrono::hours(1);  // only the exit makes it write
        AnalyticsLog log(std::make_unique<AnalyticsFile>(file), settings);
        for (int i = 0; i < 100; ++i) log.LogEvent("e", {{"n", i}});
        log.MissionStarted(3, {{"online", 1}});
    }
    // The log is destroyed by now and has written everything out: 100 events from the loop and one
    // mission start.
    const AnalyticsLines read = ReadAnalyticsLines(file);
    ASSERT_EQ(read.records.size(), 101u);
    EXPECT_EQ(read.skipped, 0);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(read.records[i]["params"]["n"], i);
    EXPECT_EQ(read.records[100]["event"], "missionStarted");
    // The mission number travels as an ordinary parameter beside those the caller gave.
    EXPECT_EQ(read.records[100]["params"]["mission"], 3);
    EXPECT_EQ(read.records[100]["session"], "s1");
}

TEST_F(AnalyticsLogTest, FileRotatesAtTheLimitKeepingOneOlderFile) {
    constexpr size_t kLimit = 300;
    const fs::path old = dir / "analytics.jsonl.1";
    {
        AnalyticsFile out(file, kLimit);
        // A line takes 37 bytes, or 38 with a two-digit number, so 300 bytes hold seven or eight.
        // Forty lines therefore rotate the file several times.
        for (int i = 0; i < 40; ++i) ASSERT_TRUE(out.Write(fmt::format("{{\"n\":{},\"pad\":\"{:20}\"}}\n", i, "")));
    }
    ASSERT_TRUE(fs::exists(old));
    EXPECT_LE(fs::file_size(file), kLimit);
    EXPECT_LE(fs::file_size(old), kLimit);
    // Every line is whole in one file or the other, the newest in the current file, the oldest gone.
    const AnalyticsLines current = ReadAnalyticsLines(file);
    const AnalyticsLines older = ReadAnalyticsLines(old);
    EXPECT_EQ(current.skipped + older.skipped, 0);
    ASSERT_FALSE(current.records.empty());
    ASSERT_FALSE(older.records.empty());
    EXPECT_EQ(current.records.back()["n"], 39);
    // A step of exactly one between the files shows that rotation neither lost nor repeated a
    // line.
    EXPECT_EQ(older.records.back()["n"].get<int>() + 1, current.records.front()["n"].get<int>());
    EXPECT_GT(older.records.front()["n"].get<int>(), 0);
}

TEST_F(AnalyticsLogTest, ReaderSkipsATornLastLineAndTheNextRunStartsAFreshLine) {
    // The third record is cut off without a newline, as after a crash in mid-write. The temporary
    // stream closes at the end of this statement, so the file is complete before it is read.
    std::ofstream(file) << "{\"event\":\"a\"}\n{\"event\":\"b\"}\n{\"event\":\"c\",\"par";
    const AnalyticsLines read = ReadAnalyticsLines(file);
    ASSERT_EQ(read.records.size(), 2u);
    EXPECT_EQ(read.records[1]["event"], "b");
    EXPECT_TRUE(read.tornLastLine);
    EXPECT_EQ(read.skipped, 1);

    {
        AnalyticsFile out(file);
        // The new writer has to end the torn line before adding its own; otherwise "d" would join
        // the fragment and be unreadable with it. The fragment still counts as skipped, but is no
        // longer the last line.
        ASSERT_TRUE(out.Write("{\"event\":\"d\"}\n"));
    }
    const AnalyticsLines after = ReadAnalyticsLines(file);
    ASSERT_EQ(after.records.size(), 3u);
    EXPECT_EQ(after.records[2]["event"], "d");
    EXPECT_FALSE(after.tornLastLine);
    EXPECT_EQ(after.skipped, 1);

    // A missing file reads as empty and is not reported as a problem.
    EXPECT_TRUE(ReadAnalyticsLines(dir / "none.jsonl").records.empty());
    EXPECT_TRUE(ReadAnalyticsLines(dir / "none.jsonl").problem.empty());
}

TEST_F(AnalyticsLogTest, FullQueueDropsTheOldestAndLogsTheCountAtMostOncePerSecond) {
    auto gate = std::make_shared<Gate>();
    AnalyticsLogSettings settings;
    settings.queueCapacity = 4;
    // Without a batching delay the writer picks up report 0 on its own, before the others are
    // logged.
    settings.batchWindow = 0ms;
    AnalyticsLog log(std::make_unique<GatedWriter>(gate), settings);
    gate->Close();
    log.LogEvent("e", {{"n", 0}});
    ASSERT_TRUE(gate->WaitInside(1));  // the writer holds report 0; the queue is empty
    // Six reports meet four places, so 1 and 2 are dropped and 3 to 6 stay.
    for (int i = 1; i <= 6; ++i) log.LogEvent("e", {{"n", i}});
    EXPECT_EQ(log.Dropped(), 2u);
    gate->Open();
    ASSERT_TRUE(log.Flush(10s));
    // A second overflow within the second is counted but not logged yet.
    gate->Close();
    log.LogEvent("e", {{"n", 7}});
    ASSERT_TRUE(gate->WaitInside(1));
    // Five reports meet four places, so only 8 is dropped and the total becomes 3.
    for (int i = 8; i <= 12; ++i) log.LogEvent("e", {{"n", i}});
    gate->Open();
    ASSERT_TRUE(log.Flush(10s));
    EXPECT_EQ(log.Dropped(), 3u);
    const std::vector<std::string> dropLines = {"[events] analytics queue full: 2 reports dropped"};
    EXPECT_EQ(LogLines(), dropLines);
    // Shutdown brings out the count that was held back. Its line says 1, the drops since the last
    // message, and not the total of 3.
    ASSERT_TRUE(log.Shutdown(10s));

    std::vector<int> numbers;
    // Read without the lock, because the successful shutdown means the writer has finished.
    for (const std::string& line : gate->lines) numbers.push_back(nlohmann::json::parse(line)["params"]["n"]);
    EXPECT_EQ(numbers, (std::vector<int>{0, 3, 4, 5, 6, 7, 9, 10, 11, 12}));
    const std::vector<std::string> bothLines = {"[events] analytics queue full: 2 reports dropped",
                                                "[events] analytics queue full: 1 reports dropped"};
    EXPECT_EQ(LogLines(), bothLines);
}

TEST_F(AnalyticsLogTest, ByteBoundDropsTheOldestWholeReports) {
    auto gate = std::make_shared<Gate>();
    AnalyticsLogSettings settings;
    settings.queueBytes = 200;  // three of these reports, not four
    settings.batchWindow = 0ms;
    AnalyticsLog log(std::make_unique<GatedWriter>(gate), settings);
    gate->Close();
    log.LogEvent("e", {{"n", 0}});
    ASSERT_TRUE(gate->WaitInside(1));
    const std::string pad(20, 'x');
    // With room for three, only 6, 7 and 8 survive and five are dropped. Report 0 is already with
    // the writer, so it cannot be dropped.
    for (int i = 1; i <= 8; ++i) log.LogEvent("e", {{"n", i}, {"pad", pad}});
    gate->Open();
    ASSERT_TRUE(log.Shutdown(10s));
    std::vector<int> numbers;
    for (const std::string& line : gate->lines) numbers.push_back(nlohmann::json::parse(line)["params"]["n"]);
    EXPECT_EQ(numbers, (std::vector<int>{0, 6, 7, 8}));
    EXPECT_EQ(log.Dropped(), 5u);
}

TEST_F(AnalyticsLogTest, ExitGivesUpOnAStuckWriterAtTheDeadline) {
    auto gate = std::make_shared<Gate>();
    {
        AnalyticsLogSettings settings;
        settings.exitDeadline = 200ms;
        AnalyticsLog log(std::make_unique<GatedWriter>(gate), settings);
        gate->Close();
        log.LogEvent("e", {{"n", 0}});
        // Neither report can finish while the gate is shut, so both count among the 2 that may be
        // lost.
        log.LogEvent("e", {{"n", 1}});
        ASSERT_TRUE(gate->WaitInside(1));
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(log.Shutdown(settings.exitDeadline));
        // Far above the deadline: only a writer that was waited for without end fails this.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
        // Reports after the exit began are refused, not queued behind the stuck writer.
        log.LogEvent("e", {{"n", 2}});
    }
    // A single line is expected: destroying the log after the failed shutdown adds no second
    // complaint, and the refused report is not counted.
    const std::vector<std::string> expected = {"[events] analytics writer stuck at exit: 2 reports may be lost"};
    EXPECT_EQ(LogLines(), expected);
    // The disk comes back: the writer left behind finishes on its own.
    gate->Open();
    // Waits for the abandoned writer to leave, so it does not run on into the next test.
    EXPECT_TRUE(gate->WaitOutside());
}

TEST_F(AnalyticsLogTest, NotARegularFileIsRefusedAndReportsGoToTheLog) {
    struct Case {
        const char* what;
        // Puts the obstacle at the path before the analytics file is opened there.
        std::function<void(const fs::path&)> make;
    };
    const std::vector<Case> cases = {
        {"directory", [](const fs::path& p) { fs::create_directory(p); }},
        {"symbolic link", [this](const fs::path& p) { fs::create_symlink(dir / "elsewhere", p); }},
        {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path target = dir / fmt::format("bad{}.jsonl", index++);
        c.make(target);
        {
            std::lock_guard lock(logMutex);
            // Cleared for each case, so the line positions checked below start from zero.
            logLines.clear();
        }
        AnalyticsLogSettings settings;
        settings.sessionId = "s";
        auto out = std::make_unique<AnalyticsFile>(target);
        EXPECT_FALSE(out->Usable());
        AnalyticsLog log(std::move(out), settings);
        log.LogEvent("rvWatched", {{"location", "revive"}});
        ASSERT_TRUE(log.Flush(10s));
        const std::vector<std::string> lines = LogLines();
        // One line says that the file cannot be written, the other carries the report itself, so
        // the data is not lost.
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_NE(lines[0].find(fmt::format("[events] cannot write analytics to {}", target.string())),
                  std::string::npos)
            << lines[0];
        EXPECT_NE(lines[1].find(R"("event":"rvWatched","params":{"location":"revive"})"), std::string::npos)
            << lines[1];
        EXPECT_EQ(lines[1].rfind("[events] {", 0), 0u) << lines[1];
    }
    // Writing through the symbolic link would have created its target.
    EXPECT_FALSE(fs::exists(dir / "elsewhere"));
}

TEST_F(AnalyticsLogTest, SessionIdFollowsTheSeed) {
    EXPECT_EQ(MakeAnalyticsSessionId(7), MakeAnalyticsSessionId(7));
    EXPECT_NE(MakeAnalyticsSessionId(7), MakeAnalyticsSessionId(8));
    EXPECT_EQ(MakeAnalyticsSessionId(7).size(), 16u);
    // Without a seed, two calls give different ids, so sessions can be told apart.
    EXPECT_NE(MakeAnalyticsSessionId(std::nullopt), MakeAnalyticsSessionId(std::nullopt));
}

}  // namespace
}  // namespace shoal
