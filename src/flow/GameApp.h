#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "flow/LaunchOptions.h"

namespace shoal {

class IBackend;
class FileRemoteValues;
class RemoteConfig;
class SqlitePreferences;

// The game put together: the player's data directory, the services installed at start-up, the
// scenes and the frame's hooks. Run drives the engine until the frame limit or a quit.
class GameApp {
public:
    explicit GameApp(LaunchOptions options);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    int Run(IBackend& backend);
    // What the run did, as JSON: frames, scenes, driver states, the player's state (after Run).
    const std::string& Summary() const { return _summary; }

    // Adds to the summary before it is written (the levels of an autoplay run).
    void ExtendSummary(std::function<void(nlohmann::json&)> extension) { _extendSummary = std::move(extension); }

    const std::filesystem::path& PlayerDataDirectory() const { return _dataDir; }
    RemoteConfig& Remote() { return *_remoteConfig; }

    static constexpr const char* kStartScene = "start";

private:
    void StartServices();
    void RegisterScenes();
    // False (with a log line) when the summary file asked for could not be written.
    bool MakeSummary(int64_t frames);
    void StopServices();

    LaunchOptions _options;
    std::filesystem::path _dataDir;
    bool _windowed = false;  // a window shows the ad service's placeholders
    std::unique_ptr<SqlitePreferences> _prefs;
    std::unique_ptr<FileRemoteValues> _remoteValues;
    std::unique_ptr<RemoteConfig> _remoteConfig;
    std::string _summary;
    std::function<void(nlohmann::json&)> _extendSummary;
};

}  // namespace shoal
