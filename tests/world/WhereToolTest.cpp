/*
 * Runs the where tool on string streams and checks its exit code and both outputs: an answer is
 * one JSON line on `out` with code 0, a failure one line on `err` with code 1.
 */
#include "world/WhereTool.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>

#include "platform/Resources.h"
#include "support/HostileFiles.h"

namespace shoal {
namespace {

TEST(WhereToolTest, SaysLandOrSeaAsJson) {
    struct Case {
        double lat, lon;
        const char* line;
    };
    // The longitude is printed as it was asked: 185 is looked up as 185 - 360 = -175 but stays
    // 185.0 in the answer.
    const Case cases[] = {
        {23, 13, R"({"latitude":23.0,"longitude":13.0,"surface":"land"})"},
        {30, -40, R"({"latitude":30.0,"longitude":-40.0,"surface":"sea"})"},
        {65, 185, R"({"latitude":65.0,"longitude":185.0,"surface":"land"})"},  // Chukotka, past the date line
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(RunWhereMode(c.lat, c.lon, Resources::DataDirectory() / "land.json", out, err), 0);
        EXPECT_EQ(out.str(), std::string(c.line) + "\n");
        EXPECT_EQ(err.str(), "");
    }
}

TEST(WhereToolTest, ABrokenLandFileIsOneLineAndNoAnswer) {
    // The process id keeps test runs going on at the same time from sharing a file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / fmt::format("shoal-where-{}.json", getpid());
    // A ring of one number cannot be split into pairs, so the file is refused.
    test::WriteFile(file, R"({"format":"shoal-land-1","scale":[1,1],"translate":[0,0],"rings":[[1]]})");
    std::ostringstream out, err;
    EXPECT_EQ(RunWhereMode(0, 0, file, out, err), 1);
    EXPECT_EQ(out.str(), "");
    const std::string said = err.str();
    EXPECT_NE(said.find(file.string()), std::string::npos);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace shoal
