/*
 * Checks file access that must cope with missing, oversized and non-regular files, and the JSON
 * and picture loaders. Read puts the outcome into FileContents and logs nothing, while Load can
 * add one line naming the file. The fixture's lines hold what was logged, so most tests check both
 * the result and what was said. The Json::As and JsonFields tests cover the next step, where a
 * value of the wrong type gives nothing or a default.
 */
#include "platform/SafeFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <string>

#include "platform/JsonRead.h"
#include "platform/Log.h"
#include "platform/PictureFile.h"
#include "support/HostileFiles.h"

namespace shoal {
namespace {

namespace fs = std::filesystem;
using test::HostileCase;

class SafeFileTest : public test::HostileFileTest {};

// Runs its test once for each kind of unreadable file.
class SafeFileRefusal : public SafeFileTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(SafeFileRefusal, IsRefusedAtOnceWithOneLineNamingTheFile) {
    const fs::path file = dir / "remote.json";
    GetParam().make(file);
    const auto start = std::chrono::steady_clock::now();
    const FileContents contents = SafeFile::Read(file, FileKind::Settings);
    EXPECT_FALSE(contents.ok());
    // Missing is kept apart from refused, because by default Load says nothing about a missing
    // file.
    EXPECT_FALSE(contents.missing);
    EXPECT_TRUE(contents.bytes.empty());
    // This must hold before Load is called, so that the single line checked below is Load's own.
    EXPECT_TRUE(lines.empty()) << "Read never logs";

