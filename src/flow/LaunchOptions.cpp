/*
 * Turns the words of the command line into a LaunchOptions, driven by the table kFlags.
 * ParseLaunchOptions looks each flag up with Find, takes as many words as its kind calls for and
 * lets Apply check them and write the field that the table entry points to. Parsing stops at the
 * first error; the rules about flags that need one another are checked after all the words are
 * read. The same table gives the --help text, so a new flag needs a field and a table line, plus
 * code in Apply if its kind is new.
 */
#include "flow/LaunchOptions.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <span>
#include <string_view>
#include <variant>

#include "platform/ads/AdServiceSettings.h"

namespace shoal {
namespace {

// What follows a flag on the command line.
enum class Kind {
    Switch,   // nothing
    Text,     // one word, kept as given
    Count,    // a whole number 0...2,000,000,000
    Seed,     // a whole number 0...2^64 - 1
    Seconds,  // a number >= 0
    Choice,   // one of the words of the flag's argument text ("flock|startup")
    Ads,      // always, never or a fill rate 0...1
    Var,      // name=number, added to the list
    Place,    // two numbers: latitude -90...90, longitude -360...360
};

using O = LaunchOptions;
using Target = std::variant<bool O::*, std::string O::*, int64_t O::*, int O::*, std::optional<uint64_t> O::*,
                            std::optional<float> O::*, AdsSetting O::*,
                            std::vector<std::pair<std::string, double>> O::*, std::optional<GeoPoint> O::*>;

// One flag: its name, what follows it, its line in --help and the field it sets.
struct Flag {
    std::string_view name;
    // Must agree with the type of target: Apply picks the member pointer by kind with std::get,
    // which throws if the variant holds another type. Count may go with an int64_t or an int
    // field.
    Kind kind;
    std::string_view argument;
    std::string_view help;
    Target target;
    // Lets --eval with an empty condition be told from no --eval at all, as both leave the text
    // empty.
    bool O::*given = nullptr;  // set as well whenever the flag appears
};

// clang-format off
const Flag kFlags[] = {
    {"--headless", Kind::Switch, "", "run without a window (also when there is no display)", &O::headless},
    {"--seed", Kind::Seed, "N", "seed of the run's random source", &O::seed},
    {"--frames", Kind::Count, "N", "stop after N frames", &O::frames},
    {"--levels", Kind::Count, "N", "stop after N levels", &O::levels},
    {"--draw-every", Kind::Count, "N", "headless: draw one step in N (default 1; 4 with --autoplay)", &O::drawEvery},
    {"--autoplay", Kind::Switch, "", "a bot plays: steers, claims, takes or refuses ads, goes on", &O::autoplay},
    {"--data-dir", Kind::Text, "DIR", "player data directory (default $XDG_DATA_HOME/shoal)", &O::dataDir},
    {"--summary", Kind::Text, "FILE", "write a JSON summary of the run at exit", &O::summaryFile},
    {"--splash-duration", Kind::Seconds, "S", "seconds the splash stays at least", &O::splashDuration},
    {"--ads", Kind::Ads, "always|never|FILL", "simulated ads: always ready, never, or for a share FILL of 0..1", &O::ads},
    {"--record", Kind::Text, "FILE", "record the run's input to FILE", &O::recordFile},
    {"--replay", Kind::Text, "FILE", "play the input recorded in FILE", &O::replayFile},
    {"--lang", Kind::Choice, "zh|en", "language of the game's texts", &O::lang},
    {"--dev", Kind::Switch, "", "development aids", &O::dev},
    {"--fish", Kind::Count, "N", "headless: run a school of N fish around a moving shark", &O::fish},
    {"--demo", Kind::Choice, "fish", "window demo: a school that follows the steered shark", &O::demo},
    {"--screenshot", Kind::Text, "FILE", "with --frames N: write a PNG of frame N and exit", &O::screenshot},
    {"--bench", Kind::Choice, "flock|startup|level", "benchmarks (flock: --fish N; level: --level L [--fish-tank U]; --threads T --frames F)", &O::bench},
    {"--fish-tank", Kind::Count, "U", "with --bench level or --inspect-cell: the fish-tank upgrade level (default: the level)", &O::fishTank},
    {"--threads", Kind::Count, "T", "worker threads (0: all cores)", &O::threads},
    {"--eval", Kind::Text, "CONDITION", "evaluate a mission condition", &O::eval, &O::evalGiven},
    {"--var", Kind::Var, "NAME=VALUE", "a variable of the --eval condition (repeatable)", &O::vars},
    {"--inspect-cell", Kind::Place, "LAT LON", "with --level L: what the map cell at LAT LON holds", &O::inspectCell},
    {"--level", Kind::Count, "L", "the level that --inspect-cell generates or --bench level plays", &O::level},
    {"--check-data", Kind::Switch, "", "check every catalogue, layout and template; exit 1 on a problem", &O::checkData},
    {"--where", Kind::Place, "LAT LON", "what lies at LAT LON on the globe", &O::where},
    {"--help", Kind::Switch, "", "this text (also -h)", &O::help},
};
// clang-format on

// A flag that means nothing without another one.
struct Needs {
    std::string_view flag;
    std::string_view other;
    // Either flag meets the rule, but the error message names just the first.
    std::string_view orElse = {};  // another flag that serves as well
};
// A cell needs a level, while a level makes sense with a cell or a benchmark, so --inspect-cell
// and --level are checked in both directions.
const Needs kNeeds[] = {{"--screenshot", "--frames"},
                        {"--inspect-cell", "--level"},
                        {"--level", "--inspect-cell", "--bench"},
                        {"--fish-tank", "--bench", "--inspect-cell"}};

// Below 2^31 - 1 = 2,147,483,647, so an accepted count also fits the int fields.
constexpr int64_t kMaxCount = 2'000'000'000;
constexpr double kMaxLatitude = 90;
constexpr double kMaxLongitude = 360;

// Returns null for an unknown name. -h is turned into --help here and has no table line of its
// own.
const Flag* Find(std::string_view name) {
    if (name == "-h") name = "--help";
    const auto it = std::find_if(std::begin(kFlags), std::end(kFlags), [&](const Flag& f) { return f.name == name; });
    return it == std::end(kFlags) ? nullptr : it;
}

size_t WordsAfter(Kind kind) {
    if (kind == Kind::Switch) return 0;
    return kind == Kind::Place ? 2 : 1;
}

// True only if the whole text is a number that fits T. "12x" leaves a rest, "" has no digits and
// "+5" starts with a sign from_chars doesn't take; for an unsigned T "-1" fails as well.
template <typename T>
bool ParseNumber(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// stod throws on text without a number and on values out of range, and both end as false. It also
// stops quietly at the first foreign character, so the used length is compared: "1.5s" uses 3 of 4
// characters and fails. isfinite turns away "inf" and "nan". On failure out may already have been
// written.
bool ParseFloat(const std::string& text, double& out) {
    if (text.empty()) return false;
    size_t used = 0;
    try {
        out = std::stod(text, &used);
    } catch (...) {
        return false;
    }
    return used == text.size() && std::isfinite(out);
}

// Compares the word with each part between the bars. For "flock|startup|level" and "startup",
// "flock" and its bar are cut off first, then "startup" matches. Whole parts are compared, so
// "start" fails, and an empty word is refused without entering the loop.
bool IsChoice(std::string_view choices, std::string_view word) {
    while (!word.empty()) {
        const size_t bar = choices.find('|');
        if (choices.substr(0, bar) == word) return true;
        if (bar == std::string_view::npos) return false;
        choices.remove_prefix(bar + 1);
    }
    return false;
}

// Sets the flag's field from the words that followed it; the error, or empty.
std::string Apply(const Flag& flag, std::span<const std::string> words, O& o) {
    // A switch has no words, so an empty string takes their place; the reference keeps that
    // temporary alive to the end of the function.
    const std::string& word = words.empty() ? std::string() : words[0];
    switch (flag.kind) {
        case Kind::Switch: o.*std::get<bool O::*>(flag.target) = true; return {};
        case Kind::Text: o.*std::get<std::string O::*>(flag.target) = word; return {};
        case Kind::Count: {
            // Read in 64 bits whatever the field's type, so that the range is checked before the
            // value is narrowed.
            int64_t n = 0;
            if (!ParseNumber(word, n) || n < 0 || n > kMaxCount) {
                return fmt::format("{} wants a non-negative integer, not '{}'", flag.name, word);
            }
            // The table entry's pointer type tells a wide field from an int one.
            if (const auto* wide = std::get_if<int64_t O::*>(&flag.target)) {
                o.** wide = n;
            } else {
                o.*std::get<int O::*>(flag.target) = static_cast<int>(n);
            }
            return {};
        }
        case Kind::Seed: {
            uint64_t n = 0;
            if (!ParseNumber(word, n)) return fmt::format("{} wants a non-negative integer, not '{}'", flag.name, word);
            o.*std::get<std::optional<uint64_t> O::*>(flag.target) = n;
            return {};
        }
        case Kind::Seconds: {
            double seconds = 0;
            if (!ParseFloat(word, seconds) || seconds < 0) {
                return fmt::format("{} wants seconds, not '{}'", flag.name, word);
            }
            o.*std::get<std::optional<float> O::*>(flag.target) = static_cast<float>(seconds);
            return {};
        }
        case Kind::Choice:
            if (!IsChoice(flag.argument, word))
                return fmt::format("{} wants {}, not '{}'", flag.name, flag.argument, word);
            o.*std::get<std::string O::*>(flag.target) = word;
            return {};
        case Kind::Ads: {
            // A number always gives the Fill mode, even at the ends: "1" becomes Fill with 1, not
            // Always.
            AdsSetting& ads = o.*std::get<AdsSetting O::*>(flag.target);
            double fill = 0;
            if (word == "always") {
                ads = {AdsMode::Always, 1};
            } else if (word == "never") {
                ads = {AdsMode::Never, 0};
            } else if (ParseFloat(word, fill) && fill >= 0 && fill <= 1) {
                ads = {AdsMode::Fill, fill};
            } else {
                return fmt::format("{} wants always, never or a fill rate from 0 to 1, not '{}'", flag.name, word);
            }
            return {};
        }
        case Kind::Var: {
            // Splits at the first '=': "x=1.5" gives x and 1.5. "=3" has no name, "x=" has no
            // number, and "a=b=3" fails because "b=3" is not a number. Repeated names are all
            // appended, in the order given.
            const size_t eq = word.find('=');
            double number = 0;
            if (eq == std::string::npos || eq == 0 || !ParseFloat(word.substr(eq + 1), number)) {
                return fmt::format("{} wants name=number, not '{}'", flag.name, word);
            }
            (o.*std::get<std::vector<std::pair<std::string, double>> O::*>(flag.target))
                .emplace_back(word.substr(0, eq), number);
            return {};
        }
        case Kind::Place: {
            GeoPoint place;
            // Reading words[1] relies on the caller having passed two words, as WordsAfter asks
            // for this kind.
            if (!ParseFloat(words[0], place.latitude) || !ParseFloat(words[1], place.longitude) ||
                std::abs(place.latitude) > kMaxLatitude || std::abs(place.longitude) > kMaxLongitude) {
                return fmt::format("{} wants a latitude (-90..90) and a longitude (-360..360), not '{} {}'", flag.name,
                                   words[0], words[1]);
            }
            o.*std::get<std::optional<GeoPoint> O::*>(flag.target) = place;
            return {};
        }
    }
    return {};
}

std::string UsageLeft(const Flag& flag) {
    return flag.argument.empty() ? std::string(flag.name) : fmt::format("{} {}", flag.name, flag.argument);
}

std::string BuildUsage() {
    size_t width = 0;
    // A first pass finds the widest left column, so that the help texts line up. "--bench
    // flock|startup|level" takes 27 characters, so "--headless" with 10 gets 17 blanks more.
    for (const Flag& flag : kFlags) width = std::max(width, UsageLeft(flag).size());
    std::string text = "usage: shoal [options]\n";
    // The inner braces take the column width from the argument after the text.
    for (const Flag& flag : kFlags) text += fmt::format("  {:<{}} {}\n", UsageLeft(flag), width, flag.help);
    return text;
}

}  // namespace

int64_t DrawEvery(const LaunchOptions& options) {
    // Zero counts as not given, like the default of -1: --draw-every 0 with --autoplay draws one
    // step in 4, without it every step.
    if (options.drawEvery > 0) return options.drawEvery;
    return options.autoplay ? 4 : 1;
}

const char* LaunchUsage() {
    // Static, so that the returned pointer stays valid after the call; the text is built on the
    // first one.
    static const std::string usage = BuildUsage();
    return usage.c_str();
}

// The first element is already read as a flag, so args must not contain the program's name. On an
// error the options hold what was set up to that point. A repeated flag overwrites its earlier
// value, except --var, which adds to the list.
LaunchParse ParseLaunchOptions(const std::vector<std::string>& args) {
    LaunchParse result;
    std::vector<std::string_view> seen;
    for (size_t i = 0; i < args.size() && result.error.empty(); ++i) {
        const Flag* flag = Find(args[i]);
        if (!flag) {
            result.error = fmt::format("unknown option '{}' (try --help)", args[i]);
            break;
        }
        const size_t count = WordsAfter(flag->kind);
        // i is below the size, so the subtraction can't wrap. A lone "--frames" leaves 1 - 0 - 1 =
        // 0 words and gives "--frames needs N".
        if (args.size() - i - 1 < count) {
            result.error = fmt::format("{} needs {}", flag->name, flag->argument);
            break;
        }
        // The words are taken by count, whatever they begin with, which lets "--where -33.9 18.4"
        // pass a negative latitude.
        result.error = Apply(*flag, std::span(args).subspan(i + 1, count), result.options);
        if (flag->given) result.options.*(flag->given) = true;
        // Keeps the table's name, not the typed one, so -h is noted as --help.
        seen.push_back(flag->name);
        i += count;
    }
    if (!result.error.empty()) return result;
    const auto given = [&](std::string_view name) { return std::find(seen.begin(), seen.end(), name) != seen.end(); };
    // Checked after the loop so that the order of the flags doesn't matter: --screenshot may stand
    // before or after --frames.
    for (const Needs& rule : kNeeds) {
        if (given(rule.flag) && !given(rule.other) && (rule.orElse.empty() || !given(rule.orElse))) {
            result.error = fmt::format("{} needs {} {}", rule.flag, rule.other, Find(rule.other)->argument);
            break;
        }
    }
    return result;
}

}  // namespace shoal
