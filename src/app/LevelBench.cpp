// `shoal --bench level`: the game scene headless at a chosen level, the shark steered on a fixed
// path through its tank, and the cost of a frame measured.
#include <fmt/format.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <string_view>
#include <vector>

#include "app/Modes.h"
#include "flock/BoidSystem.h"
#include "flow/GameBase.h"
#include "flow/GameFrame.h"
#include "flow/GameScene.h"
#include "map/GameMap.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/Time.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/jobs/JobSystem.h"
#include "platform/prefs/InMemoryPreferences.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "progression/GameConfig.h"
#include "progression/GameOptions.h"

namespace shoal {
namespace {

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<size_t>(
        std::clamp(p * static_cast<double>(values.size() - 1), 0.0, static_cast<double>(values.size() - 1)));
    return values[at];
}

}  // namespace

int RunLevelBench(const LaunchOptions& options) {
    const int level = static_cast<int>(std::max<int64_t>(0, options.level));
    const int tank = static_cast<int>(options.fishTank >= 0 ? options.fishTank : level);
    const int64_t frames = options.frames > 0 ? options.frames : 600;
    Log::SetEcho(false);
    jobs::SetThreadCount(options.threads);
    Random::Seed(options.seed.value_or(1));

    InMemoryPreferences prefs;
    PlayerPrefs::Install(&prefs);
    GameConfig::InitDefaults();
    GameOptions::Init();
    GameOptions::SetMission(level);
    GameOptions::SetUFishLevel(tank);

    HeadlessBackend backend;
    InstallGameFrame();
    BuildGameScene();
    // The first level's guides seen, so they do not pause the measured frames.
    PlayerPrefs::SetString("FishGuide1", "noFirst");
    PlayerPrefs::SetString("FishGuide2", "noFirst");
    Engine::Step(backend, true);  // the menu, its tank
    // Into a level as a player gets there: the menu's start button, then past the offer to mark
    // the mission's fish once the HUD is up.
    const auto click = [](std::string_view path) {
        for (GameObject* root : World::Current().Roots()) {
            if (root->name() != "GameCanvas") continue;
            GameObject* object = root->Find(path);
            Button* button = object != nullptr ? object->GetComponent<Button>() : nullptr;
            if (button != nullptr && object->activeInHierarchy()) button->Click();
        }
    };
    click("UI/Menu/Start");
    for (int i = 0; i < 30; ++i) Engine::Step(backend, true);
    click("UI/InGame/SignPanel/SignCard/SignClose");
    const int tankFish = GameOptions::UFishInTank(tank);

    // A slow figure of eight through the tank, the stick always held.
    std::vector<double> wall;
    std::vector<double> cpu;
    wall.reserve(static_cast<size_t>(frames));
    cpu.reserve(static_cast<size_t>(frames));
    for (int64_t f = 0; f < frames; ++f) {
        const float t = static_cast<float>(f) / 60.0f;
        Input::SetStick(float2(std::sin(t * 0.9f), std::cos(t * 0.45f)));
        const double w0 = Time::Clock().MonotonicSeconds();
        const double c0 = CpuSeconds();
        Engine::Step(backend, true);
        cpu.push_back((CpuSeconds() - c0) * 1000.0);
        wall.push_back((Time::Clock().MonotonicSeconds() - w0) * 1000.0);
    }
    std::cout << fmt::format(
                     R"({{"bench":"level","level":{},"fish_tank":{},"tank_fish":{},"frames":{},"threads":{},)"
                     R"("wall_ms_median":{:.3f},"wall_ms_p95":{:.3f},"cpu_ms_median":{:.3f},"cpu_ms_p95":{:.3f},)"
                     R"("fish_eaten":{},"map_cells":{},"fish_alive":{},"state":"{}"}})",
                     level, tank, tankFish, frames, options.threads, Percentile(wall, 0.5), Percentile(wall, 0.95),
                     Percentile(cpu, 0.5), Percentile(cpu, 0.95), GameOptions::LevelFishes,
                     GameMap::Instance() ? GameMap::Instance()->chunks().size() : 0, BoidSystem::NrOfBoidsAlive,
                     DriverStateName(GameBase::State()))
              << '\n';
    Services::ResetAll();
    PlayerPrefs::Install(nullptr);
    return 0;
}

}  // namespace shoal
