#include "flow/LaunchOptions.h"

#include <gtest/gtest.h>

namespace shoal {
namespace {

TEST(LaunchOptionsTest, ReadsEveryOption) {
    const auto parse =
        ParseLaunchOptions({"--headless", "--seed", "9", "--frames", "600", "--data-dir", "/tmp/d", "--summary",
                            "s.json", "--eval", "fish >= 1", "--var", "fish=2.5", "--splash-duration", "0"});
    ASSERT_TRUE(parse.error.empty()) << parse.error;
    const LaunchOptions& o = parse.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.seed, 9u);
    EXPECT_EQ(o.frames, 600);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.summaryFile, "s.json");
    EXPECT_TRUE(o.evalGiven);
    ASSERT_EQ(o.vars.size(), 1u);
    EXPECT_EQ(o.vars[0].first, "fish");
    EXPECT_DOUBLE_EQ(o.vars[0].second, 2.5);
    EXPECT_EQ(o.splashDuration, 0.0f);
}

TEST(LaunchOptionsTest, UsageErrorsAreOneLine) {
    const std::vector<std::vector<std::string>> bad = {{"--bogus"},        {"--frames"},
                                                       {"--frames", "-3"}, {"--frames", "12x"},
                                                       {"--seed", "abc"},  {"--var", "novalue"},
                                                       {"--var", "=3"},    {"--bench", "nothing"},
                                                       {"--demo", "x"},    {"--splash-duration", "-1"}};
    for (const auto& args : bad) {
        const auto parse = ParseLaunchOptions(args);
        EXPECT_FALSE(parse.error.empty()) << args[0];
        EXPECT_EQ(parse.error.find('\n'), std::string::npos);
    }
}

TEST(LaunchOptionsTest, AdsTakeAlwaysNeverOrAFillRate) {
    EXPECT_EQ(ParseLaunchOptions({}).options.ads, "always");
    for (const char* good : {"always", "never", "0.4"}) {
        const auto parse = ParseLaunchOptions({"--ads", good});
        EXPECT_TRUE(parse.error.empty()) << parse.error;
        EXPECT_EQ(parse.options.ads, good);
    }
    for (const char* bad : {"sometimes", "1.2", "-1"}) EXPECT_FALSE(ParseLaunchOptions({"--ads", bad}).error.empty());
}

}  // namespace
}  // namespace shoal
