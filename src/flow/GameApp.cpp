#include "flow/GameApp.h"

#include <fmt/format.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>

#include "flow/GameBase.h"
#include "flow/GameFrame.h"
#include "flow/GameScene.h"
#include "flow/PlayerData.h"
#include "flow/SeaPreview.h"
#include "flow/SplashUI.h"
#include "flow/StartScene.h"
#include "platform/Backend.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Renderer.h"
#include "platform/Services.h"
#include "platform/Time.h"
#include "platform/analytics/AnalyticsLog.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/SqlitePreferences.h"
#include "platform/remote/FileRemoteValues.h"
#include "platform/remote/RemoteConfig.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Scheduler.h"
#include "platform/scene/World.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiSystem.h"
#include "progression/GameConfig.h"
#include "progression/GameOptions.h"
#include "progression/PrefKeys.h"

namespace shoal {

GameApp::GameApp(LaunchOptions options) : _options(std::move(options)) {}

GameApp::~GameApp() {
    StopServices();
}

void GameApp::StartServices() {
    _dataDir = ResolvePlayerDataDirectory(_options.dataDir);
    std::error_code ec;
    std::filesystem::create_directories(_dataDir, ec);
    if (ec) Log::Warning(fmt::format("[game] cannot create data directory {}: {}", _dataDir.string(), ec.message()));
    Log::OpenFile(_dataDir / "shoal.log");

    const uint64_t seed =
        _options.seed.value_or(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    Random::Seed(seed);

    AnalyticsLogSettings analytics;
    analytics.sessionId = MakeAnalyticsSessionId(_options.seed);
    AnalyticsSlot::emplace<AnalyticsLog>(std::make_unique<AnalyticsFile>(_dataDir / "analytics.jsonl"),
                                         std::move(analytics));

    _prefs = std::make_unique<SqlitePreferences>(_dataDir / "prefs.sqlite");
    PlayerPrefs::Install(_prefs.get());

    _remoteValues = std::make_unique<FileRemoteValues>(_dataDir / "remote.json");
    _remoteConfig = std::make_unique<RemoteConfig>(*_remoteValues);
    GameConfig::InstallRemote(_remoteValues.get());
}

void GameApp::StopServices() {
    GameConfig::InstallRemote(nullptr);
    PlayerPrefs::Install(nullptr);
    _remoteConfig.reset();
    _remoteValues.reset();
    _prefs.reset();
}

void GameApp::RegisterScenes() {
    StartSceneSettings start;
    start.remoteConfig = _remoteConfig.get();
    if (_options.splashDuration) start.splashDuration = *_options.splashDuration;
    SceneManager::Register(kStartScene, [start] { BuildStartScene(start); });
    GameSceneSettings game;
    if (_options.fish >= 0) game.fish = _options.fish;
    game.seed = static_cast<uint32_t>(_options.seed.value_or(1));
    SceneManager::Register(SplashUI::kGameScene, [game] { BuildGameScene(game); });
}

int GameApp::Run(IBackend& backend) {
    StartServices();
    RegisterScenes();
    InstallGameFrame();
    Log::Message(fmt::format("[game] backend: {}, data: {}", backend.Name(), _dataDir.string()));

    // The remote configuration counts down from the very start, before any scene.
    StartRemoteConfigUpdates(*_remoteConfig);
    SceneManager::LoadScene(kStartScene);
    GameBase::Init();

    RunLimits limits;
    limits.maxFrames = _options.frames;
    limits.everyFrameDrawn = !_options.screenshot.empty();
    const int code = Engine::Run(backend, limits);
    MakeSummary(Time::FrameCount());
    // The scene goes before the services it uses, and everything before static storage ends at exit.
    Services::ResetAll();
    return code;
}

void GameApp::MakeSummary(int64_t frames) {
    nlohmann::json summary;
    summary["frames"] = frames;
    summary["scene"] = SceneManager::ActiveScene();
    summary["scenes_loaded"] = SceneManager::History();
    nlohmann::json states = nlohmann::json::array();
    for (DriverState state : GameBase::StatesVisited()) states.push_back(DriverStateName(state));
    summary["driver_states"] = states;
    summary["init_game_base"] = GameBase::GameBaseInitialised();
    summary["seed"] = Random::CurrentSeed();
    summary["seconds_since_previous_start"] =
        std::chrono::duration<double>(GameOptions::OpenSysTimeDifference()).count();

    // The player's state as the game holds it, and the stored start time.
    nlohmann::json persistent;
    persistent["Coins"] = GameOptions::Coins();
    persistent["Mission"] = GameOptions::Mission();
    persistent["Boss"] = GameOptions::Boss();
    persistent["FishSkin"] = GameOptions::FishSkin();
    persistent["Latitude"] = GameOptions::Latitude();
    persistent["Longitude"] = GameOptions::Longitude();
    persistent["uPower"] = GameOptions::UPowerLevel();
    persistent["uFish"] = GameOptions::UFishLevel();
    persistent["uBonus"] = GameOptions::UBonusLevel();
    persistent["HighFishScore"] = GameOptions::HighFishScore();
    persistent["Sound"] = GameOptions::Sound();
    persistent["Vibrate"] = GameOptions::Vibrate();
    persistent["NewUnlock"] = GameOptions::NewUnlock();
    if (PlayerPrefs::HasKey(PrefKeys::OpenSysTime)) {
        persistent["OpenSysTime"] = PlayerPrefs::GetString(PrefKeys::OpenSysTime);
    }
    summary["persistent"] = persistent;
    if (SeaPreview* sea = World::FindObjectOfType<SeaPreview>(true)) summary["fish_eaten_in_the_sea"] = sea->eaten();
    _summary = summary.dump();

    if (_options.summaryFile.empty()) return;
    std::ofstream out(_options.summaryFile);
    if (!out) {
        Log::Warning(fmt::format("[game] cannot write summary {}", _options.summaryFile));
        return;
    }
    out << summary.dump(2) << '\n';
    if (!out) Log::Warning(fmt::format("[game] cannot write summary {}", _options.summaryFile));
}

}  // namespace shoal
