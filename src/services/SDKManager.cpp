/*
 * Forwards the game's ad and publisher calls to the installed ad service, creating a simulated one
 * if the slot is still empty. ShowVideo does more than forward: it checks readiness and holds
 * GameCore::Pause until the last open video has answered. The count of open videos, the pause flag
 * saved for them and the native ad's rectangle share one state, which Reset clears without
 * touching the service.
 */
#include "services/SDKManager.h"

#include <optional>

#include "game/GameCore.h"
#include "platform/Services.h"
#include "platform/ads/SimulatedAdService.h"
#include "platform/ui/UiSystem.h"

namespace shoal {
namespace {

constexpr std::string_view kCommonChannel = "common";
constexpr std::string_view kBanner = "banner";
constexpr std::string_view kNative = "load_msg";
constexpr std::string_view kMiniVideo = "mini_video";
constexpr std::string_view kQuit = "exit_game";

struct SdkState {
    std::optional<AdRect> nativeRect;
    int videos = 0;
    // The pause flag as it was before the first outstanding video; given back after the last.
    bool pauseBefore = false;
};

SdkState& sDKManagerState() {
    static SdkState s;
    return s;
}

[[maybe_unused]] const bool kSDKManagerResetRegistered =
    Services::Register("SDKManager", &SDKManager::Reset, ServiceTier::Game);

using AdSlot = Locator<IAdService, ServiceTier::Platform>;

}  // namespace

IAdService& SDKManager::Service() {
    if (!AdSlot::has_value()) AdSlot::emplace<SimulatedAdService>();
    return AdSlot::value();
}

bool SDKManager::IsAdReady(std::string_view adType) {
    IAdService& service = Service();
    // Answered before the network test, so this channel says yes even offline.
    if (service.Channel() == kCommonChannel) return true;
    if (!service.NetworkReachable()) return false;
    return service.IsReady(adType);
}

void SDKManager::ShowVideo(std::string_view adType, std::function<void(bool)> action) {
    IAdService& service = Service();
    // Not ready (also on the "common" channel, where IsAdReady said yes): no reward, now.
    if (!service.NetworkReachable() || !service.IsReady(adType)) {
        if (action) action(false);
        return;
    }
    SdkState& s = sDKManagerState();
    // Only the first open video saves the flag. With two overlapping videos in an unpaused game,
    // the second leaves pauseBefore false, the first result takes the count from 2 to 1 and keeps
    // the pause, and the second reaches 0 and restores false.
    if (s.videos++ == 0) s.pauseBefore = GameCore::Pause;
    GameCore::Pause = true;
    // Count and pause are set before Open, so a service that answers within the call finds them in
    // place.
    service.Open(adType, [action = std::move(action)](AdResult result) {
        SdkState& st = sDKManagerState();
        // Every result releases the pause, whatever became of the ad.
        if (st.videos > 0 && --st.videos == 0) GameCore::Pause = st.pauseBefore;
        // Runs after the release, so a callback that opens another video does not save this one's
        // pause as the earlier state.
        if (action) action(result == AdResult::Success);
    });
}

int SDKManager::VideosOutstanding() {
    return sDKManagerState().videos;
}

void SDKManager::ShowInterstitial(std::string_view adType) {
    Service().Open(adType);
}

bool SDKManager::IsInterstitialAllowed(std::string_view adType, int mission) {
    return Service().AllowedAtLevel(adType, mission);
}

void SDKManager::ShowQuitAd() {
    Service().Open(kQuit);
}

void SDKManager::ShowBanner() {
    Service().Open(kBanner);
}

void SDKManager::ShowNative() {
    Service().OpenInRect(kNative, NativeRect());
}

AdRect SDKManager::NativeRect() {
    SdkState& s = sDKManagerState();
    if (s.nativeRect) return *s.nativeRect;
    const int2 screen = UiSystem::ScreenSize();
    const AdRect rect = ComputeNativeRect(screen);
    // Kept only once the screen is known (nothing drawn yet: ask again next time).
    if (screen.x > 0 && screen.y > 0) s.nativeRect = rect;
    return rect;
}

AdRect SDKManager::ComputeNativeRect(int2 screen) {
    AdRect r;
    // A 1080 by 1920 screen gives width 972, height 544 (from 544.32), x 54 and y 1049 (from
    // 1049.6). The division by 10 comes first and drops the remainder, so a width of 1085 also
    // gives 972.
    r.width = screen.x / 10 * 9;
    r.height = static_cast<int>(r.width * 0.56);
    r.x = static_cast<int>((screen.x - r.width) * 0.5);
    r.y = static_cast<int>(screen.y - (screen.y / 10) * 1.7 - r.height);
    return r;
}

void SDKManager::ShowMiniVideo(const AdRect& rect) {
    Service().OpenWhenReady(kMiniVideo, rect);
}

void SDKManager::CloseAd(std::string_view adType) {
    Service().Close(adType);
}

std::string SDKManager::Channel() {
    return Service().Channel();
}

void SDKManager::ShowPrivacy() {
    Service().OpenPrivacyPolicy();
}

void SDKManager::ShowUserAgree() {
    Service().OpenUserAgreement();
}

void SDKManager::ShowMoreGames() {
    Service().OpenMoreGames();
}

void SDKManager::ShowPrivacySettings() {
    Service().ShowPrivacySettings();
}

void SDKManager::RateUs() {
    Service().RateUs();
}

void SDKManager::ShowRatePrompt() {
    Service().ShowRatePrompt();
}

bool SDKManager::BackPressed() {
    return Service().BackPressed();
}

Event<bool>& SDKManager::OnPauseGameMusic() {
    return Service().musicPause;
}

Event<int>& SDKManager::OnBannerStatus() {
    // The event is a member of the service answering now, so a subscription made here stays with
    // that service object.
    return Service().bannerStatus;
}

void SDKManager::Reset() {
    sDKManagerState() = SdkState{};
}

}  // namespace shoal
