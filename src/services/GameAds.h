#pragma once

#include <functional>
#include <string_view>

#include "platform/Event.h"

namespace shoal {

// The advertising facade the screens call: rewarded videos, interstitials and the banner. Ads are
// addressed by position names; SDKManager takes them to the publisher's service.
class GameAds {
public:
    // Raised on the game thread, without arguments.
    static inline Event<> OnInterstitialAdCompleted;
    static inline Event<> OnRewardedAdCompleted;
    static inline Event<> OnRewardedAdSkipped;
    // The screens' bottom inset for the banner: h + 5 for a banner h pixels high, 0 without one.
    // Raised when it changes; the screen controller follows it.
    static inline Event<float> OnBottomInsetChanged;

    static void Init();
    static void ShowBanner();
    static float BottomInset();
    static bool HasRewardedAd(std::string_view adType);
    // Raises OnRewardedAdCompleted or OnRewardedAdSkipped once the result is in (at once when no
    // ad is ready). Screens use RewardedOffer rather than subscribing by hand.
    static void ShowRewardedAd(std::string_view location);
    // `onComplete(rewarded)` is called once.
    static void ShowRewardedAd(std::string_view location, std::function<void(bool)> onComplete);
    // Requests the interstitial and raises OnInterstitialAdCompleted at once: nothing waits for it.
    static bool ShowInterstitialAd(std::string_view location);
    // The same, calling `onComplete()` at once instead of raising the event.
    static bool ShowInterstitialAd(std::string_view location, std::function<void()> onComplete);

    // The banner service reported a banner of `height` pixels (0 or less: none).
    static void OnBannerHeight(int height);
    static void Reset();
};

// One rewarded offer of a screen through GameAds's events. Show subscribes the screen's two
// handlers just before the request; whichever result comes first removes both, then acts, so a
// handler runs at most once and never for another screen's offer. While another offer is still
// waiting for its result, a new one takes its no-reward path at once instead of listening in.
// A screen keeps it as a member: its handlers go when the screen goes.
class RewardedOffer {
public:
    RewardedOffer() = default;
    ~RewardedOffer() { Cancel(); }
    RewardedOffer(const RewardedOffer&) = delete;
    RewardedOffer& operator=(const RewardedOffer&) = delete;

    // False (and nothing happens) while this offer is still waiting for its result.
    bool Show(std::string_view location, std::function<void()> onCompleted, std::function<void()> onSkipped);
    bool pending() const { return _completed != 0; }
    // Stops listening; the result, when it comes, reaches nobody.
    void Cancel();

private:
    void Finish(bool rewarded);

    EventToken _completed = 0;
    EventToken _skipped = 0;
    std::function<void()> _onCompleted;
    std::function<void()> _onSkipped;
};

}  // namespace shoal
