#include "services/GameEvents.h"

#include "platform/Log.h"
#include "platform/Services.h"
#include "services/SDKManager.h"

namespace shoal {
namespace {
[[maybe_unused]] const bool kResetRegistered =
    Services::Register("GameEvents", &GameEvents::ResetForTests, ServiceTier::Game);

// A long run reports without end; only the latest are kept.
constexpr size_t kKeptReports = 256;

struct Reports {
    int levelStarts = 0;
    std::deque<AnalyticsEvent> sent;
};

Reports& R() {
    return Locator<Reports>::value();
}

void Send(AnalyticsEvent event) {
    auto& sent = R().sent;
    if (sent.size() == kKeptReports) sent.pop_front();
    sent.push_back(std::move(event));
}

// The rewarded-ad reports carry whether the publisher has an ad ready there.
void SendRewarded(std::string_view name, std::string_view location) {
    const int ready = SDKManager::IsAdReady(location) ? 1 : 0;
    Send({std::string(name), {{"location", std::string(location)}, {"adReady", ready}}});
}

}  // namespace

void GameEvents::Init() {
    Log::Message("[events] init");
}

void GameEvents::LevelStart() {
    ++R().levelStarts;
}

int GameEvents::LevelStartsReported() {
    return R().levelStarts;
}

void GameEvents::TrackPowerUp(std::string_view type, int level) {
    Send({"powerUpClick", {{"type", std::string(type)}, {"level", level}}});
}

void GameEvents::TrackRvImpression(std::string_view location) {
    SendRewarded("rvImpression", location);
}

void GameEvents::TrackRvClicked(std::string_view location) {
    SendRewarded("rvClicked", location);
}

void GameEvents::TrackRvWatched(std::string_view location) {
    Send({"rvWatched", {{"location", std::string(location)}}});
}

const std::deque<AnalyticsEvent>& GameEvents::Reported() {
    return R().sent;
}

void GameEvents::ResetForTests() {
    Locator<Reports>::reset();
}

}  // namespace shoal
