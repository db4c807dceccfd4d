/*
 * Tests the SQLite store against real files: values outlast a reopening, bad files are set aside,
 * and finished writes survive a killed process. Each test gets its own directory and captures the
 * log, so it can look at what lies beside the database and count messages. In the damage tests a
 * DamageCase function spoils the file, opening a store on it moves that file away, and the new
 * store must work and hold the rows that could be saved. Raw sqlite3 calls and byte reads inspect
 * the files without going through the store.
 */
#include "platform/prefs/SqlitePreferences.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Log.h"

namespace shoal {
namespace {

namespace fs = std::filesystem;

class SqlitePreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        dir = fs::temp_directory_path() / fmt::format("shoal-sqlite-prefs-{}-{}", getpid(), counter++);
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "prefs.sqlite";
        Log::SetCapture([this](std::string_view line, bool) { lines.emplace_back(line); });
    }
    void TearDown() override {
        // The capture holds a pointer to this fixture, so it is dropped before the fixture is
        // destroyed.
        Log::SetCapture({});
        fs::remove_all(dir);
    }

    // Skips the -wal and -shm companions, so one database moved aside counts as one file.
    std::vector<fs::path> AsideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("prefs.sqlite.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm")) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    void WriteBytes(const fs::path& path, const std::string& bytes) const {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    std::string ReadBytes(const fs::path& path) const {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // 400 values of 200 characters are 80000 bytes, about 20 pages of 4096 bytes before keys and
    // the index are counted.
    static constexpr int kRows = 400;
    // The value follows from the row number alone, so a recovered row can be checked without
    // keeping a copy: row 27 is 200 times 'b'.
    static std::string RowValue(int i) { return std::string(200, static_cast<char>('a' + i % 26)); }

    // A store with enough rows to span many pages, closed so that everything is in the main file.
    void FillAndClose() const {
        SqlitePreferences store(file);
        for (int i = 0; i < kRows; ++i) store.SetString(fmt::format("key{}", i), RowValue(i));
    }

    fs::path dir;
    fs::path file;
    std::vector<std::string> lines;
};

// Integrity as another program would see it, without our open sequence.
std::string IntegrityCheck(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    // Without the CREATE flag a missing file is an error, not a new empty database that would pass
    // the check.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            // The text belongs to the statement, so it is copied into the string before
            // sqlite3_finalize frees it.
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        } else {
            result = sqlite3_errmsg(db);
        }
        sqlite3_finalize(statement);
    }
    // SQLite usually hands out a handle even when opening fails, so it is closed on both paths;
    // closing null does nothing.
    sqlite3_close(db);
    return result;
}

