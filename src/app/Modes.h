#pragma once

#include "flow/LaunchOptions.h"

namespace shoal {

// When the process started, for the start-up benchmark.
class StartupClock {
public:
    static double SecondsSinceProcessStart();
};

bool HasDisplay();

int RunGame(const LaunchOptions& options);
int RunEval(const LaunchOptions& options);
// --where LAT LON: land or sea, as JSON.
int RunWhere(const LaunchOptions& options);
// --inspect-cell LAT LON --level L [--fish-tank N]: what that map cell generates, as JSON.
int RunInspectCell(const LaunchOptions& options);
// --check-data: every problem of the game's data on its own line; 1 when there is one.
int RunCheckData(const LaunchOptions& options);
int RunFlockBenchMode(const LaunchOptions& options);
int RunHeadlessFlockDemo(const LaunchOptions& options);
int RunFishDemoMode(const LaunchOptions& options);
// Time from process start to the first frame of the game scene, and peak resident memory.
int RunStartupBench(const LaunchOptions& options);
// The game scene at --level L with a steered shark: median and p95 of a frame.
int RunLevelBench(const LaunchOptions& options);

}  // namespace shoal
