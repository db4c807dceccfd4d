#include "flow/LaunchOptions.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

#include "platform/ads/AdServiceSettings.h"

namespace shoal {
namespace {

template <typename T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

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

}  // namespace

const char* LaunchUsage() {
    return "usage: shoal [options]\n"
           "  --headless            run without a window (also when there is no display)\n"
           "  --seed N              seed of the run's random source\n"
           "  --frames N            stop after N frames\n"
           "  --data-dir DIR        player data directory (default $XDG_DATA_HOME/shoal)\n"
           "  --summary FILE        write a JSON summary of the run at exit\n"
           "  --splash-duration S   seconds the splash stays at least\n"
           "  --ads always|never|F  ads: always ready, never, or found with fill rate F in [0, 1]\n"
           "  --fish N              headless: run a school of N fish around a moving shark\n"
           "  --demo fish           window demo: a school that follows the steered shark\n"
           "  --screenshot FILE     with --frames N: write a PNG of frame N and exit\n"
           "  --bench flock|startup benchmarks (flock: --fish N --threads T --frames F)\n"
           "  --threads T           worker threads (0: all cores)\n"
           "  --eval CONDITION      evaluate a mission condition; --var name=value sets variables\n"
           "  --help                this text\n";
}

LaunchParse ParseLaunchOptions(const std::vector<std::string>& args) {
    LaunchParse result;
    LaunchOptions& o = result.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                result.error = fmt::format("{} needs a value", arg);
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--seed") {
            uint64_t seed = 0;
            if (!value(text)) break;
            if (!ParseNumber(text, seed)) {
                result.error = fmt::format("--seed wants a non-negative integer, not '{}'", text);
                break;
            }
            o.seed = seed;
        } else if (arg == "--frames" || arg == "--fish" || arg == "--threads") {
            int64_t n = 0;
            if (!value(text)) break;
            if (!ParseNumber(text, n) || n < 0 || n > 2'000'000'000) {
                result.error = fmt::format("{} wants a non-negative integer, not '{}'", arg, text);
                break;
            }
            if (arg == "--frames") o.frames = n;
            if (arg == "--fish") o.fish = static_cast<int>(n);
            if (arg == "--threads") o.threads = static_cast<int>(n);
        } else if (arg == "--data-dir") {
            if (!value(o.dataDir)) break;
        } else if (arg == "--summary") {
            if (!value(o.summaryFile)) break;
        } else if (arg == "--screenshot") {
            if (!value(o.screenshot)) break;
        } else if (arg == "--splash-duration") {
            double seconds = 0;
            if (!value(text)) break;
            if (!ParseFloat(text, seconds) || seconds < 0) {
                result.error = fmt::format("--splash-duration wants seconds, not '{}'", text);
                break;
            }
            o.splashDuration = static_cast<float>(seconds);
        } else if (arg == "--ads") {
            if (!value(o.ads)) break;
            if (!ParseAdFill(o.ads)) {
                result.error = fmt::format("--ads wants always, never or a fill rate in [0, 1], not '{}'", o.ads);
                break;
            }
        } else if (arg == "--bench") {
            if (!value(o.bench)) break;
            if (o.bench != "flock" && o.bench != "startup") {
                result.error = fmt::format("unknown benchmark '{}' (flock, startup)", o.bench);
                break;
            }
        } else if (arg == "--demo") {
            if (!value(o.demo)) break;
            if (o.demo != "fish") {
                result.error = fmt::format("unknown demo '{}' (fish)", o.demo);
                break;
            }
        } else if (arg == "--eval") {
            if (!value(o.eval)) break;
            o.evalGiven = true;
        } else if (arg == "--var") {
            if (!value(text)) break;
            const size_t eq = text.find('=');
            double number = 0;
            if (eq == std::string::npos || eq == 0 || !ParseFloat(text.substr(eq + 1), number)) {
                result.error = fmt::format("--var wants name=number, not '{}'", text);
                break;
            }
            o.vars.emplace_back(text.substr(0, eq), number);
        } else {
            result.error = fmt::format("unknown option '{}' (try --help)", arg);
            break;
        }
    }
    return result;
}

}  // namespace shoal
