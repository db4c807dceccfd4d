#pragma once

#include <string>

#include "flow/LaunchOptions.h"

namespace shoal {

// A headless run driven by the bot, a recording or nothing, with the run's clock (RunClock), the
// level summary and the level limit. Records the input when asked. Returns the exit code.
int RunAutoplay(const LaunchOptions& options);

// Whether the command line asks for such a run.
bool WantsAutoplayRun(const LaunchOptions& options);

}  // namespace shoal
