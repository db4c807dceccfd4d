// Plain driver of the flock benchmark and demo (Google Benchmark's main is not used here: the JSON
// line is the output). Usage: shoal_bench_flock [--fish N] [--threads T] [--frames F] [--obstacles O]
// [--targets K] [--seed S] [--demo]
#include <cstdlib>
#include <iostream>
#include <string>

#include "benchsupport/FlockBench.h"
#include "platform/Log.h"

int main(int argc, char** argv) {
    shoal::FlockBenchOptions o;
    bool demo = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> long long { return i + 1 < argc ? std::atoll(argv[++i]) : 0; };
        if (a == "--fish")
            o.fish = static_cast<int>(next());
        else if (a == "--threads")
            o.threads = static_cast<int>(next());
        else if (a == "--frames")
            o.frames = static_cast<int>(next());
        else if (a == "--obstacles")
            o.obstacles = static_cast<int>(next());
        else if (a == "--targets")
            o.targets = static_cast<int>(next());
        else if (a == "--seed")
            o.seed = static_cast<uint64_t>(next());
        else if (a == "--demo")
            demo = true;
        else {
            std::cerr << "unknown option " << a << '\n';
            return 2;
        }
    }
    shoal::Log::SetEcho(false);
    if (demo) return shoal::RunFlockDemo(o.fish, o.frames, o.seed, std::cout);
    return shoal::RunFlockBench(o, std::cout);
}
