// The store's contract, run against every implementation.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <limits>
#include <memory>

#include "platform/prefs/InMemoryPreferences.h"
#include "platform/prefs/SqlitePreferences.h"

namespace shoal {
namespace {

// The process id and the counter keep test processes and tests apart; anything left under the same
// name by an earlier run is removed first.
std::filesystem::path FreshDirectory() {
    static std::atomic<int> counter{0};
    const auto dir =
        std::filesystem::temp_directory_path() / fmt::format("shoal-prefs-contract-{}-{}", getpid(), counter++);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Only declared here, so a store type without its own Maker below fails to compile.
template <typename Store>
struct Maker;

template <>
struct Maker<InMemoryPreferences> {
    std::unique_ptr<IPreferences> Make() { return std::make_unique<InMemoryPreferences>(); }
};

template <>
struct Maker<SqlitePreferences> {
    std::filesystem::path dir = FreshDirectory();
    ~Maker() { std::filesystem::remove_all(dir); }
    std::unique_ptr<IPreferences> Make() { return std::make_unique<SqlitePreferences>(dir / "prefs.sqlite"); }
};

template <typename Store>
class PreferencesTest : public ::testing::Test {
protected:
    // The maker must stay declared before the store: members are destroyed in reverse order, so
    // the store closes its file before ~Maker removes the directory.
    Maker<Store> maker;
    std::unique_ptr<IPreferences> store = maker.Make();
};

using Stores = ::testing::Types<InMemoryPreferences, SqlitePreferences>;
TYPED_TEST_SUITE(PreferencesTest, Stores);

TYPED_TEST(PreferencesTest, ValuesReadBackAsWritten) {
    IPreferences& s = *this->store;
    s.SetInt("i", -42);
    // 0.1f has no exact binary form, so the exact comparison below fails if storage rounds the
    // float any further.
    s.SetFloat("f", 0.1f);
    s.SetString("s", "第 1 天");
    s.SetString("empty", "");
    s.SetInt("max", std::numeric_limits<int>::max());
    EXPECT_EQ(s.GetInt("i"), -42);
    EXPECT_EQ(s.GetFloat("f"), 0.1f);
    EXPECT_EQ(s.GetString("s"), "第 1 天");
    // An empty string is a value like any other: the key exists, and reading it gives "" and not
    // the default.
    EXPECT_TRUE(s.HasKey("empty"));
    EXPECT_EQ(s.GetString("empty", "default"), "");
    EXPECT_EQ(s.GetInt("max"), std::numeric_limits<int>::max());
}

TYPED_TEST(PreferencesTest, MissingKeysAndOtherTypesReadAsTheDefault) {
    IPreferences& s = *this->store;
    s.SetInt("i", 7);
    s.SetFloat("f", 2.5f);
    s.SetString("s", "12");
    EXPECT_EQ(s.GetInt("missing", 3), 3);
    EXPECT_FALSE(s.HasKey("missing"));
    // Numbers are not converted either: the int 7 does not read as 7.0.
    EXPECT_EQ(s.GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(s.GetString("i", "d"), "d");
    EXPECT_EQ(s.GetInt("f", -1), -1);
    EXPECT_EQ(s.GetInt("s", -1), -1);  // a number's text is not a number
    EXPECT_TRUE(s.HasKey("s"));
}

TYPED_TEST(PreferencesTest, AWriteReplacesTheOldValueWhateverItsType) {
    IPreferences& s = *this->store;
    s.SetInt("k", 1);
    s.SetString("k", "text");
    // The int is gone, not kept beside the text under the same key.
    EXPECT_EQ(s.GetInt("k", -1), -1);
    EXPECT_EQ(s.GetString("k"), "text");
    s.SetInt("k", 2);
    EXPECT_EQ(s.GetInt("k"), 2);
}

TYPED_TEST(PreferencesTest, DeleteKeyAndDeleteAll) {
    IPreferences& s = *this->store;
    s.SetInt("a", 1);
    s.SetInt("b", 2);
    s.DeleteKey("a");
    // Deleting a key that does not exist is allowed and leaves the others alone.
    s.DeleteKey("never-there");
    EXPECT_FALSE(s.HasKey("a"));
    EXPECT_EQ(s.GetInt("b"), 2);
    s.DeleteAll();
    EXPECT_FALSE(s.HasKey("b"));
}

TYPED_TEST(PreferencesTest, KeysAreDataNotSql) {
    IPreferences& s = *this->store;
    // Pasted into a statement as text, this key would close the quote and delete every row; "keep"
    // shows that it did not.
    const std::string nasty = "x'); DELETE FROM prefs; --";
    s.SetInt("keep", 1);
    s.SetString(nasty, "\"quoted\" 'value'");
    s.SetInt("", 5);
    EXPECT_EQ(s.GetString(nasty), "\"quoted\" 'value'");
    EXPECT_EQ(s.GetInt(""), 5);
    EXPECT_EQ(s.GetInt("keep"), 1);
    // % matches anything in an SQL LIKE pattern, so "keep" would vanish if keys were compared that
    // way.
    s.DeleteKey("%");
    EXPECT_EQ(s.GetInt("keep"), 1);
}

}  // namespace
}  // namespace shoal
