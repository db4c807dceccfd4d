// shoal: the game, its headless runs, its demos and its designer tools.
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/Modes.h"
#include "flow/LaunchOptions.h"

// A successful run returns the chosen mode's own exit code, so 2 for a bad command line must be
// told apart from it by the message on stderr.
int main(int argc, char** argv) {
    using namespace shoal;
    const std::vector<std::string> args(argv + 1, argv + argc);
    const LaunchParse parse = ParseLaunchOptions(args);
    if (!parse.error.empty()) {
        std::cerr << "shoal: " << parse.error << '\n';
        return 2;
    }
    const LaunchOptions& options = parse.options;
    if (options.help) {
        std::cout << LaunchUsage();
        return 0;
    }
    // The first match wins, so the order of these tests is the precedence: with evalGiven and a
    // bench of "flock" both set, RunEval runs and the bench does not.
    if (options.evalGiven) return RunEval(options);
    if (options.where) return RunWhere(options);
    if (options.inspectCell) return RunInspectCell(options);
    if (options.checkData) return RunCheckData(options);
    if (options.bench == "flock") return RunFlockBenchMode(options);
    if (options.bench == "startup") return RunStartupBench(options);
    if (options.bench == "level") return RunLevelBench(options);
    if (options.demo == "fish") return RunFishDemoMode(options);
    // A fish count of 0 or more opens the demo when there is no window to draw in; otherwise it
    // goes on to RunGame.
    if (options.fish >= 0 && (options.headless || !HasDisplay())) return RunHeadlessFlockDemo(options);
    return RunGame(options);
}