TEST_F(SqlitePreferencesTest, ValuesSurviveReopeningInWalMode) {
    {
        // The inner scope closes this store, so the values read below come from the file and not
        // from its memory.
        SqlitePreferences store(file);
        store.SetInt("Coins", 1234);
        store.SetFloat("Latitude", -20.0f);
        store.SetString("FishSkin", "orca");
    }
    SqlitePreferences store(file);
    EXPECT_EQ(store.File(), file);
    EXPECT_EQ(store.GetInt("Coins"), 1234);
    EXPECT_EQ(store.GetFloat("Latitude"), -20.0f);
    EXPECT_EQ(store.GetString("FishSkin"), "orca");
    EXPECT_TRUE(store.MovedAside().empty());
    EXPECT_TRUE(lines.empty());

    sqlite3* db = nullptr;
    // WAL mode is recorded in the database file, so a separate plain connection can see it.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "wal");
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

TEST_F(SqlitePreferencesTest, ANaNFloatReadsAsMissing) {
    SqlitePreferences store(file);
    // SQLite has no NaN and stores NULL in its place, so the key has to count as absent.
    store.SetFloat("f", std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(store.HasKey("f"));
    EXPECT_EQ(store.GetFloat("f", 3.0f), 3.0f);
}

// Each case damages the file in its own way; every one must be set aside for a fresh, working store.
class SqlitePreferencesDamageTest;
// The class is declared ahead because damage points to one of its member functions, which the test
// calls on its own fixture object.
struct DamageCase {
    const char* name;
    void (SqlitePreferencesDamageTest::*damage)();
    bool someReadable;  // rows before the damage can still be read
};

// The parameter interface is added to the existing fixture, which has none of its own. The damage
// functions are public so that the list of cases outside the class can take their addresses.
class SqlitePreferencesDamageTest : public SqlitePreferencesTest, public ::testing::WithParamInterface<DamageCase> {
public:
    void Garbage() { WriteBytes(file, "this is not a database, just some text\n" + std::string(5000, '\x7f')); }
    void Truncated() {
        FillAndClose();
        const std::string bytes = ReadBytes(file);
        ASSERT_GT(bytes.size(), 20000u);
        // Half of a whole number of 4096-byte pages plus 1234 never falls on a page boundary, so
        // the file ends in the middle of a page.
        WriteBytes(file, bytes.substr(0, bytes.size() / 2 + 1234));
    }
    void HeaderOnly() {
        FillAndClose();
        // The SQLite file header is exactly 100 bytes long, so this leaves the header and no rows.
        WriteBytes(file, ReadBytes(file).substr(0, 100));
    }
    void DamagedPages() {
        FillAndClose();
        std::string bytes = ReadBytes(file);
        // Overwrite the start of every b-tree page after the first, leave the header intact.
        for (size_t i = 4096; i + 4096 < bytes.size(); i += 4096) bytes.replace(i, 64, std::string(64, '\xff'));
        WriteBytes(file, bytes);
    }
    // Only the key index is hit: every row can still be read from the table itself.
    void DamagedIndex() {
        FillAndClose();
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        sqlite3_stmt* statement = nullptr;
        // SQLite's own schema table tells which page the index starts on, so the test need not
        // assume a layout.
        sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE type = 'index'", -1, &statement, nullptr);
        ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
        const int page = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
        sqlite3_close(db);
        std::string bytes = ReadBytes(file);
        // Page numbers start at 1, so page 3, for example, begins at byte (3 - 1) * 4096 = 8192.
        bytes.replace(static_cast<size_t>(page - 1) * 4096, 4096, std::string(4096, '\x5a'));
        WriteBytes(file, bytes);
    }
    // This is a sound SQLite file whose prefs table has other columns. It must be set aside too,
    // though nothing in it is corrupt.
    void SomeoneElsesTable() {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE prefs (name TEXT, amount INTEGER)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
};

TEST_P(SqlitePreferencesDamageTest, IsMovedAsideWithOneLogLineAndAFreshStoreWorks) {
    (this->*GetParam().damage)();
    // Taken after the damage and before the store opens the file, to prove below that the file set
    // aside is unchanged.
    const std::string before = ReadBytes(file);
    // Building the damaged file opens a store as well, so only lines from the opening under test
    // are counted.
    lines.clear();

    SqlitePreferences store(file);

    // Stops the test here if there is no file, since the next line reads the first entry.
    ASSERT_EQ(AsideFiles().size(), 1u);
    EXPECT_EQ(store.MovedAside(), AsideFiles()[0]);
    // Written as a plain truth check, so a mismatch does not print the whole binary file.
    EXPECT_TRUE(ReadBytes(store.MovedAside()) == before);  // kept as it was, for a look later
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("[prefs]"), std::string::npos);
    EXPECT_EQ(lines[0].find('\n'), std::string::npos);
    EXPECT_NE(lines[0].find(store.MovedAside().filename().string()), std::string::npos);

    EXPECT_EQ(store.File(), file);
    int recovered = 0;
    for (int i = 0; i < kRows; ++i) {
        const std::string key = fmt::format("key{}", i);
        // Rows may be lost to the damage, but a row that is present must have its right value.
        if (!store.HasKey(key)) continue;
        ++recovered;
        EXPECT_EQ(store.GetString(key), RowValue(i)) << key;
    }
    // Only whether anything was recovered is compared: at least one row for DamagedIndex, none at
    // all for the other cases.
    EXPECT_EQ(recovered > 0, GetParam().someReadable) << recovered;
    // The log line has to state the same number of rows as was counted here.
    EXPECT_NE(lines[0].find(fmt::format("the {} values", recovered)), std::string::npos) << lines[0];
    EXPECT_EQ(store.GetInt("Coins", 0), 0);
    store.SetInt("Coins", 5);
    EXPECT_EQ(store.GetInt("Coins"), 5);
    EXPECT_EQ(IntegrityCheck(file), "ok");
}

INSTANTIATE_TEST_SUITE_P(
    Files, SqlitePreferencesDamageTest,
    ::testing::Values(DamageCase{"Garbage", &SqlitePreferencesDamageTest::Garbage, false},
                      DamageCase{"Truncated", &SqlitePreferencesDamageTest::Truncated, false},
                      DamageCase{"HeaderOnly", &SqlitePreferencesDamageTest::HeaderOnly, false},
                      DamageCase{"DamagedPages", &SqlitePreferencesDamageTest::DamagedPages, false},
                      DamageCase{"DamagedIndex", &SqlitePreferencesDamageTest::DamagedIndex, true},
                      DamageCase{"SomeoneElsesTable", &SqlitePreferencesDamageTest::SomeoneElsesTable, false}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST_F(SqlitePreferencesTest, AnEmptyFileIsAnEmptyStoreNotADamagedOne) {
    // SQLite treats a file of zero bytes as a valid empty database, so nothing may be moved aside.
    WriteBytes(file, "");
    SqlitePreferences store(file);
    EXPECT_TRUE(AsideFiles().empty());
    store.SetInt("a", 1);
    EXPECT_EQ(store.GetInt("a"), 1);
}

TEST_F(SqlitePreferencesTest, AStaleLogBesideAGarbageFileDoesNotSpoilTheFreshStore) {
    WriteBytes(file, std::string(4096, 'x'));
    // SQLite looks for a log under exactly this name, so if it stayed behind it would lie beside
    // the fresh database.
    WriteBytes(fs::path(file.string() + "-wal"), std::string(4096, 'y'));
    {
        SqlitePreferences store(file);
        ASSERT_FALSE(store.MovedAside().empty());
        store.SetInt("a", 1);
    }
    SqlitePreferences reopened(file);
    EXPECT_EQ(reopened.GetInt("a"), 1);
    // Still one: the second opening found a good file and set nothing aside.
    EXPECT_EQ(AsideFiles().size(), 1u);
    EXPECT_EQ(IntegrityCheck(file), "ok");
}

TEST_F(SqlitePreferencesTest, AnUnusablePlaceFallsBackToMemoryAndLeavesNothingBehind) {
    // SQLite creates a missing file but not a missing folder, so this path cannot be opened.
    const fs::path nowhere = dir / "missing-folder" / "prefs.sqlite";
    SqlitePreferences store(nowhere);
    // An empty path is how the store shows that it keeps its values in memory only.
    EXPECT_TRUE(store.File().empty());
    EXPECT_FALSE(fs::exists(nowhere));
    EXPECT_EQ(lines.size(), 1u);
    store.SetString("FishSkin", "orca");
    EXPECT_EQ(store.GetString("FishSkin"), "orca");
}

// The child writes and reports each write once it has returned; the parent kills it mid-stream.
TEST_F(SqlitePreferencesTest, NothingWrittenBeforeASigkillIsLost) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        // The child opens its own store after the fork, because an SQLite connection must not be
        // carried across one.
        SqlitePreferences store(file);
        for (int i = 0;; ++i) {
            store.SetInt(fmt::format("int{}", i), i);
            store.SetString(fmt::format("text{}", i), fmt::format("value {}", i));
            // The number is sent only after both writes have returned, so receiving i proves that
            // int i and text i were finished. On failure _exit leaves at once, without running the
            // test program's exit handlers in the child.
            if (write(pipeFds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(1);
        }
    }
    // With the parent's copy of the write end closed, read returns 0 if the child dies early
    // instead of waiting for ever.
    close(pipeFds[1]);
    int last = -1;
    int received = 0;
    while (received < 300 && read(pipeFds[0], &last, sizeof last) == static_cast<ssize_t>(sizeof last)) ++received;
    // The child loops without end, so it is still writing when the signal arrives, possibly well
    // past the last number read.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(pipeFds[0]);
    // Confirms that the signal ended the child and not its own _exit(1).
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(received, 300);

    EXPECT_EQ(IntegrityCheck(file), "ok");
    SqlitePreferences store(file);
    EXPECT_TRUE(store.MovedAside().empty());
    // 300 reports starting at 0 make last 299. Later writes may or may not have landed, so they
    // are not checked.
    for (int i = 0; i <= last; ++i) {
        ASSERT_EQ(store.GetInt(fmt::format("int{}", i), -1), i) << i;
        ASSERT_EQ(store.GetString(fmt::format("text{}", i)), fmt::format("value {}", i)) << i;
    }
}

}  // namespace
}  // namespace shoal
