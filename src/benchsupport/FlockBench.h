#pragma once

#include <cstdint>
#include <ostream>

namespace shoal {

struct FlockBenchOptions {
    int fish = 10000;
    int threads = 0;  // 0 = all
    int frames = 300;
    int obstacles = 2;
    int targets = 1;
    uint64_t seed = 1;
};

// Steps a flock of schools with moving obstacles and targets and prints one JSON line: fish, threads,
// updates_per_second, median_step_ms, p95_step_ms, resident_bytes_per_fish, checksum. Returns 0.
int RunFlockBench(const FlockBenchOptions& options, std::ostream& out);

// A headless school around a moving obstacle that eats fish; prints the eaten and alive counts.
int RunFlockDemo(int fish, int frames, uint64_t seed, std::ostream& out);

}  // namespace shoal
