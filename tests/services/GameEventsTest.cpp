/*
 * Checks analytics events down to the text that is written. Reports pass through the slot to a
 * real AnalyticsLog, whose writer adds lines to a buffer in memory; the helpers flush the log and
 * read the line back. Ordinary log output is captured separately, since some reports also print a
 * line there. What is written depends on global GameOptions state, so tests set the mission and
 * flags before reporting, and they empty the buffer between reports because the helpers expect
 * exactly one line.
 */
#include "services/GameEvents.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/analytics/AnalyticsLog.h"
#include "progression/GameOptions.h"
#include "support/GameTestSupport.h"

namespace shoal {
namespace {

// Lines as the analytics file would get them.
struct Lines {
    // Guards the lines on both sides, as the log may write from a thread other than the test's.
    std::mutex mutex;
    std::vector<std::string> lines;
};

class MemoryWriter final : public AnalyticsLineWriter {
public:
    // Shared ownership keeps the buffer alive for the writer and the test alike, whichever of them
    // goes first.
    explicit MemoryWriter(std::shared_ptr<Lines> lines) : _lines(std::move(lines)) {}
    bool Write(std::string_view line) override {
        std::lock_guard lock(_lines->mutex);
        _lines->lines.emplace_back(line);
        return true;
    }

private:
    std::shared_ptr<Lines> _lines;
};

class GameEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetGame();
        AnalyticsLogSettings settings;
        settings.sessionId = "test";
        log = &AnalyticsSlot::emplace<AnalyticsLog>(std::make_unique<MemoryWriter>(written), settings);
        // Capturing starts after the log is in place, so messages from the setup stay out of the
        // lines that tests compare whole.
        Log::SetCapture([this](std::string_view line, bool) { logLines.emplace_back(line); });
    }
    void TearDown() override {
        Log::SetCapture({});
        test::ResetGame();
    }

    // The one line the last operation wrote.
    nlohmann::json Written() {
        // The flush must come before the lock: the writer needs the same mutex, and holding it
        // here would block the very write being waited for.
        EXPECT_TRUE(log->Flush(std::chrono::seconds(5)));
        std::lock_guard lock(written->mutex);
        EXPECT_EQ(written->lines.size(), 1u);
        // A failed EXPECT does not leave the function, so back() needs its own guard against an
        // empty buffer.
        if (written->lines.empty()) return {};
        return nlohmann::json::parse(written->lines.back());
    }
    // The parameters exactly as written: the types show in the text (1 against 1.0, quotes).
    std::string WrittenParams() {
        // Called for its flush and its check for a single line. It releases the mutex on return,
        // which matters because the mutex is not recursive and is locked again below.
        const nlohmann::json record = Written();
        std::lock_guard lock(written->mutex);
        if (written->lines.empty()) return {};
        const std::string& line = written->lines.back();
        // The 9 skips the characters of the key with its quotes and colon. The 2 left off the end
        // are the record's own closing brace and the line's last character, so this holds only
        // while the parameters are the record's last field.
        const size_t at = line.find("\"params\":") + 9;
        return line.substr(at, line.size() - at - 2);
    }

    std::shared_ptr<Lines> written = std::make_shared<Lines>();
    // Borrowed from the slot, which owns the log; the pointer is dead once the slot is reset.
    AnalyticsLog* log = nullptr;
    std::vector<std::string> logLines;
};

// The parameters and the log line are compared whole, not searched for a part. The report is
// stored as a function so that it runs only after the loop has set the state.
struct Case {
    const char* what;
    std::function<void()> report;
    const char* event;
    const char* params;
    const char* logLine;  // nullptr: none
};

