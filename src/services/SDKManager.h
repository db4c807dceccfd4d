#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/ads/IAdService.h"

namespace shoal {

// The game's side of the publishers' services: turns the facade's calls into requests to the
// advertising service and adds the native ad, the pages and the channel check. The service is the
// one installed at start-up (GameApp); until then a simulated one that always has an ad answers.
class SDKManager {
public:
    static IAdService& Service();

    // Rewarded and full-screen ads.
    // True on the "common" channel; otherwise false without network, else the service's readiness.
    static bool IsAdReady(std::string_view adType);
    // `action(true)` once after a successful ad, `action(false)` for any other result, and at once
    // when no ad is ready. The game is paused while the ad covers it and released before `action`.
    static void ShowVideo(std::string_view adType, std::function<void(bool)> action);
    // Rewarded videos requested and not answered yet.
    static int VideosOutstanding();
    static void ShowInterstitial(std::string_view adType);
    // Whether the service wants this interstitial ("level_win", "level_fail") at this mission number.
    static bool IsInterstitialAllowed(std::string_view adType, int mission);
    // The quit ad of the back key ("exit_game").
    static void ShowQuitAd();

    // Ads in the screens.
    static void ShowBanner();
    static void ShowNative();
    // The native ad's pixel rectangle, computed for the screen on first use and kept for the run.
    static AdRect NativeRect();
    static AdRect ComputeNativeRect(int2 screen);
    // The small video ("mini_video") inside this screen rectangle, once one is available.
    static void ShowMiniVideo(const AdRect& rect);
    static void CloseAd(std::string_view adType);

    // Core service and first publisher.
    static std::string Channel();
    static void ShowPrivacy();
    static void ShowUserAgree();
    static void ShowMoreGames();
    static void ShowPrivacySettings();
    static void RateUs();
    static void ShowRatePrompt();
    // True when the publisher handled the back key itself (screens then leave it alone).
    static bool BackPressed();

    // The publisher's notifications: music pause (true) and resume (false), banner height in pixels.
    static Event<bool>& OnPauseGameMusic();
    static Event<int>& OnBannerStatus();

    static void Reset();
};

}  // namespace shoal
