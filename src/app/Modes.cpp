/*
 * Turns the parsed launch options into runs of the program's modes, each function returning an
 * exit code. Negative numbers and absent optionals stand for values the user did not give, and the
 * defaults are filled in here before the mode's own code is called. Playing the game is the
 * branching case: an automatic run goes first, then a window if one can be had, then a headless
 * run as the fallback. The startup benchmark drives the same game object headless and measures
 * against a clock taken at static initialisation.
 */
#include "app/Modes.h"

#include <fmt/format.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "actors/ActorTemplates.h"
#include "actors/SkinModels.h"
#include "autoplay/AutoplayRun.h"
#include "benchsupport/FlockBench.h"
#include "flow/GameApp.h"
#include "flow/PlayerData.h"
#include "flow/SplashUI.h"
#include "map/CellInspector.h"
#include "missions/condition/ConditionEval.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/scene/SceneManager.h"
#include "world/SeaAreas.h"
#include "world/WhereTool.h"

#if defined(SHOAL_HAS_SDL) && __has_include("app/FishDemo.h")
#include "app/FishDemo.h"
#define SHOAL_HAS_FISH_DEMO 1
#endif
#if defined(SHOAL_HAS_SDL) && __has_include("platform/sdl/SdlBackend.h")
#include "platform/sdl/SdlBackend.h"
#define SHOAL_HAS_WINDOW 1
#endif

namespace shoal {
namespace {

// Set during static initialisation, before main runs, so the measured time includes option parsing
// but not the loading of the program that comes earlier.
std::chrono::steady_clock::time_point g_processStart = std::chrono::steady_clock::now();

// Its caller is compiled only when the fish demo is left out, hence the attribute that silences
// the unused warning in other builds.
[[maybe_unused]] int NotBuilt(const char* what) {
    std::cerr << "shoal: " << what << " is not part of this build\n";
    return 2;
}

}  // namespace

double StartupClock::SecondsSinceProcessStart() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - g_processStart).count();
}

bool HasDisplay() {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (display && *display) || (wayland && *wayland);
}

int RunGame(const LaunchOptions& options) {
    // The bot, a recording and a level limit run headless, on the run's own clock.
    if (WantsAutoplayRun(options)) return RunAutoplay(options);
#ifdef SHOAL_HAS_WINDOW
    // A screenshot request tries for a window even with no display; an explicit headless option
    // rules the window out in either case.
    if (!options.headless && (HasDisplay() || !options.screenshot.empty())) {
        SdlBackendOptions windowOptions;
        windowOptions.dataDir = ResolvePlayerDataDirectory(options.dataDir);
        if (!options.screenshot.empty()) {
            windowOptions.vsync = false;
            windowOptions.dataDir.clear();  // screenshots are always 1280 x 720
        }
        SdlBackend window(windowOptions);
        if (window.Ok()) {
            // Declared after the window, so it is destroyed before it.
            GameApp app(options);
            // The last frame of the run is captured.
            if (!options.screenshot.empty() && options.frames > 0) {
                // The step holds references to the window and the options, both of which outlive
                // the run below. It is added only for a positive frame count, since otherwise
                // there is no known last frame to capture.
                Engine::Phases().Add(FramePhase::Triggers, "screenshot", StepOrder::Normal,
                                     [&window, &options](const FrameStep&) {
                                         if (Time::FrameCount() == options.frames)
                                             window.RequestScreenshot(options.screenshot);
                                     });
            }
            const int code = app.Run(window);
            // A missing picture turns the run into a failure, whatever code the game itself
            // returned.
            if (!options.screenshot.empty() && window.LastScreenshot() != SdlBackend::Screenshot::Written) {
                std::cerr << "shoal: no screenshot written to " << options.screenshot << " (see the log above)\n";
                return 1;
            }
            return code;
        }
        Log::Warning("[game] no window could be opened; running headless");
    }
#endif
    // Without a window the run is a demonstration: ten seconds of game time unless told otherwise.
    LaunchOptions headlessOptions = options;
    // Nobody can close a headless run, so an unset limit becomes 600 frames. An explicit 0 is
    // passed on as given.
    if (headlessOptions.frames < 0) headlessOptions.frames = 600;
    GameApp app(headlessOptions);
    HeadlessBackend headless;
    const int code = app.Run(headless);
    std::cout << app.Summary() << '\n';
    return code;
}

int RunEval(const LaunchOptions& options) {
    Log::SetEcho(false);
    return RunEvalMode(options.eval, options.vars, std::cout, std::cerr);
}