TEST_F(GameEventsTest, EveryOperationWritesItsEventWithTypedParameters) {
    // The loop sets mission index 2 and the retry flag before a row's report runs. The index is
    // written as 3 or L_3, except in TrackUI, whose lastMissionID stays 2; the 7 and the power-up
    // level 4 are passed in by the caller. A float keeps its type in the parameters, 1500.0, but
    // is logged as 1500.
    const std::vector<Case> cases = {
        {"start", [] { GameEvents::TrackStartGame(); }, "missionStarted",
         R"({"mission":3,"missionType":"main","missionStartedType":"retry","online":1})", nullptr},
        {"end failed", [] { GameEvents::TrackEndGame(); }, "missionFailed",
         R"({"mission":3,"missionType":"main","missionStartedType":"retry","failType":"lifeDrain"})", nullptr},
        {"design", [] { GameEvents::TrackDesignEvent("endgame", "claim"); }, "endgame_claim", "{}",
         "[ga] design: endgame_claim"},
        {"design value", [] { GameEvents::TrackDesignEvent("endgame_reward_coins", 1500.0f); }, "endgame_reward_coins",
         R"({"value":1500.0})", "[ga] design: endgame_reward_coins with:1500"},
        {"design fraction", [] { GameEvents::TrackDesignEvent("x", 0.25f); }, "x", R"({"value":0.25})",
         "[ga] design: x with:0.25"},
        {"coins", [] { GameEvents::TrackCoinsSource(120, "endgame", "ads"); }, "earn_virtual_currency",
         R"({"value":120,"virtual_currency_name":"Coin"})", "[ga] +coins source: 120 from:endgame/ads"},
        {"game ui", [] { GameEvents::TrackGameUI("no_thanks", 7); }, "ui_interaction",
         R"({"button_name":"no_thanks","lastMissionID":7})", nullptr},
        {"ui", [] { GameEvents::TrackUI("options"); }, "ui_interaction",
         R"({"button_name":"options","lastMissionID":2})", nullptr},
        {"power up", [] { GameEvents::TrackPowerUp("fish", 4); }, "powerUpClick", R"({"type":"fish","level":4})",
         nullptr},
        {"skin", [] { GameEvents::TrackSkinUnlocked(5, "reward"); }, "skinUnlocked",
         R"({"indexNumber":5,"trigger":"reward"})", nullptr},
        {"bonus started", [] { GameEvents::TrackBonusGoalStarted("combo"); }, "bonusGoalStarted",
         R"({"missionID":3,"type":"combo"})", nullptr},
        {"bonus completed", [] { GameEvents::TrackBonusGoalCompleted("combo"); }, "bonusGoalCompleted",
         R"({"missionID":3,"type":"combo"})", nullptr},
        {"impression", [] { GameEvents::TrackRvImpression("revive"); }, "rvImpression",
         R"({"location":"revive","adReady":1})", nullptr},
        {"click", [] { GameEvents::TrackRvClicked("boost_coins"); }, "rvClicked",
         R"({"location":"boost_coins","adReady":1})", nullptr},
        {"watched", [] { GameEvents::TrackRvWatched("gold_level"); }, "rvWatched", R"({"location":"gold_level"})",
         nullptr},
        {"level start", [] { GameEvents::ReportLevelStart(); }, "levelStart", R"({"level":"L_3"})", nullptr},
        {"level finish", [] { GameEvents::ReportLevelFinish(); }, "levelFinish", R"({"level":"L_3","text":""})",
         nullptr},
        {"level fail", [] { GameEvents::ReportLevelFail(); }, "levelFail", R"({"level":"L_3","text":""})", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameOptions::SetMission(2);
        GameOptions::SetLevelRetry(true);
        {
            // The previous row's line has to go, or Written would count two. That row was already
            // flushed, so it cannot arrive late.
            std::lock_guard lock(written->mutex);
            written->lines.clear();
        }
        logLines.clear();
        c.report();
        const std::string params = WrittenParams();
        EXPECT_EQ(params, c.params);
        EXPECT_EQ(Written()["event"], c.event);
        EXPECT_EQ(Written()["session"], "test");
        if (c.logLine) {
            EXPECT_EQ(logLines, std::vector<std::string>{c.logLine});
        } else {
            EXPECT_TRUE(logLines.empty());
        }
    }
}

TEST_F(GameEventsTest, InitLogsAndLevelStartReportsTheMissionStart) {
    // Init adds a log line but no event; otherwise the check for a single written line further
    // down would fail.
    GameEvents::Init();
    EXPECT_EQ(logLines, std::vector<std::string>{"[events] init"});
    // With no mission set, index 0 is written as 1. Adventure changes the mission type, the unset
    // retry flag gives "new", and the missing network turns online into 0.
    GameOptions::Adventure = true;
    Device::SetHasNetwork(false);
    GameEvents::LevelStart();
    EXPECT_EQ(GameEvents::LevelStartsReported(), 1);
    EXPECT_EQ(WrittenParams(), R"({"mission":1,"missionType":"adventure","missionStartedType":"new","online":0})");
}

TEST_F(GameEventsTest, CompletedLevelsCarryTheirCredit) {
    // The last field is a fragment to look for in the parameters, so a row states just the credit
    // or the reason for failing.
    struct EndCase {
        const char* what;
        int mission;  // 9: a boss level
        bool adventure, gold, bossEaten, killedByHunter, conditionHolds;
        const char* event;
        const char* extra;
    };
    // On the boss level the eaten boss decides, even against a condition that holds. On the others
    // a gold level, an adventure or a condition that holds is enough to complete. A failed mission
    // names the enemy if the player was killed by one, and lifeDrain otherwise.
    const std::vector<EndCase> cases = {
        {"condition met", 0, false, false, false, false, true, "missionCompleted", R"("credit":12)"},
        {"condition not met", 0, false, false, false, false, false, "missionFailed", R"("failType":"lifeDrain")"},
        {"killed by an enemy", 0, false, false, false, true, false, "missionFailed", R"("failType":"enemy")"},
        {"gold level, condition not met", 0, false, true, false, false, false, "missionCompleted", R"("credit":12)"},
        {"adventure", 0, true, false, false, false, false, "missionCompleted", R"("credit":12)"},
        {"boss eaten", 9, false, false, true, false, false, "missionCompleted", R"("credit":12)"},
        {"boss not eaten, condition met", 9, false, false, false, false, true, "missionFailed",
         R"("failType":"lifeDrain")"},
        {"boss not eaten, killed by an enemy", 9, false, false, false, true, true, "missionFailed",
         R"("failType":"enemy")"},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.what);
        {
            std::lock_guard lock(written->mutex);
            written->lines.clear();
        }
        // Mission and flags are all written again for each row, so nothing carries over from the
        // row before.
        GameOptions::SetMission(c.mission);
        GameOptions::Adventure = c.adventure;
        GameOptions::LevelIsGold = c.gold;
        GameOptions::LevelBossEaten = c.bossEaten;
        GameOptions::LevelKilledByHunter = c.killedByHunter;
        // Coins are cut, not rounded: 12.9 becomes a credit of 12.
        GameOptions::LevelCoins = 12.9f;
        const bool holds = c.conditionHolds;
        // The check is kept by GameEvents beyond this pass, so it captures a copy and not a
        // reference into the row.
        GameEvents::SetMissionCheck([holds] { return holds; });
        GameEvents::TrackEndGame();
        const std::string params = WrittenParams();
        EXPECT_EQ(Written()["event"], c.event);
        EXPECT_NE(params.find(c.extra), std::string::npos) << params;
    }
}

