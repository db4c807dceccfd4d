#pragma once

#include <cstdint>
#include <string>

namespace shoal {

struct FishDemoOptions {
    int fish = 2000;
    int64_t frames = -1;     // < 0: until the window closes (600 headless)
    std::string screenshot;  // with frames: write frame N to this PNG and exit
    bool headless = false;
    uint64_t seed = 1;
    std::string dataDir;
};

// A school of every fish kind flocking after a stick-steered shark that eats them. A window
// (offscreen when there is no display) or, headless, the same frames recorded.
int RunFishDemo(const FishDemoOptions& options);

}  // namespace shoal
