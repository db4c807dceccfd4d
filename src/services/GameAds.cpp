/*
 * Passes the screens' ad requests to SDKManager and turns the answers into events or callbacks.
 * Asking for a banner first hooks the banner status, whose heights become the bottom inset the
 * screens read. A RewardedOffer subscribes to the completed and skipped events, requests a video
 * and drops both subscriptions at the first result. Those events are static and shared, so an
 * offer requests a video only while SDKManager counts none outstanding.
 */
#include "services/GameAds.h"

#include <fmt/format.h>

#include "platform/Log.h"
#include "platform/Services.h"
#include "services/SDKManager.h"

namespace shoal {
namespace {

struct AdsState {
    float bottomInset = 0;
    bool bannerHooked = false;
};

AdsState& gameAdsState() {
    static AdsState s;
    return s;
}

[[maybe_unused]] const bool kGameAdsResetRegistered = Services::Register("GameAds", &GameAds::Reset, ServiceTier::Game);

// The banner's height drives the screens' bottom inset from the first banner request on.
void HookBanner() {
    AdsState& s = gameAdsState();
    // Init and ShowBanner both come here; without the flag the second call would subscribe again.
    if (s.bannerHooked) return;
    s.bannerHooked = true;
    SDKManager::OnBannerStatus().Subscribe([](int height) { GameAds::OnBannerHeight(height); });
}

}  // namespace

void GameAds::Init() {
    Log::Message("[ads] init");
    HookBanner();
}

void GameAds::ShowBanner() {
    HookBanner();
    SDKManager::ShowBanner();
}

float GameAds::BottomInset() {
    return gameAdsState().bottomInset;
}

void GameAds::OnBannerHeight(int height) {
    // A height of 50 gives 55, while 0 or -1 gives 0; a repeated 50 stops at the comparison below
    // and raises nothing.
    const float inset = height > 0 ? static_cast<float>(height + 5) : 0.0f;
    AdsState& s = gameAdsState();
    if (inset == s.bottomInset) return;
    s.bottomInset = inset;
    OnBottomInsetChanged.Raise(inset);
}

bool GameAds::HasRewardedAd(std::string_view adType) {
    return SDKManager::IsAdReady(adType);
}

void GameAds::ShowRewardedAd(std::string_view location) {
    Log::Message(fmt::format("[ads] show reward:{}", location));
    SDKManager::ShowVideo(location, [](bool rewarded) {
        if (rewarded) {
            OnRewardedAdCompleted.Raise();
        } else {
            OnRewardedAdSkipped.Raise();
        }
    });
}

void GameAds::ShowRewardedAd(std::string_view location, std::function<void(bool)> onComplete) {
    Log::Message(fmt::format("[ads] show reward:{}", location));
    SDKManager::ShowVideo(location, std::move(onComplete));
}

bool GameAds::ShowInterstitialAd(std::string_view location) {
    Log::Message(fmt::format("[ads] show interstitial: {}", location));
    SDKManager::ShowInterstitial(location);
    OnInterstitialAdCompleted.Raise();
    return true;
}

bool GameAds::ShowInterstitialAd(std::string_view location, std::function<void()> onComplete) {
    Log::Message(fmt::format("[ads] show interstitial: {}", location));
    SDKManager::ShowInterstitial(location);
    if (onComplete) onComplete();
    return true;
}

void GameAds::Reset() {
    OnInterstitialAdCompleted.Clear();
    OnRewardedAdCompleted.Clear();
    OnRewardedAdSkipped.Clear();
    OnBottomInsetChanged.Clear();
    gameAdsState() = AdsState{};
}

bool RewardedOffer::Show(std::string_view location, std::function<void()> onCompleted,
                         std::function<void()> onSkipped) {
    if (pending()) return false;
    _onCompleted = std::move(onCompleted);
    _onSkipped = std::move(onSkipped);
    // Another offer's result is still to come: listening now would hear it.
    if (SDKManager::VideosOutstanding() > 0) {
        Log::Message(fmt::format("[ads] show reward:{}", location));
        Log::Message("[ads] another offer is still open: no reward");
        Finish(false);
        return true;
    }
    // Subscribed before the request because ShowVideo answers at once when no ad is ready: Finish
    // then runs inside ShowRewardedAd, and pending() is already false when Show returns true.
    _completed = GameAds::OnRewardedAdCompleted.Subscribe([this] { Finish(true); });
    _skipped = GameAds::OnRewardedAdSkipped.Subscribe([this] { Finish(false); });
    GameAds::ShowRewardedAd(location);
    return true;
}

void RewardedOffer::Cancel() {
    // Token 0 means no subscription, so cancelling twice or on an unused offer is harmless.
    if (_completed != 0) GameAds::OnRewardedAdCompleted.Unsubscribe(_completed);
    if (_skipped != 0) GameAds::OnRewardedAdSkipped.Unsubscribe(_skipped);
    _completed = 0;
    _skipped = 0;
}

void RewardedOffer::Finish(bool rewarded) {
    // Both handlers go before the screen acts: the next offer starts clean.
    Cancel();
    // Moved to a local first, so the callback may call Show on this same offer without its new
    // handlers being erased; no member is touched after act runs.
    auto act = std::move(rewarded ? _onCompleted : _onSkipped);
    _onCompleted = nullptr;
    _onSkipped = nullptr;
    if (act) act();
}

}  // namespace shoal
