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
[[maybe_unused]] const bool kResetRegistered =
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
    if (IAnalytics* analytics = Service()) analytics->LogEvent(name, std::move(params));
}

int32_t AdReady() {
    IAnalytics* analytics = Service();
    return analytics && analytics->RewardedAdReady() ? 1 : 0;
}

// "missionType" and "missionStartedType", shared by the start and end reports.
AnalyticsParams MissionParams() {
    return {{"missionType", std::string(GameOptions::Adventure ? "adventure" : "main")},
            {"missionStartedType", std::string(GameOptions::LevelRetry() ? "retry" : "new")}};
}

int MissionNumber() {
    return GameOptions::Mission() + 1;
}

}  // namespace

void GameEvents::Init() {
    Log::Message("[events] init");
}

void GameEvents::LevelStart() {
    ++R().levelStarts;
    TrackStartGame();
}

int GameEvents::LevelStartsReported() {
    return R().levelStarts;
}

void GameEvents::TrackStartGame() {
    AnalyticsParams params = MissionParams();
    params.emplace_back("online", int32_t{Device::HasNetwork() ? 1 : 0});
    if (IAnalytics* analytics = Service()) analytics->MissionStarted(MissionNumber(), std::move(params));
}

bool GameEvents::LevelCompleted() {
    if (GameOptions::Adventure) return true;
    if (GameOptions::LevelIsBoss()) return GameOptions::LevelBossEaten;
    if (GameOptions::LevelIsGold) return true;
    return R().missionCheck && R().missionCheck();
}

void GameEvents::SetMissionCheck(std::function<bool()> check) {
    R().missionCheck = std::move(check);
}

void GameEvents::TrackEndGame() {
    AnalyticsParams params = MissionParams();
    IAnalytics* analytics = Service();
    if (LevelCompleted()) {
        params.emplace_back("credit", static_cast<int32_t>(std::floor(GameOptions::LevelCoins)));
        if (analytics) analytics->MissionCompleted(MissionNumber(), std::move(params));
    } else {
        params.emplace_back("failType", std::string(GameOptions::LevelKilledByHunter ? "enemy" : "lifeDrain"));
        if (analytics) analytics->MissionFailed(MissionNumber(), std::move(params));
    }
}

void GameEvents::TrackDesignEvent(std::string_view group, std::string_view name) {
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
    Send("earn_virtual_currency", {{"value", int32_t{amount}}, {"virtual_currency_name", std::string("Coin")}});
}

void GameEvents::TrackGameUI(std::string_view buttonName, int mission) {
    Send("ui_interaction", {{"button_name", std::string(buttonName)}, {"lastMissionID", int32_t{mission}}});
}

void GameEvents::TrackUI(std::string_view buttonName) {
    TrackGameUI(buttonName, GameOptions::Mission());
}

void GameEvents::TrackPowerUp(std::string_view type, int level) {
    Send("powerUpClick", {{"type", std::string(type)}, {"level", int32_t{level}}});
}

void GameEvents::TrackSkinUnlocked(int indexNumber, std::string_view trigger) {
    Send("skinUnlocked", {{"indexNumber", int32_t{indexNumber}}, {"trigger", std::string(trigger)}});
}

void GameEvents::TrackBonusGoalStarted(std::string_view missionType) {
    Send("bonusGoalStarted", {{"missionID", int32_t{MissionNumber()}}, {"type", std::string(missionType)}});
}

void GameEvents::TrackBonusGoalCompleted(std::string_view missionType) {
    Send("bonusGoalCompleted", {{"missionID", int32_t{MissionNumber()}}, {"type", std::string(missionType)}});
}

void GameEvents::TrackRvImpression(std::string_view location) {
    Send("rvImpression", {{"location", std::string(location)}, {"adReady", AdReady()}});
}

void GameEvents::TrackRvClicked(std::string_view location) {
    Send("rvClicked", {{"location", std::string(location)}, {"adReady", AdReady()}});
}

void GameEvents::TrackRvWatched(std::string_view location) {
    Send("rvWatched", {{"location", std::string(location)}});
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
    Locator<Reports>::reset();
}

}  // namespace shoal
