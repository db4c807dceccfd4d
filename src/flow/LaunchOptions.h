#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace shoal {

// What the command line asked for.
struct LaunchOptions {
    bool help = false;
    bool headless = false;
    std::optional<uint64_t> seed;
    int64_t frames = -1;  // < 0: until quit
    std::string dataDir;
    std::string summaryFile;
    std::optional<float> splashDuration;
    std::string ads = "always";  // always | never | a fill rate in [0, 1]

    // Tools and benchmarks instead of the game.
    std::string eval;  // --eval CONDITION
    bool evalGiven = false;
    std::vector<std::pair<std::string, double>> vars;  // --var name=value
    std::string bench;                                 // --bench flock|startup
    std::string demo;                                  // --demo fish
    int fish = -1;
    int threads = 0;
    std::string screenshot;
};

struct LaunchParse {
    LaunchOptions options;
    std::string error;  // one line; empty when the command line is fine
};

LaunchParse ParseLaunchOptions(const std::vector<std::string>& args);
const char* LaunchUsage();

}  // namespace shoal
