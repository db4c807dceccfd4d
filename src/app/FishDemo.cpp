/*
 * Runs the sea and the shark without the rest of the game, either in a window or headless. The
 * entry point resets the shared statics, picks a backend and hands it to one common frame loop,
 * which builds the demo, steps the engine and prints a JSON summary. The demo object owns the
 * scene for that time: it counts eaten fish through an event and tears the engine and world down
 * when it goes.
 */
#include "app/FishDemo.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "actors/PlayerTargetBehaviour.h"
#include "flock/BoidComponents.h"
#include "flock/BoidSystem.h"
#include "flock/FlockWorld.h"
#include "flock/GameFishes.h"
#include "flow/GameFrame.h"
#include "flow/GameScene.h"
#include "flow/PlayerData.h"
#include "game/GameCore.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/sdl/SdlBackend.h"
#include "progression/GameOptions.h"
#include "render/Atlas.h"

namespace shoal {
namespace {

// The game's sea on its own: schools of every kind around the player's shark, which the stick
// steers and which never runs out of health.
class Demo {
public:
    explicit Demo(const FishDemoOptions& options) {
        _player = &BuildSeaAndShark();
        // No frame has been stepped yet, so the pending starts are run by hand before the shark is
        // reset and set playing.
        World::Current().RunStarts();
        _player->Reset();
        _player->SetPlaying(true);
        GameCore::Pause = false;
        GameOptions::Adventure = true;  // free swimming: no end, no growth
        Input::SetTouchControlsEnabled(true);
        InstallGameFrame();
        GameFishes::Spawn(options.fish, 20);
        // The handler holds this object's address, so the destructor has to drop the subscription.
        _logToken = BoidSystem::KilledBoidTypeAt.Subscribe([this](int, int, float3) {
            ++_eaten;
            // Logs only when a fish is eaten on a frame whose number divides by 300, so a quiet
            // frame 300 prints nothing.
            if (Time::FrameCount() % 300 == 0)
                Log::Message(fmt::format("[demo] eaten: {} alive: {}", eaten(), alive()));
        });
    }

    ~Demo() {
        BoidSystem::KilledBoidTypeAt.Unsubscribe(_logToken);
        Engine::Reset();
        World::Reset();
    }

    int64_t eaten() const { return _eaten; }
    int64_t alive() const {
        FlockWorld* world = FlockWorld::Current();
        return world ? world->Entities().Query<BoidGroup>().Count() : 0;
    }

private:
    PlayerTargetBehaviour* _player = nullptr;
    EventToken _logToken = 0;
    int64_t _eaten = 0;
};

// The window is null when headless; otherwise it is the same object as the backend, passed again
// for its screenshot calls.
int RunFrames(const FishDemoOptions& options, IBackend& backend, SdlBackend* window) {
    Demo demo(options);
    if (!options.screenshot.empty()) {
        // A fixed number of steps, every one drawn, the last one captured: the same picture every run.
        const int64_t frames = std::max<int64_t>(1, options.frames < 0 ? 120 : options.frames);
        // An unset frame count gives 120 steps and 0 gives one. A quit request ends the loop
        // early, before the capture is asked for.
        for (int64_t f = 1; f <= frames && !Engine::QuitRequested(); ++f) {
            // Asked for ahead of the step, so that the step about to be drawn is the one captured.
            if (f == frames && window) window->RequestScreenshot(options.screenshot);
            Engine::Step(backend, true);
        }
    } else {
        RunLimits limits;
        // Unset means 600 frames headless, where no window can be closed to end the run; with a
        // window the negative value is passed on.
        limits.maxFrames = options.frames < 0 && options.headless ? 600 : options.frames;
        Engine::Run(backend, limits);
    }
    // Printed while the demo still exists, since its destructor resets the world that the living
    // fish are counted in. Doubled braces are literal ones in fmt.
    std::cout << fmt::format("{{\"fish\":{},\"frames\":{},\"eaten\":{},\"alive\":{}}}", options.fish,
                             Time::FrameCount(), demo.eaten(), demo.alive())
              << '\n';
    if (window && !options.screenshot.empty() && window->LastScreenshot() != SdlBackend::Screenshot::Written) {
        std::cerr << "shoal: no screenshot written to " << options.screenshot << " (see the log above)\n";
        return 1;
    }
    return 0;
}

}  // namespace

int RunFishDemo(const FishDemoOptions& options) {
    Time::Reset();
    Atlas::ResetInstance();
    BoidSystem::ResetStatics();
    if (options.headless) {
        HeadlessBackend backend;
        return RunFrames(options, backend, nullptr);
    }
    SdlBackendOptions window;
    window.title = "Shoal: fish";
    if (options.screenshot.empty()) {
        window.dataDir = ResolvePlayerDataDirectory(options.dataDir);
    } else {
        // Screenshots are always 1280 × 720 and never wait for the display.
        window.vsync = false;
        window.audio = false;
    }
    SdlBackend backend(window);
    if (!backend.Ok()) {
        Log::Warning("[demo] no window: see the lines above");
        return 1;
    }
    return RunFrames(options, backend, &backend);
}

}  // namespace shoal