    EXPECT_FALSE(SafeFile::Load(file, FileKind::Settings, {"[remote]", "using the built-in defaults"}));
    ExpectOneLineNaming(file, "[remote] ");
    // The line carries both the reason Read found and the fallback the caller named.
    EXPECT_NE(lines[0].find(contents.problem), std::string::npos);
    EXPECT_NE(lines[0].find("using the built-in defaults"), std::string::npos);
    // A FIFO with no writer would hold a blocking open for ever.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

// The cap given here must be that of the kind the test reads, or the oversized case might fit
// within it.
INSTANTIATE_TEST_SUITE_P(Hostile, SafeFileRefusal,
                         ::testing::ValuesIn(test::UnreadableFiles(SafeFile::MaxBytes(FileKind::Settings))),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SafeFileTest, ReadsRegularFilesAndLinksToThemUpToTheCap) {
    const fs::path file = dir / "a.json";
    test::WriteFile(file, "{\"k\": 1}");
    EXPECT_EQ(SafeFile::Read(file, FileKind::Catalogue).bytes, "{\"k\": 1}");
    fs::create_symlink(file, dir / "link.json");
    EXPECT_EQ(SafeFile::Read(dir / "link.json", FileKind::Catalogue).bytes, "{\"k\": 1}");

    // An empty file reads as a success with no bytes; whether that is acceptable is left to the
    // parser.
    test::WriteFile(file, "");
    const FileContents empty = SafeFile::Read(file, FileKind::Catalogue);
    EXPECT_TRUE(empty.ok());
    EXPECT_TRUE(empty.bytes.empty());

    // The cap is inclusive: exactly that many bytes are read, and one more is refused.
    fs::resize_file(file, SafeFile::MaxBytes(FileKind::Catalogue));
    EXPECT_EQ(SafeFile::Read(file, FileKind::Catalogue).bytes.size(), SafeFile::MaxBytes(FileKind::Catalogue));
    fs::resize_file(file, SafeFile::MaxBytes(FileKind::Catalogue) + 1);
    EXPECT_FALSE(SafeFile::Read(file, FileKind::Catalogue).ok());
    EXPECT_TRUE(SafeFile::Read(file, FileKind::Font).ok());  // each kind its own cap
    EXPECT_TRUE(lines.empty());
}

TEST_F(SafeFileTest, AMissingFileIsQuietUnlessAsked) {
    const fs::path file = dir / "window.json";
    const FileContents contents = SafeFile::Read(file, FileKind::Settings);
    EXPECT_TRUE(contents.missing);
    EXPECT_FALSE(SafeFile::Load(file, FileKind::Settings, {"[window]"}));
    EXPECT_TRUE(lines.empty());
    // The third value asks for a line about a missing file too.
    EXPECT_FALSE(SafeFile::Load(file, FileKind::Settings, {"[window]", "", true}));
    ExpectOneLineNaming(file, "[window] ");
    // A missing folder on the way is missing too.
    EXPECT_TRUE(SafeFile::Read(dir / "no" / "such.json", FileKind::Settings).missing);
}

TEST_F(SafeFileTest, WriteReportsEveryWayItFails) {
    // Write answers with the problem as text, so an empty string means that the file was written.
    EXPECT_EQ(SafeFile::Write(dir / "s.json", "{}\n"), "");
    EXPECT_EQ(SafeFile::Read(dir / "s.json", FileKind::Settings).bytes, "{}\n");
    // This device opens normally and reports no space only when data reaches it, so success cannot
    // be judged from the open alone.
    EXPECT_NE(SafeFile::Write("/dev/full", "{}\n"), "");         // the write fails
    EXPECT_NE(SafeFile::Write(dir, "{}\n"), "");                 // a directory
    EXPECT_NE(SafeFile::Write(dir / "no" / "s.json", "x"), "");  // no folder
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
    EXPECT_NE(SafeFile::Write(dir / "fifo", "x"), "");  // nobody reads: refused at once, not blocked
}

TEST_F(SafeFileTest, NotRegularNamesWhatThePathIs) {
    // An empty answer means that nothing stands in the way, so it does not tell a missing path
    // from a regular file.
    EXPECT_EQ(SafeFile::NotRegular(dir / "missing"), "");
    test::WriteFile(dir / "plain", "x");
    EXPECT_EQ(SafeFile::NotRegular(dir / "plain"), "");
    EXPECT_NE(SafeFile::NotRegular(dir).find("directory"), std::string::npos);
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
    EXPECT_NE(SafeFile::NotRegular(dir / "fifo").find("FIFO"), std::string::npos);
}

// Json::As takes a value only when it has the type asked for: nothing here may throw.
TEST(JsonAsTest, WrongTypesAndRangesGiveNothing) {
    // The result is dereferenced unchecked, so only valid JSON may go through this helper; broken
    // texts below go to Parse directly.
    const auto j = [](const char* text) { return *Json::Parse(text); };
    EXPECT_EQ(Json::As<int>(j("12")), 12);
    EXPECT_EQ(Json::As<int>(j("-12")), -12);
    EXPECT_FALSE(Json::As<int>(j("\"12\"")));
    EXPECT_FALSE(Json::As<int>(j("12.5")));
    // This is 2^32, which a plain cast to a 32-bit int would turn into 0. The next value, the
    // largest unsigned 64-bit one, would become -1.
    EXPECT_FALSE(Json::As<int>(j("4294967296")));
    EXPECT_FALSE(Json::As<int>(j("18446744073709551615")));
    EXPECT_FALSE(Json::As<int>(j("-9223372036854775808")));
    EXPECT_FALSE(Json::As<uint8_t>(j("-1")));
    // A whole number is accepted as a float, but a fraction is not accepted as an int.
    EXPECT_EQ(Json::As<float>(j("12")), 12.0f);
    EXPECT_FALSE(Json::As<float>(j("1e39")));  // not finite as a float
    EXPECT_FALSE(Json::As<float>(j("true")));
    EXPECT_FALSE(Json::As<bool>(j("1")));
    EXPECT_EQ(Json::As<std::string>(j("\"a\"")), "a");
    EXPECT_FALSE(Json::As<std::string>(j("null")));
    EXPECT_EQ(Json::As<std::vector<float>>(j("[0, 1.5]")), (std::vector<float>{0, 1.5f}));
    EXPECT_FALSE(Json::As<std::vector<float>>(j("\"0,0,64,64\"")));
    // One element of the wrong type refuses the whole list.
    EXPECT_FALSE(Json::As<std::vector<float>>(j("[0, \"1\"]")));
    EXPECT_FALSE(Json::Parse("{\"a\": "));
    EXPECT_FALSE(Json::Parse("\"\xff\""));  // not UTF-8
    EXPECT_FALSE(Json::Parse(""));
}

TEST_F(SafeFileTest, FieldsKeepTheirDefaultsAndSayWhyOnce) {
    const auto object = *Json::Parse(R"({"width": "wide", "height": 300, "title": 7})");
    // The second argument is the prefix of each line the fields log.
    const JsonFields fields(object, "[window] window.json");
    EXPECT_EQ(fields.Get("width", 1280), 1280);
    EXPECT_EQ(fields.Get("height", 720), 300);
    EXPECT_EQ(fields.Get("fullscreen", false), false);  // missing, optional: quiet
    EXPECT_EQ(fields.Get<std::string>("title", "Shoal"), "Shoal");
    // The lines are for width and title, which have the wrong type; height is right and fullscreen
    // is absent but only asked for with Get.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "[window] window.json: width is not a whole number in range, using 1280");
    // Unlike Get, Require also reports a key that is absent.
    EXPECT_EQ(fields.Require("depth", 2.5f), 2.5f);
    EXPECT_EQ(lines.back(), "[window] window.json: missing depth, using 2.5");

    // Through a once-list, a key is reported once, missing or mistyped, until the list is reset.
    WarningOnce once;
    lines.clear();
    JsonFields(object, "[x]", &once).Require("width", 1);
    // Here width is missing where before it was mistyped, yet the shared list already holds the
    // key and the second line is dropped.
    JsonFields(*Json::Parse("{}"), "[x]", &once).Require("width", 1);
    EXPECT_EQ(lines.size(), 1u);
    once.Reset();
    JsonFields(object, "[x]", &once).Require("width", 1);
    EXPECT_EQ(lines.size(), 2u);
    // Not an object: every default, nothing said (the caller reports the file once).
    EXPECT_EQ(JsonFields(*Json::Parse("[1]"), "[x]").Require("width", 3), 3);
    EXPECT_EQ(lines.size(), 2u);
}

TEST_F(SafeFileTest, JsonLoadSaysOneLineForAFileThatDoesNotParse) {
    const fs::path file = dir / "layout.json";
    test::WriteFile(file, "{\"a\": [1, 2");
    EXPECT_FALSE(Json::Load(file, FileKind::Layout, {"[ui]", "using the built-in layout"}));
    ExpectOneLineNaming(file, "[ui] ");
    EXPECT_NE(lines[0].find("not valid JSON"), std::string::npos);
}

TEST_F(SafeFileTest, PicturesThatAreNotPicturesOrTooLargeAreRefused) {
    const fs::path file = dir / "atlas.png";
    // The signature is right but no header chunk follows, so checking the first eight bytes alone
    // would not be enough.
    test::WriteFile(file, "\x89PNG\r\n\x1a\n truncated");
    EXPECT_FALSE(PictureFile::Load(file, "[atlas]"));
    ExpectOneLineNaming(file, "[atlas] ");
    // A valid header that claims 10000 x 10000 pixels: refused before any decoding.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x27\x10\0\0\x27\x10\x08\x06\0\0\0", 29);
    // The explicit lengths keep the zero bytes, at which a plain C string would end. The 29 bytes
    // are 8 of signature, 8 of chunk length and type and 13 of header data; these four fill the
    // place of the checksum.
    png += std::string("\0\0\0\0", 4);
    test::WriteFile(file, png);
    lines.clear();
    EXPECT_FALSE(PictureFile::Load(file, "[atlas]"));
    ASSERT_EQ(lines.size(), 1u);
    // The header's size fields end in 27 10, and 0x2710 is 10000.
    EXPECT_NE(lines[0].find("10000x10000"), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace shoal