int RunWhere(const LaunchOptions& options) {
    // Coordinates are read without a check here, so the caller must have set them before choosing
    // this mode.
    return RunWhereMode(options.where->latitude, options.where->longitude, Resources::DataDirectory() / "land.json",
                        std::cout, std::cerr, &SeaAreas::Builtin());
}

int RunInspectCell(const LaunchOptions& options) {
    Log::SetEcho(false);
    // The templates the game registers, so the cell is made as in play.
    SkinModels::Register();
    ActorTemplates::Register();
    // A negative level becomes 0, and the tank follows the level unless it is given: level 5 with
    // no tank uses tank 5, while level 5 with tank 0 uses tank 0.
    const int level = static_cast<int>(std::max<int64_t>(0, options.level));
    const int tank = static_cast<int>(options.fishTank >= 0 ? options.fishTank : level);
    return RunInspectCellMode(options.inspectCell->latitude, options.inspectCell->longitude, level, tank,
                              options.seed.value_or(1), Resources::DataDirectory() / "land.json", std::cout, std::cerr);
}

int RunFlockBenchMode(const LaunchOptions& options) {
    Log::SetEcho(false);
    FlockBenchOptions bench;
    // Only the values given replace the benchmark's own defaults; the thread count is always
    // passed on.
    if (options.fish >= 0) bench.fish = options.fish;
    bench.threads = options.threads;
    if (options.frames >= 0) bench.frames = static_cast<int>(options.frames);
    if (options.seed) bench.seed = *options.seed;
    return RunFlockBench(bench, std::cout);
}

int RunHeadlessFlockDemo(const LaunchOptions& options) {
    return RunFlockDemo(options.fish, options.frames < 0 ? 600 : static_cast<int>(options.frames),
                        options.seed.value_or(1), std::cout);
}

int RunFishDemoMode(const LaunchOptions& options) {
#ifdef SHOAL_HAS_FISH_DEMO
    FishDemoOptions demo;
    // An unset fish count keeps the demo's default of 2000, while the frame count goes through
    // even when negative because the demo reads that itself.
    if (options.fish >= 0) demo.fish = options.fish;
    demo.frames = options.frames;
    demo.screenshot = options.screenshot;
    demo.headless = options.headless;
    demo.seed = options.seed.value_or(1);
    demo.dataDir = options.dataDir;
    return RunFishDemo(demo);
#else
    (void)options;
    return NotBuilt("--demo fish");
#endif
}

// Plays the game headless until the game scene is active, then reports the time since process
// start, the frame it happened on and the peak memory as one JSON line.
int RunStartupBench(const LaunchOptions& options) {
    LaunchOptions game = options;
    game.headless = true;
    // No splash time, so the figure measures loading and not a deliberate wait.
    game.splashDuration = 0.0f;
    // Bounds the run in case the game scene never becomes active.
    if (game.frames < 0) game.frames = 600;
    Log::SetEcho(false);
    double firstGameFrame = -1;
    int64_t firstGameFrameIndex = -1;
    {
        GameApp app(game);
        HeadlessBackend headless;
        // The first frame that runs with the game scene loaded ends the measurement.
        Engine::Phases().Add(FramePhase::Triggers, "startup-bench", StepOrder::Normal, [&](const FrameStep&) {
            // The negative start value doubles as a "not yet seen" mark, so later frames cannot
            // overwrite the first reading.
            if (firstGameFrame < 0 && SceneManager::ActiveScene() == SplashUI::kGameScene) {
                firstGameFrame = StartupClock::SecondsSinceProcessStart();
                firstGameFrameIndex = Time::FrameCount();
                Engine::Quit();
            }
        });
        app.Run(headless);
    }
    rusage usage{};
    // The resident size is a peak, so reading it after the game is gone still gives the run's
    // highest value. Linux counts it in KiB, as the output field says.
    getrusage(RUSAGE_SELF, &usage);
    std::cout << fmt::format(
                     R"({{"bench":"startup","ms_to_game_scene":{:.2f},"frame_of_game_scene":{},"peak_rss_kib":{}}})",
                     firstGameFrame * 1000.0, firstGameFrameIndex, usage.ru_maxrss)
              << '\n';
    // If the scene was never reached the line above shows -1000.00 ms and frame -1, and the exit
    // code is 1.
    return firstGameFrame < 0 ? 1 : 0;
}

}  // namespace shoal
