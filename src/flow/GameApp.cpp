/*
 * Carries one run of the game from start-up to its exit code. Run starts the services on the
 * player's data directory, registers the two scenes, lets the engine loop until it ends, then
 * records the outcome as JSON. The order matters: the scenes take pointers to objects
 * StartServices creates, and the summary reads game state that the final reset clears away. The
 * stores and the remote configuration belong to the GameApp and last until its destructor, while
 * other code reaches them through raw pointers installed here.
 */
#include "flow/GameApp.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "flow/GameBase.h"
#include "flow/GameFrame.h"
#include "flow/GameScene.h"
#include "flow/PlayerData.h"
#include "flow/SplashUI.h"
#include "flow/StartScene.h"
#include "platform/Backend.h"
#include "platform/Engine.h"
#include "platform/Lang.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Renderer.h"
#include "platform/Resources.h"
#include "platform/SafeFile.h"
#include "platform/Services.h"
#include "platform/Time.h"
#include "platform/ads/SimulatedAdService.h"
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
#include "screens/settings/DevAids.h"
#include "services/GameHaptics.h"
#include "services/GameMusic.h"
#include "services/GameSounds.h"

namespace shoal {

GameApp::GameApp(LaunchOptions options) : _options(std::move(options)) {}

GameApp::~GameApp() {
    StopServices();
}

void GameApp::StartServices() {
    _dataDir = ResolvePlayerDataDirectory(_options.dataDir);
    // With an error code passed in, create_directories reports failure without throwing, so a
    // directory that cannot be made costs a warning and start-up goes on.
    std::error_code ec;
    std::filesystem::create_directories(_dataDir, ec);
    if (ec) Log::Warning(fmt::format("[game] cannot create data directory {}: {}", _dataDir.string(), ec.message()));
    Log::OpenFile(_dataDir / "shoal.log");

    // Without a seed option the clock's tick count is used, so runs differ; with one, the engine's
    // random numbers and the ad service below start from the same value each time.
    const uint64_t seed =
        _options.seed.value_or(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    Random::Seed(seed);

    AnalyticsLogSettings analytics;
    analytics.sessionId = MakeAnalyticsSessionId(_options.seed);
    AnalyticsSlot::emplace<AnalyticsLog>(std::make_unique<AnalyticsFile>(_dataDir / "analytics.jsonl"),
                                         std::move(analytics));

    _prefs = std::make_unique<SqlitePreferences>(_dataDir / "prefs.sqlite");
    // Only a raw pointer is handed over; _prefs keeps ownership, so StopServices uninstalls it
    // before freeing the store.
    PlayerPrefs::Install(_prefs.get());
    // The language needs the store: the player's choice is remembered there.
    Lang::Init(_options.lang);
    DevAids::SetEnabled(_options.dev);

    _remoteValues = std::make_unique<FileRemoteValues>(_dataDir / "remote.json");
    // Built on _remoteValues, so it is created after it and released before it.
    _remoteConfig = std::make_unique<RemoteConfig>(*_remoteValues);
    GameConfig::InstallRemote(_remoteValues.get());

    AdServiceSettings ads = LoadAdServiceSettings();
    // Without --ads every ad is there.
    switch (_options.ads.mode) {
        // The modes listed here replace the fill rate that was loaded: Default and Always give 1,
        // Never gives 0, and Fill passes the option's number on unchanged, so 0.25 stays 0.25.
        case AdsMode::Default:
        case AdsMode::Always: ads.fillRate = 1.0f; break;
        case AdsMode::Never: ads.fillRate = 0.0f; break;
        case AdsMode::Fill: ads.fillRate = static_cast<float>(_options.ads.fill); break;
    }
    ads.seed = seed;
    // Run sets _windowed from the backend before it calls StartServices; set later, it would still
    // be false here.
    ads.placeholders = _windowed;
    ads.remote = _remoteValues.get();
    Locator<IAdService, ServiceTier::Platform>::emplace<SimulatedAdService>(std::move(ads));

    // Feedback: rumble and sounds through whatever audio the backend installed, music for the run.
    GameHaptics::Install();
    GameSounds::Start();
    GameMusic::Create(GameMusic::DefaultPlayList());
}

// Users go before what they use: first the ad service, which was given a pointer to the remote
// values, then the installed pointers, and last the objects themselves. Resetting an empty
// unique_ptr does nothing, so this also suits an app whose Run was never called.
void GameApp::StopServices() {
    Locator<IAdService, ServiceTier::Platform>::reset();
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
    // The settings are captured by value, so each load of the scene starts from the same ones. The
    // remote configuration inside them is a bare pointer, which is why StartServices has to come
    // first.
    SceneManager::Register(kStartScene, [start] { BuildStartScene(start); });
    GameSceneSettings game;
    // A negative count means none was given and keeps the scene's default; 0 is passed on as a
    // real count.
    if (_options.fish >= 0) game.fish = _options.fish;
    // Unlike the engine's generator, the scene falls back to the fixed seed 1. The cast keeps the
    // low 32 bits, so 4294967297 also becomes 1.
    game.seed = static_cast<uint32_t>(_options.seed.value_or(1));
    SceneManager::Register(SplashUI::kGameScene, [game] { BuildGameScene(game); });
}

int GameApp::Run(IBackend& backend) {
    _windowed = backend.RealTime();
    StartServices();
    RegisterScenes();
    InstallGameFrame();
    // One line that tells one start from the next in the log file.
    const auto now = std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
    Log::Message(fmt::format(
        "[game] start {:%Y-%m-%d %H:%M:%S} UTC, shoal {}, backend: {}, data: {}, game files: {}, seed {}", now,
        SHOAL_VERSION, backend.Name(), _dataDir.string(), Resources::DataDirectory().string(), Random::CurrentSeed()));

    // The remote configuration counts down from the very start, before any scene.
    StartRemoteConfigUpdates(*_remoteConfig);
    SceneManager::LoadScene(kStartScene);
    GameBase::Init();

    RunLimits limits;
    limits.maxFrames = _options.frames;
    limits.everyFrameDrawn = !_options.screenshot.empty();
    limits.drawEvery = static_cast<int>(DrawEvery(_options));
    // The engine's own code wins: 3 stays 3 even if the summary fails, and only 0 turns into 1.
    // The summary is made before ResetAll because it reads the scene history, driver states and
    // player options.
    int code = Engine::Run(backend, limits);
    // A summary asked for and not written is a failed run, whatever the game did.
    if (!MakeSummary(Time::FrameCount()) && code == 0) code = 1;
    // The scene goes before the services it uses, and everything before static storage ends at exit.
    Services::ResetAll();
    return code;
}

bool GameApp::MakeSummary(int64_t frames) {
    nlohmann::json summary;
    summary["frames"] = frames;
    summary["scene"] = SceneManager::ActiveScene();
    summary["scenes_loaded"] = SceneManager::History();
    // Made an array explicitly, so a run that visited no state yields [] and not null.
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
    // The key is left out when no start time is stored, so a reader can tell that from an empty
    // text.
    if (PlayerPrefs::HasKey(PrefKeys::OpenSysTime)) {
        persistent["OpenSysTime"] = PlayerPrefs::GetString(PrefKeys::OpenSysTime);
    }
    summary["persistent"] = persistent;
    // Called after the built-in keys are set and before either text is made, so the extension can
    // add to or replace them and shows up in both.
    if (_extendSummary) _extendSummary(summary);
    // Stored texts may hold bytes that are not UTF-8; they are replaced rather than thrown over.
    constexpr auto kReplace = nlohmann::json::error_handler_t::replace;
    // Set before the file is tried, so Summary() has its text even when writing fails. This copy
    // is a single line; the file gets a two-space indent.
    _summary = summary.dump(-1, ' ', false, kReplace);

    if (_options.summaryFile.empty()) return true;
    // Write returns a description of the problem, and an empty one means success.
    const std::string problem = SafeFile::Write(_options.summaryFile, summary.dump(2, ' ', false, kReplace) + '\n');
    if (problem.empty()) return true;
    Log::Warning(fmt::format("[game] cannot write summary {}: {}", _options.summaryFile, problem));
    return false;
}

}  // namespace shoal
