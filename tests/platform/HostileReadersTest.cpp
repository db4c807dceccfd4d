// Every platform reader against what a hostile tester puts in place of its file: each is refused
// at once with one log line naming the file, and the reader falls back to its documented default.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "platform/JsonRead.h"
#include "platform/PictureFile.h"
#include "platform/Resources.h"
#include "platform/SafeFile.h"
#include "platform/prefs/SqlitePreferences.h"
#include "platform/remote/FileRemoteValues.h"
#include "platform/ui/Font.h"
#include "platform/ui/UiAtlas.h"
#include "support/HostileFiles.h"

namespace shoal {
namespace {

namespace fs = std::filesystem;

const fs::path kAssets = fs::path(SHOAL_SOURCE_DIR) / "assets";
const fs::path kFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// A reader: the file it reads in `dir`, the cap it reads under, the tag of its line, and a run that
// answers whether it fell back to its default.
struct Reader {
    const char* name;
    const char* file;
    FileKind kind;
    const char* tag;
    std::function<bool(const fs::path& dir, const fs::path& file)> fallsBack;
    bool capped = true;  // false: a library reads it (SQLite), so size is no refusal
};

const Reader kReaders[] = {
    {"RemoteValues", "remote.json", FileKind::Settings, "[remote] ",
     [](const fs::path&, const fs::path& file) {
         FileRemoteValues values(file);
         const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
         while (!values.Fetched() && std::chrono::steady_clock::now() < deadline) {
             values.Poll();
             std::this_thread::sleep_for(std::chrono::milliseconds(1));
         }
         return values.Fetched() && values.Value("gld").empty();
     }},
    {"TextResource", "missions.json", FileKind::Catalogue, "[resources] ",
     [](const fs::path& dir, const fs::path&) {
         const fs::path before = Resources::DataDirectory();
         Resources::SetDataDirectory(dir);
         const bool none = !Resources::LoadText("missions");
         Resources::SetDataDirectory(before);
         return none;
     }},
    {"UiAtlasIndex", "ui_atlas.json", FileKind::Layout, "[ui] ",
     [](const fs::path&, const fs::path& file) {
         UiAtlas atlas;
         return !atlas.Load(kAssets / "ui" / "ui_atlas.png", file) && atlas.Empty();
     }},
    {"UiAtlasPicture", "ui_atlas.png", FileKind::Picture, "[ui] ",
     [](const fs::path&, const fs::path& file) {
         UiAtlas atlas;
         return !atlas.Load(file, kAssets / "ui" / "ui_atlas.json") && atlas.Empty();
     }},
    {"Picture", "Units.png", FileKind::Picture, "[atlas] ",
     [](const fs::path&, const fs::path& file) { return !PictureFile::Load(file, "[atlas]"); }},
    {"JsonLayout", "layout.json", FileKind::Layout, "[ui] ",
     [](const fs::path&, const fs::path& file) {
         return !Json::Load(file, FileKind::Layout, {"[ui]", "using the built-in layout", true});
     }},
    {"Font", "font.ttc", FileKind::Font, "[ui] ",
     [](const fs::path&, const fs::path& file) {
         Font font;
         return !font.Load({file, 0}) && !font.Loaded() && !font.HasGlyph(U'A');
     }},
    {"Preferences", "prefs.sqlite", FileKind::Settings, "[prefs] ",
     [](const fs::path&, const fs::path& file) {
         SqlitePreferences prefs(file);
         prefs.SetInt("k", 3);  // kept in memory for the run
         return prefs.File().empty() && prefs.GetInt("k", 0) == 3;
     },
     false},
};

// What goes in the file's place, for each reader: the kinds no reader may open, plus damaged
// contents that only some readers must refuse.
struct Case {
    const Reader* reader;
    test::HostileCase hostile;
};

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (const Reader& reader : kReaders) {
        for (test::HostileCase& hostile : test::UnreadableFiles(SafeFile::MaxBytes(reader.kind))) {
            if (!reader.capped && std::string_view(hostile.name) == "Huge") continue;
            cases.push_back({&reader, std::move(hostile)});
        }
    }
    const auto content = [](std::string text) { return [text](const fs::path& file) { test::WriteFile(file, text); }; };
    const auto prefix = [](const fs::path& source, size_t bytes) {
        return [source, bytes](const fs::path& file) {
            const FileContents whole = SafeFile::Read(source, FileKind::Font);
            ASSERT_TRUE(whole.ok()) << source;
            test::WriteFile(file, std::string_view(whole.bytes).substr(0, bytes));
        };
    };
    const auto& r = kReaders;
    cases.push_back({&r[0], {"Empty", content("")}});
    cases.push_back({&r[0], {"CutOff", content(R"({"gld": "tr)")}});
    cases.push_back({&r[2], {"Empty", content("")}});
    cases.push_back({&r[2], {"NoSprites", content(R"({"sprites": [1, 2]})")}});
    cases.push_back({&r[3], {"Empty", content("")}});
    cases.push_back({&r[3], {"Truncated", prefix(kAssets / "ui" / "ui_atlas.png", 100)}});
    cases.push_back({&r[4], {"NotAPicture", content("GIF89a, or so it says")}});
    cases.push_back({&r[5], {"Empty", content("")}});
    cases.push_back({&r[6], {"Empty", content("")}});
    cases.push_back({&r[6], {"First4000Bytes", prefix(kFont, 4000)}});
    cases.push_back({&r[6], {"CollectionHeaderOnly", prefix(kFont, 16)}});
    cases.push_back({&r[6], {"Text", content("not a font at all, just words")}});
    return cases;
}

class HostileReadersTest : public test::HostileFileTest, public ::testing::WithParamInterface<Case> {};

TEST_P(HostileReadersTest, RefusedWithOneLineNamingTheFileAndAFallback) {
    const Case& c = GetParam();
    const fs::path file = dir / c.reader->file;
    c.hostile.make(file);
    if (HasFatalFailure()) return;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(c.reader->fallsBack(dir, file));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    ExpectOneLineNaming(file, c.reader->tag);
}

INSTANTIATE_TEST_SUITE_P(Hostile, HostileReadersTest, ::testing::ValuesIn(Cases()), [](const auto& info) {
    return std::string(info.param.reader->name) + "_" + info.param.hostile.name;
});

class FontFallbackTest : public test::HostileFileTest {};

// A font named by SHOAL_FONT that does not load gives way to the system's font.
TEST_F(FontFallbackTest, ADamagedOverrideGivesWayToTheSystemFont) {
    if (!Font::LocateSystem()) GTEST_SKIP() << "no zh-cn font installed";
    test::WriteFile(dir / "bad.ttf", "00000000");
    setenv("SHOAL_FONT", (dir / "bad.ttf").c_str(), 1);
    Font::Reset();
    const bool loaded = Font::Default().Loaded();
    const fs::path used = Font::Default().location().file;
    unsetenv("SHOAL_FONT");
    Font::Reset();
    EXPECT_TRUE(loaded);
    EXPECT_EQ(used, Font::LocateSystem()->file);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find((dir / "bad.ttf").string()), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace shoal
