/*
 * Checks the log's file side: rotation at a size cap, refusal of places that are not regular
 * files, and the cutting of long lines. Captured lines are a separate output, which still gets
 * each message whole when the file is refused or holds a cut copy.
 */
#include "platform/Log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/SafeFile.h"
#include "support/HostileFiles.h"

namespace shoal {
namespace {

namespace fs = std::filesystem;

class LogTest : public test::HostileFileTest {
protected:
    void TearDown() override {
        // The open log file is global, so it is closed before the base class tears down.
        Log::CloseFile();
        HostileFileTest::TearDown();
    }
    // The Font kind is used only for its read cap; a file over the cap would come back as empty
    // text.
    static std::string Text(const fs::path& file) { return SafeFile::Read(file, FileKind::Font).bytes; }
};

TEST_F(LogTest, TheFileRotatesAtItsCapKeepingOneOlderFile) {
    const fs::path file = dir / "shoal.log";
    test::WriteFile(file, "from an earlier run\n");
    fs::resize_file(file, Log::kMaxFileBytes);  // full already: the next start begins a new file
    Log::OpenFile(file);
    Log::Message("[game] start");
    EXPECT_EQ(fs::file_size(dir / "shoal.log.1"), Log::kMaxFileBytes);
    EXPECT_EQ(Text(file), "[game] start\n");

    // During a long run too: the older file is replaced, never a third one kept.
    const std::string line(200, 'x');
    // Each pass adds 201 bytes with the newline. Going 1000 bytes past the cap forces a second
    // rotation, which moves the file that begins with the start line to shoal.log.1.
    for (size_t written = 0; written < Log::kMaxFileBytes + 1000; written += line.size() + 1) Log::Message(line);
    EXPECT_LE(fs::file_size(file), Log::kMaxFileBytes);
    EXPECT_LE(fs::file_size(dir / "shoal.log.1"), Log::kMaxFileBytes);
    EXPECT_FALSE(fs::exists(dir / "shoal.log.2"));
    EXPECT_TRUE(Text(dir / "shoal.log.1").starts_with("[game] start\n"));
}

TEST_F(LogTest, APlaceThatIsNotARegularFileIsRefusedWithoutBlocking) {
    for (const char* name : {"fifo", "folder"}) {
        const fs::path file = dir / name;
        if (std::string_view(name) == "fifo") {
            // Opening a FIFO for writing normally blocks until a reader appears, and there is none
            // here.
            ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
        } else {
            fs::create_directories(file);
        }
        lines.clear();
        Log::OpenFile(file);
        Log::Message("[game] still logged");
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_TRUE(lines[0].starts_with("[log] cannot write " + file.string())) << lines[0];
        EXPECT_EQ(lines[1], "[game] still logged");
    }
}

TEST_F(LogTest, ALongLineIsCutInTheFileButWholeForCaptures) {
    const fs::path file = dir / "shoal.log";
    Log::OpenFile(file);
    const std::string catalogue = "成就配置:{\n" + std::string(5000, ' ') + "}";
    Log::Message(catalogue);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], catalogue);
    const std::string text = Text(file);
    // The 40 bytes leave room for what is added to the cut line, such as the note of its full
    // size.
    EXPECT_LT(text.size(), Log::kMaxLineBytes + 40);
    EXPECT_TRUE(text.starts_with("成就配置:{ ")) << text;  // one line in the file
    EXPECT_NE(text.find(fmt::format("({} bytes)", catalogue.size())), std::string::npos) << text;
    // The first newline is the last byte, so the one inside the message did not reach the file.
    EXPECT_EQ(text.find('\n'), text.size() - 1);
}

}  // namespace
}  // namespace shoal