TEST_F(GameEventsTest, MissionNumbersAreOneBasedExceptLastMissionId) {
    // Index 0 separates the two numberings: lastMissionID is the index itself, 0, and missionID is
    // the index plus one, 1.
    GameOptions::SetMission(0);
    GameEvents::TrackUI("options");
    EXPECT_EQ(Written()["params"]["lastMissionID"], 0);
    {
        std::lock_guard lock(written->mutex);
        written->lines.clear();
    }
    GameEvents::TrackBonusGoalStarted("fish");
    EXPECT_EQ(Written()["params"]["missionID"], 1);
}

TEST_F(GameEventsTest, ShopCloseIsOneEventWithoutParameters) {
    // The two strings are joined with an underscore into the event's name, which leaves the
    // parameters empty.
    GameEvents::TrackDesignEvent("home", "setskin_shark");
    EXPECT_EQ(Written()["event"], "home_setskin_shark");
    EXPECT_EQ(WrittenParams(), "{}");
}

TEST_F(GameEventsTest, WithoutAServiceOnlyTheLogLinesRemain) {
    // This destroys the log, so the helpers that flush it cannot be used from here on. The click
    // and the mission end print nothing, which leaves the coin line alone.
    AnalyticsSlot::reset();
    GameEvents::TrackCoinsSource(5, "welcome", "welcome");
    GameEvents::TrackRvClicked("revive");
    GameEvents::TrackEndGame();
    EXPECT_EQ(logLines, std::vector<std::string>{"[ga] +coins source: 5 from:welcome/welcome"});
}

}  // namespace
}  // namespace shoal
