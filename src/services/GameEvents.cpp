/*
 * Turns game moments into analytics reports, filling in mission number, mission type and retry
 * state from GameOptions. Named events go through Send, while mission and level reports call the
 * service directly; both look the service up on every call, so one installed late is used from the
 * next report on. With no service a report is dropped, not queued. The state kept here is the
 * count of level starts and the mission check, which TrackEndGame relies on to choose between
 * completed and failed.
 */
#include "services/GameEvents.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/analytics/IAnalytics.h"
#include "progression/GameOptions.h"

namespace shoal {
namespace {
[[maybe_unused]] const bool kGameEventsResetRegistered =
    Services::Register("GameEvents", &GameEvents::ResetForTests, ServiceTier::Game);
struct Reports {
    int levelStarts = 0;
    std::function<bool()> missionCheck;
};

Reports& R() {
    return Locator<Reports>::value();
}

IAnalytics* Service() {
    return AnalyticsSlot::has_value() ? &AnalyticsSlot::value() : nullptr;
}

void Send(std::string_view name, AnalyticsParams params = {}) {
    if (IAnalytics* analytics = Service()) analytics->LogEvent(name, params);
}

int32_t AdReady() {
    // Gives 1 only when a service is installed and has a rewarded ad ready; 0 covers both a
    // missing service and a missing ad.
    IAnalytics* analytics = Service();
    return analytics && analytics->RewardedAdReady() ? 1 : 0;
}

// "missionType" and "missionStartedType", shared by the start and end reports.
std::string_view MissionType() {
    return GameOptions::Adventure ? "adventure" : "main";
}
std::string_view MissionStartedType() {
    return GameOptions::LevelRetry() ? "retry" : "new";
}

int MissionNumber() {
    // Mission() 0 is reported as 1, and LevelName makes L_1 of it.
    return GameOptions::Mission() + 1;
}

}  // namespace

void GameEvents::Init() {
    Log::Message("[events] init");
}

void GameEvents::LevelStart() {
    // Counted before the service is looked up, so the start is recorded even when nothing is sent.
    ++R().levelStarts;
    TrackStartGame();
}

int GameEvents::LevelStartsReported() {
    return R().levelStarts;
}

void GameEvents::TrackStartGame() {
    IAnalytics* analytics = Service();
    if (!analytics) return;
    analytics->MissionStarted(MissionNumber(), {{"missionType", MissionType()},
                                                {"missionStartedType", MissionStartedType()},
                                                {"online", int32_t{Device::HasNetwork() ? 1 : 0}}});
}

bool GameEvents::LevelCompleted() {
    // The order decides: an adventure run is completed whatever the level is, and a boss level
    // that is also gold still needs the boss eaten.
    if (GameOptions::Adventure) return true;
    if (GameOptions::LevelIsBoss()) return GameOptions::LevelBossEaten;
    if (GameOptions::LevelIsGold) return true;
    // An unset check gives false, so an ordinary level is then reported as failed; the && also
    // keeps an empty std::function from being called, which would throw.
    return R().missionCheck && R().missionCheck();
}

void GameEvents::SetMissionCheck(std::function<bool()> check) {
    R().missionCheck = std::move(check);
}

void GameEvents::TrackEndGame() {
    IAnalytics* analytics = Service();
    if (!analytics) return;
    if (LevelCompleted()) {
        // Credit is rounded down to whole coins: 12.9 is sent as 12.
        analytics->MissionCompleted(MissionNumber(),
                                    {{"missionType", MissionType()},
                                     {"missionStartedType", MissionStartedType()},
                                     {"credit", static_cast<int32_t>(std::floor(GameOptions::LevelCoins))}});
    } else {
        analytics->MissionFailed(MissionNumber(),
                                 {{"missionType", MissionType()},
                                  {"missionStartedType", MissionStartedType()},
                                  {"failType", GameOptions::LevelKilledByHunter ? "enemy" : "lifeDrain"}});
    }
}

void GameEvents::TrackDesignEvent(std::string_view group, std::string_view name) {
    // Group "shop" and name "open" become "shop_open"; the string must stay alive until Send
    // returns, because Send takes only a view of it.
    const std::string event = fmt::format("{}_{}", group, name);
    Log::Message(fmt::format("[ga] design: {}", event));
    Send(event);
}

void GameEvents::TrackDesignEvent(std::string_view name, float value) {
    Log::Message(fmt::format("[ga] design: {} with:{}", name, value));
    Send(name, {{"value", value}});
}

void GameEvents::TrackCoinsSource(int amount, std::string_view itemType, std::string_view itemId) {
    Log::Message(fmt::format("[ga] +coins source: {} from:{}/{}", amount, itemType, itemId));
    // Of the arguments only the amount goes into the event; itemType and itemId appear in the log
    // line alone.
    Send("earn_virtual_currency", {{"value", int32_t{amount}}, {"virtual_currency_name", std::string_view("Coin")}});
}

void GameEvents::TrackGameUI(std::string_view buttonName, int mission) {
    Send("ui_interaction", {{"button_name", buttonName}, {"lastMissionID", int32_t{mission}}});
}

void GameEvents::TrackUI(std::string_view buttonName) {
    TrackGameUI(buttonName, GameOptions::Mission());
}

void GameEvents::TrackPowerUp(std::string_view type, int level) {
    Send("powerUpClick", {{"type", type}, {"level", int32_t{level}}});
}

void GameEvents::TrackSkinUnlocked(int indexNumber, std::string_view trigger) {
    Send("skinUnlocked", {{"indexNumber", int32_t{indexNumber}}, {"trigger", trigger}});
}

void GameEvents::TrackBonusGoalStarted(std::string_view missionType) {
    Send("bonusGoalStarted", {{"missionID", int32_t{MissionNumber()}}, {"type", missionType}});
}

void GameEvents::TrackBonusGoalCompleted(std::string_view missionType) {
    Send("bonusGoalCompleted", {{"missionID", int32_t{MissionNumber()}}, {"type", missionType}});
}

void GameEvents::TrackRvImpression(std::string_view location) {
    // Readiness is asked at the moment of the report, so the impression and the click of one offer
    // can carry different values.
    Send("rvImpression", {{"location", location}, {"adReady", AdReady()}});
}

void GameEvents::TrackRvClicked(std::string_view location) {
    Send("rvClicked", {{"location", location}, {"adReady", AdReady()}});
}

void GameEvents::TrackRvWatched(std::string_view location) {
    Send("rvWatched", {{"location", location}});
}

std::string GameEvents::LevelName() {
    return fmt::format("L_{}", MissionNumber());
}

void GameEvents::ReportLevelStart() {
    if (IAnalytics* analytics = Service()) analytics->StartLevel(LevelName());
}

void GameEvents::ReportLevelFinish() {
    if (IAnalytics* analytics = Service()) analytics->FinishLevel(LevelName(), "");
}

void GameEvents::ReportLevelFail() {
    if (IAnalytics* analytics = Service()) analytics->FailLevel(LevelName(), "");
}

void GameEvents::ResetForTests() {
    // The mission check goes along with the count, so ordinary levels count as not completed until
    // SetMissionCheck runs again.
    Locator<Reports>::reset();
}

}  // namespace shoal
