#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace shoal {

// A place on the globe given on the command line, degrees.
struct GeoPoint {
    double latitude = 0;
    double longitude = 0;
};

// How the simulated ads answer (--ads): the game's default, always ready, never ready, or ready for a
// share of the requests.
enum class AdsMode { Default, Always, Never, Fill };

struct AdsSetting {
    AdsMode mode = AdsMode::Default;
    double fill = 0;  // with Fill: the share of requests that find an ad, 0...1
};

// What the command line asked for. Each field is set by one flag of the table in LaunchOptions.cpp.
struct LaunchOptions {
    bool help = false;
    bool headless = false;
    std::optional<uint64_t> seed;
    int64_t frames = -1;     // < 0: until quit
    int64_t drawEvery = -1;  // headless: draw one step in N; < 0: every step, every fourth with --autoplay
    std::string dataDir;
    std::string summaryFile;
    std::optional<float> splashDuration;

    // Tools and benchmarks instead of the game.
    std::string eval;  // --eval CONDITION
    bool evalGiven = false;
    std::vector<std::pair<std::string, double>> vars;  // --var name=value
    std::string bench;                                 // --bench flock|startup
    std::string demo;                                  // --demo fish
    int fish = -1;
    int threads = 0;
    std::string screenshot;

    // Parsed and kept for the parts of the game that act on them.
    bool autoplay = false;
    int64_t levels = -1;  // < 0: until quit
    AdsSetting ads;
    std::string recordFile;
    std::string replayFile;
    std::string lang;  // "zh" or "en"; empty: the game's own
    bool dev = false;
    std::optional<GeoPoint> inspectCell;
    int64_t level = -1;     // with --inspect-cell or --bench level
    int64_t fishTank = -1;  // with --bench level; < 0: the level
    std::optional<GeoPoint> where;
    bool checkData = false;
};

struct LaunchParse {
    LaunchOptions options;
    std::string error;  // one line; empty when the command line is fine
};

LaunchParse ParseLaunchOptions(const std::vector<std::string>& args);
// One step in how many a headless run draws: --draw-every, else every fourth for the bot (it needs
// no picture; the draw code still runs), else every step.
int64_t DrawEvery(const LaunchOptions& options);
// The --help text, one line per flag of the table.
const char* LaunchUsage();

}  // namespace shoal
