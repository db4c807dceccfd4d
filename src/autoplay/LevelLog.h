#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "flow/GameBase.h"
#include "platform/Event.h"

namespace shoal {

// One level as the run's summary shows it.
struct LevelRecord {
    int index = 0;       // 1, 2, … in this run
    int mission = 0;     // the stored mission number at its start (the day is mission + 1)
    std::string kind;    // ordinary, gold, boss, adventure
    std::string result;  // win, fail, end (adventure), unfinished (the run stopped during it)
    int64_t frames = 0;  // frames played (a revive's pause not counted)
    int fish = 0;
    int sharks = 0;
    int levelCoins = 0;  // the coins the level counted in play (paid or not)
    bool revived = false;
    bool bossEaten = false;
    int walletAtStart = 0;
    int walletAfter = 0;            // once the level is settled: back at the menu
    int spentBefore = 0;            // coins spent at the menu before this level (upgrades, skins)
    int gainedBefore = 0;           // coins that came at the menu before it (welcome back, achievements)
    int spentDuring = 0;            // coins spent from its start until it was settled (a late unlock)
    std::array<int, 3> upgrades{};  // power, fish tank, coin bonus at its start
    std::string skin;
    int newUnlock = 0;                 // the new-skin progress after it
    std::vector<int64_t> frameMicros;  // how long each of its frames took, while it runs
    double frameMsP50 = 0;             // once settled: the frame times' median and 99th percentile
    double frameMsP99 = 0;

    double Seconds() const;
    // What it paid: a purchase charged while it ran is spending, not a loss.
    int CoinsEarned() const { return walletAfter - walletAtStart + spentDuring; }
    int CoinsSpent() const { return spentBefore + spentDuring; }
    // Frame time percentile in milliseconds (nearest rank) of the frames kept; 0 without frames.
    double FrameMs(double percentile) const;
};

// Follows the game driver from frame to frame and cuts the run into levels: a level begins when
// play starts (a revive continues it), ends when play stops and is settled back at the menu,
// where the coins it paid are in the wallet. Reads the game's state; changes nothing.
class LevelLog {
public:
    // At the start of every frame, with the time the frame before took.
    void OnFrameStart(int64_t previousFrameMicros);
    // The run is over: a level still open is closed as it stands.
    void Finish();

    int Settled() const { return static_cast<int>(_levels.size()); }
    const std::vector<LevelRecord>& Levels() const { return _levels; }
    // Called once for each settled level.
    std::function<void(const LevelRecord&)> onSettled;

    // {"levels": [...], "totals": {...}}.
    void WriteJson(nlohmann::json& out) const;

private:
    void Begin();
    void EndPlay();
    void Settle(const char* unfinished = nullptr);
    static int Wallet();

    std::optional<LevelRecord> _current;
    bool _playEnded = false;
    bool _wasInPlay = false;
    std::optional<int> _lastWallet;
    int _spentSince = 0;
    int _gainedSince = 0;
    std::vector<LevelRecord> _levels;
    // Every settled level's frame times by duration in µs, for the run's percentiles: a settled
    // level keeps only its own two figures, so a long run's memory stays flat.
    std::map<int64_t, int64_t> _frameCounts;
    // The driver's level-end event: the level's counts are read there, before the menu resets them.
    EventToken _endToken = 0;
    bool _subscribed = false;
};

}  // namespace shoal
