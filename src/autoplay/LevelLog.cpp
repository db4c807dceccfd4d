/*
 * Turns a run's frames into one record per level and writes them as JSON with totals. OnFrameStart
 * compares the game state with the previous call's and so opens a level, resumes it after a revive
 * or closes it; the level-end event goes through EndPlay. A level first gets its counters and a
 * provisional result, then is settled: the result is checked against the mission number, its frame
 * times are folded into a run-wide histogram and the record joins the list. Finish must come
 * before WriteJson, which sees settled levels only.
 */
#include "autoplay/LevelLog.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "actors/PlayerTargetBehaviour.h"
#include "platform/Time.h"
#include "progression/GameOptions.h"

namespace shoal {
namespace {

// Nearest rank, with no interpolation: of 4 samples the 50th percentile has rank 2 and the 99th
// ceil(3.96) = 4, the largest. The clamp keeps percentile 0 on the first sample. Takes
// microseconds by value because it sorts them, and returns milliseconds.
double Percentile(std::vector<int64_t> values, double percentile) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<size_t>(std::ceil(percentile / 100.0 * static_cast<double>(values.size())));
    return static_cast<double>(values[std::clamp<size_t>(rank, 1, values.size()) - 1]) / 1000.0;
}

// The same nearest rank over values kept as value -> how often.
double CountedPercentile(const std::map<int64_t, int64_t>& counts, double percentile) {
    int64_t total = 0;
    for (const auto& [value, count] : counts) total += count;
    if (total == 0) return 0;
    const auto rank =
        std::clamp<int64_t>(static_cast<int64_t>(std::ceil(percentile / 100.0 * static_cast<double>(total))), 1, total);
    // Walks the values in ascending key order until the running count reaches the rank. With 16000
    // counted 3 times and 33000 once, the 50th percentile has rank 2 and gives 16.0, the 99th has
    // rank 4 and gives 33.0.
    int64_t seen = 0;
    for (const auto& [value, count] : counts) {
        seen += count;
        if (seen >= rank) return static_cast<double>(value) / 1000.0;
    }
    return static_cast<double>(counts.rbegin()->first) / 1000.0;
}

// The order decides when several flags hold: adventure hides gold, and gold hides boss.
const char* KindNow() {
    if (GameOptions::Adventure) return "adventure";
    if (GameOptions::LevelIsGold) return "gold";
    if (GameOptions::LevelIsBoss()) return "boss";
    return "ordinary";
}

}  // namespace

// Play time at a nominal 60 frames a second, not wall time: 90 frames are 1.5 seconds however long
// they took.
double LevelRecord::Seconds() const {
    return static_cast<double>(frames) / 60.0;
}

// Needs the raw samples, which Settle drops; on a settled record this gives 0, and the stored
// frameMsP50 and frameMsP99 are the ones to read.
double LevelRecord::FrameMs(double percentile) const {
    return Percentile(frameMicros, percentile);
}

int LevelLog::Wallet() {
    return GameOptions::Coins();
}

void LevelLog::OnFrameStart(int64_t previousFrameMicros) {
    if (!_subscribed) {
        _subscribed = true;
        // The callback holds this, so the subscription has to be dropped, as Finish does, before
        // the log goes away.
        _endToken = GameCore::OnLevelEnd.Subscribe([this] {
            if (_current && !_playEnded) EndPlay();
        });
    }
    const DriverState state = GameBase::State();
    // A revive plays on in the ended state; a modal tip pauses play without ending it.
    const bool inPlay = (state == DriverState::Playing || state == DriverState::LevelEnded) && !GameCore::Pause;
    // The frame that just ran belongs to the level when it was played.
    if (_current && _wasInPlay && !_playEnded) {
        ++_current->frames;
        _current->frameMicros.push_back(previousFrameMicros);
    }
    // Coins that come and go away from play are the menu's; what is spent during a level (the shop's
    // random unlock charges when its last jump ends, which may be after play began) is the level's.
    const int wallet = Wallet();
    // The first call has no earlier balance, so the coins the run starts with are not taken for a
    // gain.
    if (_lastWallet) {
        const int delta = wallet - *_lastWallet;
        if (_current) {
            if (delta < 0) _current->spentDuring -= delta;
        } else {
            if (delta < 0) _spentSince -= delta;
            if (delta > 0) _gainedSince += delta;
        }
    }
    _lastWallet = wallet;

    // Only the step into play matters here. A level resumed after a pause has not ended its play,
    // matches no branch and simply goes on.
    if (inPlay && !_wasInPlay) {
        if (!_current) {
            Begin();
        } else if (_playEnded && GameOptions::LevelRevived && !_current->revived) {
            _current->revived = true;  // the same level goes on
            _playEnded = false;
        } else if (_playEnded) {
            // Play starts again after an end that was no first revive: a new level without the
            // menu in between.
            Settle();
            Begin();
        }
    }
    // Leaving for the menu may skip the end event, so the counters are taken here before settling.
    if (_current && state == DriverState::Menu) {
        if (!_playEnded) EndPlay();
        Settle();
    }
    _wasInPlay = inPlay;
}

void LevelLog::Begin() {
    LevelRecord level;
    level.index = static_cast<int>(_levels.size()) + 1;
    level.mission = GameOptions::Mission();
    level.kind = KindNow();
    level.walletAtStart = Wallet();
    level.spentBefore = _spentSince;
    level.gainedBefore = _gainedSince;
    level.upgrades = {GameOptions::UPowerLevel(), GameOptions::UFishLevel(), GameOptions::UBonusLevel()};
    level.skin = GameOptions::FishSkin();
    _spentSince = 0;
    _gainedSince = 0;
    _current = std::move(level);
    _playEnded = false;
}

