/*
 * Checks that a run can be written down and read back: a JSON header line, text lines for the
 * frames, stored preferences, and a clock driven by frame numbers. Values go out through the
 * writer and must come back equal, while damaged text must be refused with a reason. Files live in
 * a temporary directory of their own for each test, which is emptied before and removed after.
 */
#include "autoplay/Recording.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "autoplay/RunClock.h"

namespace shoal {
namespace {

class RecordingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the path, so tests of one program do not share files.
        dir = std::filesystem::temp_directory_path() /
              ("shoal-recording-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left before the directory is made anew.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Binary mode keeps each line end a single byte on every platform. The stream is a temporary,
    // so the file is closed before the next statement opens it.
    void WriteText(const std::string& text) { std::ofstream(dir / "r.rec", std::ios::binary) << text; }

    std::filesystem::path dir;
};

// A header filled with values that are easy to damage on the way through text.
RecordingHeader SampleHeader() {
    RecordingHeader h;
    // The largest 64-bit unsigned number, 2^64 - 1, which would not survive a trip through a
    // double or a signed integer.
    h.seed = 18446744073709551615u;
    h.ads = {AdsMode::Fill, 0.25};
    h.autoplay = true;
    h.levels = 30;
    h.frames = -1;
    h.fish = 12;
    h.lang = "en";
    // Too large for 32 bits, so a narrowed field would show at once.
    h.startUtcMillis = 1798071373931;
    h.localOffsetSeconds = -18000;
    // One preference of each type, with only the field for that type filled. The text mixes
    // non-ASCII characters and quotes, which JSON must escape and restore.
    h.prefs = {{"Coins", StoredPref::Type::Int, 1234, 0, ""},
               {"Latitude", StoredPref::Type::Real, 0, 12.5f, ""},
               {"FishSkin", StoredPref::Type::Text, 0, 0, "鲨鱼 \"x\""}};
    h.remote = R"({"ABGoldLevel": 1})";
    return h;
}

TEST_F(RecordingTest, HeaderKeepsEverythingARunStartsFrom) {
    const RecordingHeader h = SampleHeader();
    RecordingHeader back;
    std::string error;
    ASSERT_TRUE(ReadHeaderLine(WriteHeaderLine(h), back, error)) << error;
    EXPECT_EQ(back.seed, h.seed);
    EXPECT_EQ(back.ads.mode, AdsMode::Fill);
    // 0.25, like 12.5 below, is exact in binary, so plain equality is a fair check.
    EXPECT_EQ(back.ads.fill, 0.25);
    EXPECT_EQ(back.levels, 30);
    EXPECT_EQ(back.frames, -1);
    EXPECT_EQ(back.fish, 12);
    EXPECT_EQ(back.lang, "en");
    EXPECT_EQ(back.startUtcMillis, h.startUtcMillis);
    EXPECT_EQ(back.localOffsetSeconds, -18000);
    ASSERT_EQ(back.prefs.size(), 3u);
    EXPECT_EQ(back.prefs[0].integer, 1234);
    EXPECT_EQ(back.prefs[1].real, 12.5);
    EXPECT_EQ(back.prefs[2].text, "鲨鱼 \"x\"");
    EXPECT_EQ(back.remote, h.remote);
}

TEST_F(RecordingTest, BrokenHeadersAreRefusedWithAReason) {
    const char* cases[] = {
        "",
        "not json",
        R"({"format":"something else","version":1})",
        R"({"format":"shoal-recording","version":2})",
        R"({"format":"shoal-recording","version":1,"seed":-1})",
    };
    for (const char* text : cases) {
        RecordingHeader h;
        std::string error;
        EXPECT_FALSE(ReadHeaderLine(text, h, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    // A good header with one field spoilt at a time.
    for (const char* field : {"ads", "prefs", "start_utc_ms", "levels"}) {
        // The good header is written afresh for each field, so just one is wrong at a time and the
        // message has to name it.
        nlohmann::json j = nlohmann::json::parse(WriteHeaderLine(SampleHeader()));
        j[field] = "spoilt";
        RecordingHeader h;
        std::string error;
        EXPECT_FALSE(ReadHeaderLine(j.dump(), h, error)) << field;
        EXPECT_NE(error.find(field), std::string::npos) << error;
    }
}

TEST_F(RecordingTest, FramesReadBackExactlyAsWritten) {
    std::vector<RecordedFrame> frames(5);
    frames[0].stick = {0.71f, -0.71f};
    frames[1].stick = {0.71f, -0.71f};  // unchanged: written short
    frames[1].previousFrameMicros = 812;
    // A third has no exact decimal form, so the writer must put out enough digits to restore the
    // very same float.
    frames[2].stick = {1.0f / 3.0f, -1};
    // The names contain spaces, slashes and a percent sign, which must not be taken for the line's
    // own separators.
    frames[2].presses = {"Menu/Upgrades/UpgradeEnergy", "End/Claim 3%"};
    frames[3].back = true;
    frames[4].stick = {0, 0};
    RecordingWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Open(dir / "r.rec", SampleHeader(), error)) << error;
    for (const RecordedFrame& f : frames) writer.Write(f);
    // The file is closed, and checked for write errors, before it is opened for reading.
    ASSERT_TRUE(writer.Close(error)) << error;

    RecordingReader reader;
    ASSERT_TRUE(reader.Open(dir / "r.rec", error)) << error;
    EXPECT_EQ(reader.Header().levels, 30);
    for (const RecordedFrame& want : frames) {
        RecordedFrame got;
        ASSERT_TRUE(reader.Next(got, error)) << error;
        EXPECT_EQ(got.stick, want.stick);
        EXPECT_EQ(got.back, want.back);
        EXPECT_EQ(got.presses, want.presses);
        EXPECT_EQ(got.previousFrameMicros, want.previousFrameMicros);
    }
    RecordedFrame end;
    // Next() returns false both at the end and on a bad line; an empty error tells the two apart.
    EXPECT_FALSE(reader.Next(end, error));
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(reader.FramesRead(), 5);
}

TEST_F(RecordingTest, ABrokenFrameLineStopsTheReplayWithItsNumber) {
    const std::string header = WriteHeaderLine(SampleHeader());
    // In turn: a number missing, a word for a number, a stick value beyond 1, an unknown mark at
    // the end, and a doubled space.
    for (const char* line : {"0.5 0.5", "0.5 0.5 x", "2 0 5", "0.5 0.5 5 q", "= 5  b"}) {
        // A good short line comes first, so the bad one is frame 2, counted from one.
        WriteText(header + "\n= 3\n" + line + "\n");
        RecordingReader reader;
        std::string error;
        ASSERT_TRUE(reader.Open(dir / "r.rec", error)) << error;
        RecordedFrame f;
        EXPECT_TRUE(reader.Next(f, error));
        EXPECT_FALSE(reader.Next(f, error)) << line;
        EXPECT_NE(error.find("frame 2"), std::string::npos) << error;
    }
}

TEST_F(RecordingTest, MissingAndNonRegularFilesAreNotRecordings) {
    RecordingReader reader;
    std::string error;
    EXPECT_FALSE(reader.Open(dir / "none.rec", error));
    EXPECT_FALSE(error.empty());
    // A fresh reader and a cleared error, so the message checked below can only come from this
    // attempt. Some platforms let a directory be opened as a stream, hence the case of its own.
    RecordingReader fromDirectory;
    error.clear();
    EXPECT_FALSE(fromDirectory.Open(dir, error));
    EXPECT_NE(error.find("directory"), std::string::npos) << error;
}

TEST_F(RecordingTest, StoredValuesCopyFromOneStoreToAnother) {
    const std::vector<StoredPref> prefs = SampleHeader().prefs;
    WriteStoredPrefs(dir / "a.sqlite", prefs);
    const std::vector<StoredPref> back = ReadStoredPrefs(dir / "a.sqlite");
    ASSERT_EQ(back.size(), 3u);  // sorted by key
    EXPECT_EQ(back[0].key, "Coins");
    EXPECT_EQ(back[0].integer, 1234);
    EXPECT_EQ(back[1].key, "FishSkin");
    EXPECT_EQ(back[1].text, "鲨鱼 \"x\"");
    EXPECT_EQ(back[2].key, "Latitude");
    EXPECT_EQ(back[2].real, 12.5);
    // A store that does not exist reads as empty.
    EXPECT_TRUE(ReadStoredPrefs(dir / "none.sqlite").empty());
}

TEST(RunClockTest, MovesWithFramesOnlyFromItsStart) {
    RunClock clock(1'000'000, 3600);
    const auto start = clock.UtcNow();
    // Only the difference from this reading is checked, so the monotonic clock may begin anywhere.
    const double monotonic = clock.MonotonicSeconds();
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::milliseconds>(start.time_since_epoch()).count(), 1'000'000);
    // 120 frames at 60 a second are two seconds, and both clocks must move by that much.
    clock.SetFrame(120);
    EXPECT_NEAR(clock.MonotonicSeconds() - monotonic, 2.0, 1e-6);
    EXPECT_NEAR(std::chrono::duration<double>(clock.UtcNow() - start).count(), 2.0, 1e-6);
    EXPECT_EQ(clock.LocalOffsetSeconds(), 3600);
}

}  // namespace
}  // namespace shoal
