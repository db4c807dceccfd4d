/*
 * Hands argument lists to ParseLaunchOptions and checks what comes back: an error text, empty on
 * success, and the options read so far as typed fields. Accepted lists are compared field by
 * field, refused ones by their error, and the usage text is searched for a line per listed flag.
 * The lists hold flags and values alone, with no program name in front. The tests share no state,
 * so their order is free.
 */
#include "flow/LaunchOptions.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace shoal {
namespace {

TEST(LaunchOptionsTest, ReadsEveryOption) {
    const auto parse =
        ParseLaunchOptions({"--headless", "--seed", "9", "--frames", "600", "--data-dir", "/tmp/d", "--summary",
                            "s.json", "--eval", "fish >= 1", "--var", "fish=2.5", "--splash-duration", "0"});
    // A refused list stops the test here and prints the parser's own message, before the fields
    // are compared.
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
    // Zero is a valid duration, whereas -1 is refused in the next test.
    EXPECT_EQ(o.splashDuration, 0.0f);
}

TEST(LaunchOptionsTest, UsageErrorsAreOneLine) {
    // Each row is wrong in its own way: a value left out, text after a number (12x), no name
    // before the equals sign (=3), a latitude of 91 beyond the pole, or a fill of 1.5 where 0.25
    // is accepted.
    const std::vector<std::vector<std::string>> bad = {{"--bogus"},
                                                       {"--frames"},
                                                       {"--frames", "-3"},
                                                       {"--frames", "12x"},
                                                       {"--seed", "abc"},
                                                       {"--var", "novalue"},
                                                       {"--var", "=3"},
                                                       {"--bench", "nothing"},
                                                       {"--demo", "x"},
                                                       {"--splash-duration", "-1"},
                                                       {"--ads", "1.5"},
                                                       {"--ads", "sometimes"},
                                                       {"--lang", "fr"},
                                                       {"--where", "1"},
                                                       {"--where", "91", "0"},
                                                       {"--inspect-cell", "1", "x", "--level", "2"},
                                                       {"--levels", "-1"},
                                                       {"--screenshot", "shot.png"}};
    for (const auto& args : bad) {
        const auto parse = ParseLaunchOptions(args);
        // Every row has at least one element, so args[0] can label the failure.
        EXPECT_FALSE(parse.error.empty()) << args[0];
        EXPECT_EQ(parse.error.find('\n'), std::string::npos);
    }
}

TEST(LaunchOptionsTest, ReadsTheToolAndRunFlags) {
    // The values -20.5 and -170 begin with a minus like a flag does. A flag that takes numbers has
    // to read them as its values and not as the next flag.
    const auto parse =
        ParseLaunchOptions({"--autoplay", "--levels",       "3",      "--ads", "0.25",    "--record", "in.rec",
                            "--replay",   "out.rec",        "--lang", "en",    "--dev",   "--where",  "-20.5",
                            "10",         "--inspect-cell", "35",     "-170",  "--level", "4"});
    ASSERT_TRUE(parse.error.empty()) << parse.error;
    const LaunchOptions& o = parse.options;
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.levels, 3);
    // A number after --ads selects Fill and is kept in fill; the words always and never select
    // modes of their own, as the calls below show.
    EXPECT_EQ(o.ads.mode, AdsMode::Fill);
    EXPECT_DOUBLE_EQ(o.ads.fill, 0.25);
    EXPECT_EQ(o.recordFile, "in.rec");
    EXPECT_EQ(o.replayFile, "out.rec");
    EXPECT_EQ(o.lang, "en");
    EXPECT_TRUE(o.dev);
    ASSERT_TRUE(o.where.has_value());
    EXPECT_DOUBLE_EQ(o.where->latitude, -20.5);
    EXPECT_DOUBLE_EQ(o.where->longitude, 10);
    ASSERT_TRUE(o.inspectCell.has_value());
    EXPECT_DOUBLE_EQ(o.inspectCell->longitude, -170);
    EXPECT_EQ(o.level, 4);

    EXPECT_EQ(ParseLaunchOptions({"--ads", "always"}).options.ads.mode, AdsMode::Always);
    EXPECT_EQ(ParseLaunchOptions({"--ads", "never"}).options.ads.mode, AdsMode::Never);
    // Without --ads the mode is Default, so a caller can tell "not given" from always and never.
    EXPECT_EQ(ParseLaunchOptions({}).options.ads.mode, AdsMode::Default);
}

TEST(LaunchOptionsTest, AFlagThatNeedsAnotherIsAnErrorAlone) {
    // The texts are compared whole. --inspect-cell and --level need each other, so either one
    // alone is refused and the message names its partner.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--screenshot", "a.png"}, "--screenshot needs --frames N"},
        {{"--inspect-cell", "1", "2"}, "--inspect-cell needs --level L"},
        {{"--level", "2"}, "--level needs --inspect-cell LAT LON"},
    };
    for (const auto& [args, error] : cases) EXPECT_EQ(ParseLaunchOptions(args).error, error) << args[0];
    // The same screenshot flag passes once its partner is there, so the refusal above comes from
    // the missing --frames.
    EXPECT_TRUE(ParseLaunchOptions({"--screenshot", "a.png", "--frames", "5"}).error.empty());
}

TEST(LaunchOptionsTest, UsageHasALineForEveryFlag) {
    const std::string usage = LaunchUsage();
    for (const char* flag : {"--headless", "--autoplay", "--levels N", "--ads always|never|FILL", "--record FILE",
                             "--replay FILE", "--lang zh|en", "--dev", "--inspect-cell LAT LON", "--level L",
                             "--where LAT LON", "--eval CONDITION", "--bench flock|startup|level", "--help"}) {
        // The line break and two spaces tie the flag to the start of a line, so a mention inside
        // another flag's description doesn't count. The space after it keeps a longer flag with
        // the same beginning from matching.
        EXPECT_NE(usage.find(fmt::format("\n  {} ", flag)), std::string::npos) << flag;
    }
}

TEST(LaunchOptionsTest, AScreenshotNamesItsFrame) {
    const auto parse = ParseLaunchOptions({"--screenshot", "shot.png", "--frames", "30"});
    ASSERT_TRUE(parse.error.empty()) << parse.error;
    EXPECT_EQ(parse.options.screenshot, "shot.png");
    EXPECT_NE(ParseLaunchOptions({"--screenshot", "shot.png"}).error.find("--frames"), std::string::npos);
}

}  // namespace
}  // namespace shoal