// May run twice for one level: after a revive the second end overwrites the first one's numbers
// and result.
void LevelLog::EndPlay() {
    LevelRecord& level = *_current;
    _playEnded = true;
    level.fish = GameOptions::LevelFishes;
    level.sharks = GameOptions::LevelSharks;
    level.levelCoins = static_cast<int>(GameOptions::LevelCoins);
    level.bossEaten = GameOptions::LevelBossEaten;
    const PlayerTargetBehaviour* player = PlayerTargetBehaviour::Instance();
    const bool dead = (player != nullptr && player->Health <= 0) || GameOptions::LevelKilledByHunter;
    if (level.kind == "adventure") {
        level.result = "end";
    } else {
        // Eating the boss outweighs dying: health 0 with the boss eaten is still a win.
        level.result = dead && !level.bossEaten ? "fail" : "win";
    }
}

// Needs a current level. A non-null argument replaces the result and rereads fish and sharks,
// since EndPlay has not run for that stretch of play.
void LevelLog::Settle(const char* unfinished) {
    LevelRecord level = std::move(*_current);
    _current.reset();
    if (unfinished != nullptr) {
        level.result = unfinished;
        level.fish = GameOptions::LevelFishes;
        level.sharks = GameOptions::LevelSharks;
    }
    // The end screen's verdict, where there is one: a level won moves the mission on.
    if (level.kind != "adventure" && GameOptions::Mission() > level.mission) level.result = "win";
    level.walletAfter = Wallet();
    level.newUnlock = GameOptions::NewUnlock();
    level.frameMsP50 = level.FrameMs(50);
    level.frameMsP99 = level.FrameMs(99);
    // The percentiles above need the samples, so they are folded into the histogram and freed only
    // now; the run's memory then grows with distinct frame times, not with frames.
    for (int64_t micros : level.frameMicros) ++_frameCounts[micros];
    std::vector<int64_t>().swap(level.frameMicros);
    _lastWallet = level.walletAfter;
    _levels.push_back(std::move(level));
    if (onSettled) onSettled(_levels.back());
}

void LevelLog::Finish() {
    if (_subscribed) GameCore::OnLevelEnd.Unsubscribe(_endToken);
    _subscribed = false;
    if (_current) Settle(_playEnded ? nullptr : "unfinished");
}

void LevelLog::WriteJson(nlohmann::json& out) const {
    nlohmann::json levels = nlohmann::json::array();
    nlohmann::json totals;
    int wins = 0;
    int fails = 0;
    int bossLevels = 0;
    int bossWins = 0;
    int gold = 0;
    int adventure = 0;
    int64_t frames = 0;
    int64_t fish = 0;
    int64_t sharks = 0;
    int64_t earned = 0;
    int64_t spent = 0;
    for (const LevelRecord& l : _levels) {
        nlohmann::json j;
        j["index"] = l.index;
        j["day"] = l.mission + 1;
        j["kind"] = l.kind;
        j["result"] = l.result;
        j["seconds"] = l.Seconds();
        j["fish"] = l.fish;
        j["sharks"] = l.sharks;
        j["level_coins"] = l.levelCoins;
        j["coins_earned"] = l.CoinsEarned();
        j["wallet_after"] = l.walletAfter;
        j["spent_before"] = l.spentBefore;
        j["gained_before"] = l.gainedBefore;
        j["spent_during"] = l.spentDuring;
        j["upgrades"] = {{"power", l.upgrades[0]}, {"fish", l.upgrades[1]}, {"bonus", l.upgrades[2]}};
        j["revived"] = l.revived;
        j["boss_eaten"] = l.bossEaten;
        j["skin"] = l.skin;
        j["new_unlock"] = l.newUnlock;
        j["frame_ms_p50"] = l.frameMsP50;
        j["frame_ms_p99"] = l.frameMsP99;
        levels.push_back(std::move(j));
        // Comparisons add 0 or 1. Results "end" and "unfinished" count as neither win nor fail, so
        // the two need not add up to the number of levels.
        wins += l.result == "win";
        fails += l.result == "fail";
        bossLevels += l.kind == "boss";
        bossWins += l.kind == "boss" && l.result == "win";
        gold += l.kind == "gold";
        adventure += l.kind == "adventure";
        frames += l.frames;
        fish += l.fish;
        sharks += l.sharks;
        earned += l.CoinsEarned();
        spent += l.CoinsSpent();
    }
    totals["levels"] = _levels.size();
    totals["wins"] = wins;
    totals["fails"] = fails;
    totals["boss_levels"] = bossLevels;
    totals["boss_wins"] = bossWins;
    totals["gold_levels"] = gold;
    totals["adventure_runs"] = adventure;
    totals["seconds"] = static_cast<double>(frames) / 60.0;
    totals["fish"] = fish;
    totals["sharks"] = sharks;
    totals["coins_earned"] = earned;
    totals["coins_spent"] = spent;
    // Taken over all settled frames together, so long levels weigh more than short ones; this is
    // not a mean of the levels' percentiles.
    totals["frame_ms_p50"] = CountedPercentile(_frameCounts, 50);
    totals["frame_ms_p99"] = CountedPercentile(_frameCounts, 99);
    out["levels"] = std::move(levels);
    out["totals"] = std::move(totals);
}

}  // namespace shoal
