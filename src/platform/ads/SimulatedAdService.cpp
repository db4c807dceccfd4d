/*
 * Answers ad requests by position name, either as a rectangle that stays until it is closed or
 * replaced, or as one full-screen ad at a time. A full-screen request must pass the network, the
 * interval and the load check before it uses up the position's ad and counts as an impression.
 * Results and events go out through delayed calls, so a caller is never called back from inside
 * its own request. Those calls may outlive the service, so the ones that touch its members first
 * check a weak copy of _lifetime.
 */
#include "platform/ads/SimulatedAdService.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/Lang.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/ads/AdPlaceholder.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scheduler.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiPalette.h"
#include "platform/ui/UiSystem.h"

namespace shoal {
namespace {

constexpr int kRectSortingOrder = 900;

// splitmix64: small, seeded, and independent of the game's own random source.
uint64_t NextRandom(uint64_t& state) {
    // The state moves on with each call, so a seeded run repeats only while the draws come in the
    // same number and order.
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Marks a rectangle ad's object: the service watches its token rather than hold a bare pointer.
class AdFrame : public Component {
public:
    // The component holds the owning copy; the service's weak copy expires when the component goes
    // away, however that happens.
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};

// The fallback size keeps the divisions by width and height in BuildRectAd away from zero.
int2 CurrentScreen() {
    const int2 screen = UiSystem::ScreenSize();
    return screen.x > 0 && screen.y > 0 ? screen : int2(1280, 720);
}

// A plain frame with a label at a pixel rectangle, above the screens: what a banner, a native ad or
// a small video looks like on the simulated service.
GameObject& BuildRectAd(std::string_view position, const AdRect& rect) {
    const int2 screen = CurrentScreen();
    Canvas& canvas =
        UiBuilder::CreateCanvas(fmt::format("Ad_{}", position), nullptr,
                                {static_cast<float>(screen.x), static_cast<float>(screen.y)}, kRectSortingOrder);
    canvas.gameObject().SetDontDestroyOnLoad();
    UiAnchors at;
    // Rectangles count y down from the top, anchors count it up from the bottom, so the lower edge
    // gives the minimum. On a screen 1920 tall, y 1770 with height 150 gives a minimum of 0 and a
    // maximum of about 0.078.
    at.min = {static_cast<float>(rect.x) / static_cast<float>(screen.x),
              1.0f - static_cast<float>(rect.y + rect.height) / static_cast<float>(screen.y)};
    at.max = {static_cast<float>(rect.x + rect.width) / static_cast<float>(screen.x),
              1.0f - static_cast<float>(rect.y) / static_cast<float>(screen.y)};
    at.size = {0, 0};
    Image& frame = UiBuilder::CreateImage("Frame", canvas.gameObject(), at, {}, UiPalette::Get("deep_sea"));
    frame.raycastTarget = false;
    // The text is 0.3 of the frame's height within 14 to 48: a frame 150 high gets 45, one 30 high
    // gets 14 instead of 9.
    Text& label = UiBuilder::CreateText(
        "Label", frame.gameObject(), UiAnchors::Stretch(8), Lang::Format("广告 · {0}", position),
        std::clamp(static_cast<float>(rect.height) * 0.3f, 14.0f, 48.0f), UiPalette::Get("white"));
    label.raycastTarget = false;
    return canvas.gameObject();
}

}  // namespace

// The seed is read from the member, which relies on _settings being declared before _random.
SimulatedAdService::SimulatedAdService(AdServiceSettings settings)
    : _settings(std::move(settings)), _random(_settings.seed) {}

// The aborted ad posts its result as a delayed call. By then _lifetime is gone, so that call skips
// the service's members and goes straight to whoever waits.
SimulatedAdService::~SimulatedAdService() {
    // Whoever waits for the ad on screen still hears that it brought nothing.
    if (AdPlaceholder* ad = FullScreen()) ad->Abort();
    for (auto& [position, shown] : _rects) {
        if (!shown.alive.expired() && shown.object != nullptr) GameObject::Destroy(*shown.object);
    }
}

bool SimulatedAdService::Draw() {
    // The top 53 bits fill a double's precision exactly. Since u stays below 1, a fill rate of 1
    // would always succeed and 0 never.
    const double u = static_cast<double>(NextRandom(_random) >> 11) * 0x1.0p-53;  // [0, 1)
    return u < static_cast<double>(_settings.fillRate);
}

// A loaded ad stays until it is used up. Fill rates of 0 and 1 are settled without a draw, so they
// leave the random sequence alone. In between, a miss blocks the position for a while: missed at
// 10 s with a 2 s retry, requests before 12 s fail without drawing, however often they come.
bool SimulatedAdService::Load(Slot& slot) {
    if (slot.loaded) return true;
    if (_settings.fillRate <= 0) return false;
    const double now = Time::TimeSinceStart();
    if (_settings.fillRate < 1 && now < slot.nextLoadAt) return false;
    slot.loaded = _settings.fillRate >= 1 || Draw();
    if (!slot.loaded) slot.nextLoadAt = now + _settings.loadRetrySeconds;
    return slot.loaded;
}

// Asking is what loads: this can create the slot, draw and keep the ad for a later Open. Without a
// network it returns before touching the slot, so an ad loaded earlier survives the outage.
bool SimulatedAdService::IsReady(std::string_view position) {
    if (!_network) return false;
    auto it = _slots.try_emplace(std::string(position)).first;
    return Load(it->second);
}

// The delayed call holds the callback and the result but not the service, so it needs no _lifetime
// check.
void SimulatedAdService::Deliver(std::function<void(AdResult)> onClosed, AdResult result) {
    if (!onClosed) return;
    Scheduler::After(0, [onClosed = std::move(onClosed), result] { onClosed(result); });
}

bool SimulatedAdService::FullScreenOpen() const {
    return _headlessFullScreen || FullScreen() != nullptr;
}

// The pointer is valid only while the token lives. The placeholder's object can go before its
// delayed result has run, and this already says nullptr then, so a next ad may open in that gap.
AdPlaceholder* SimulatedAdService::FullScreen() const {
    return _placeholderAlive.expired() ? nullptr : _placeholder;
}

void SimulatedAdService::Open(std::string_view position, std::function<void(AdResult)> onClosed) {
    const AdKind kind = _settings.KindOf(position);
    switch (kind) {
        case AdKind::Banner: {
            // Banner heights are given for a screen 1920 pixels tall.
            const int2 screen = CurrentScreen();
            // At the default 150, a screen 1080 tall gives 84.375, rounded to 84, with its top at
            // 996.
            const int h = static_cast<int>(std::lround(_settings.bannerHeight * screen.y / 1920.0));
            ShowRect(position, {screen.x, h, 0, screen.y - h});
            _bannerShown = true;
            _bannerPixels = h;
            std::weak_ptr<bool> alive = _lifetime;
            // The height is read when the call runs, so a banner closed in the meantime is
            // reported as 0.
            Scheduler::After(0, [this, alive] {
                if (!alive.expired()) bannerStatus.Raise(bannerHeight());
            });
            Deliver(std::move(onClosed), AdResult::Success);
            return;
        }
        case AdKind::Native:
        case AdKind::MiniVideo: {
            // Without a rectangle these open over the lower middle of the screen.
            const int2 screen = CurrentScreen();
            // On 1280 by 720 this is 640 by 180 pixels at x 320, y 360; AdRect lists the size
            // before the corner.
            ShowRect(position, {screen.x / 2, screen.y / 4, screen.x / 4, screen.y / 2});
            Deliver(std::move(onClosed), AdResult::Success);
            return;
        }
        // Rewarded, interstitial and quit ads all come here; only interstitials are held to the
        // interval.
        default: OpenFullScreen(position, kind, std::move(onClosed)); return;
    }
}

void SimulatedAdService::OpenFullScreen(std::string_view position, AdKind kind,
                                        std::function<void(AdResult)> onClosed) {
    if (!_network || FullScreenOpen()) {
        Deliver(std::move(onClosed), AdResult::NotReady);
        return;
    }
    const double now = Time::TimeSinceStart();
    // A negative time means no interstitial has opened yet, so the first one passes. The last
    // opening is shared by all interstitial positions, while the length comes from the one asking:
    // opened at 100 with 30 seconds, 129 is refused and 130 passes. Checking this before Load
    // means a held-back request neither draws nor uses up an ad.
    if (kind == AdKind::Interstitial && _lastInterstitialAt >= 0 &&
        now - _lastInterstitialAt < _settings.IntervalOf(position)) {
        ++_capped;
        Log::Message(fmt::format("[ads] service: {} held back by its interval", position));
        Deliver(std::move(onClosed), AdResult::NotReady);
        return;
    }
    Slot& slot = _slots.try_emplace(std::string(position)).first->second;
    if (!Load(slot)) {
        Deliver(std::move(onClosed), AdResult::NotReady);
        return;
    }
    // The ad is used up; the position loads another one on its next request.
    slot.loaded = false;
    // No retry wait follows a shown ad; the next request may load at once.
    slot.nextLoadAt = now;
    ++slot.impressions;
    if (kind == AdKind::Interstitial) _lastInterstitialAt = now;

    std::weak_ptr<bool> alive = _lifetime;
    Scheduler::After(0, [this, alive] {
        if (!alive.expired()) musicPause.Raise(true);
    });
    // Bookkeeping as the ad closes, then the result; it always runs from a delayed call, by which
    // time the next ad may already be up: only this one's own record is cleared.
    const uint64_t id = ++_fullScreenId;
    // The record is cleared before the waiter is called, so the waiter can open the next ad from
    // its own callback. If ad 2 opened before ad 1's call ran, the ids differ and ad 2's record
    // stays.
    const auto closed = [this, alive, id, onClosed = std::move(onClosed)](AdResult result) {
        if (!alive.expired()) {
            if (_fullScreenId == id) {
                _headlessFullScreen = false;
                _placeholder = nullptr;
            }
            musicPause.Raise(false);
        }
        if (onClosed) onClosed(result);
    };
    if (!_settings.placeholders) {
        // The flag holds until the delayed call, so a second request before then gets NotReady, as
        // it would with an ad on screen.
        _headlessFullScreen = true;
        Scheduler::After(0, [closed] { closed(AdResult::Success); });
        return;
    }
    // The seconds mean the countdown for a rewarded ad and the wait before closing for the others.
    // The callback posts the bookkeeping instead of running it, which keeps it out of the
    // placeholder's own closing.
    const bool rewarded = kind == AdKind::Rewarded;
    AdPlaceholder& ad =
        AdPlaceholder::Show(rewarded ? AdPlaceholder::Mode::Rewarded : AdPlaceholder::Mode::Interstitial, position,
                            rewarded ? _settings.rewardedSeconds : _settings.interstitialCloseAfterSeconds,
                            [closed](AdResult result) { Scheduler::After(0, [closed, result] { closed(result); }); });
    _placeholder = &ad;
    _placeholderAlive = ad.Liveness();
}

void SimulatedAdService::ShowRect(std::string_view position, const AdRect& rect) {
    // A new request replaces what the position shows; the banner stays up meanwhile.
    RemoveRect(position);
    ++_slots[std::string(position)].impressions;
    Shown shown;
    shown.rect = rect;
    // Without placeholders the record has no object, but Showing and Close still work from it.
    if (_settings.placeholders) {
        GameObject& object = BuildRectAd(position, rect);
        shown.object = &object;
        shown.alive = object.AddComponent<AdFrame>().alive;
    }
    _rects[std::string(position)] = shown;
}

void SimulatedAdService::OpenInRect(std::string_view position, const AdRect& rect) {
    if (!_network) return;
    ShowRect(position, rect);
}

void SimulatedAdService::OpenWhenReady(std::string_view position, const AdRect& rect) {
    if (IsReady(position)) {
        _slots[std::string(position)].loaded = false;
        ShowRect(position, rect);
        return;
    }
    // Try again once the position may have loaded, unless it was closed in between.
    _waiting[std::string(position)] = rect;
    std::weak_ptr<bool> alive = _lifetime;
    // The wait is at least half a second, so a retry setting of 0 does not try again every frame.
    // The key is an owned string because the caller's view may be gone by then. A newer request
    // for the position overwrites the waiting rectangle, and the retry uses the newest.
    Scheduler::After(std::max(_settings.loadRetrySeconds, 0.5), [this, alive, key = std::string(position)] {
        if (alive.expired()) return;
        const auto it = _waiting.find(key);
        if (it == _waiting.end()) return;
        // The rectangle is copied and the entry erased first, since the call below may put the
        // same key back.
        const AdRect waitingRect = it->second;
        _waiting.erase(it);
        OpenWhenReady(key, waitingRect);
    });
}

// Tells whether the position had a record. An expired token means the object is already gone, and
// then only the record is erased.
bool SimulatedAdService::RemoveRect(std::string_view position) {
    const auto it = _rects.find(position);
    if (it == _rects.end()) return false;
    if (it->second.object != nullptr && !it->second.alive.expired()) GameObject::Destroy(*it->second.object);
    _rects.erase(it);
    return true;
}

// The waiting entry goes first, even when nothing is shown, so a pending retry finds nothing to
// open. Full-screen ads are not touched.
void SimulatedAdService::Close(std::string_view position) {
    if (const auto it = _waiting.find(position); it != _waiting.end()) _waiting.erase(it);
    if (!RemoveRect(position)) return;
    if (_settings.KindOf(position) == AdKind::Banner && _bannerShown) {
        // Cleared at once, so bannerHeight() says 0 before the event arrives.
        _bannerShown = false;
        std::weak_ptr<bool> alive = _lifetime;
        Scheduler::After(0, [this, alive] {
            if (!alive.expired()) bannerStatus.Raise(0);
        });
    }
}

// Covers rectangle ads only; a full-screen ad is found through FullScreen().
bool SimulatedAdService::Showing(std::string_view position) const {
    return _rects.find(position) != _rects.end();
}

int SimulatedAdService::Impressions(std::string_view position) const {
    const auto it = _slots.find(position);
    return it != _slots.end() ? it->second.impressions : 0;
}

// Only the two level-end positions follow the mission rule.
bool SimulatedAdService::AllowedAtLevel(std::string_view position, int mission) {
    if (position != "level_win" && position != "level_fail") return true;
    return _settings.LevelAllows(mission);
}

// This and the calls below it up to ShowPrivacySettings leave a log line and nothing else.
void SimulatedAdService::OpenPrivacyPolicy() {
    Log::Message("[sdk] open privacy policy");
}

void SimulatedAdService::OpenUserAgreement() {
    Log::Message("[sdk] open user agreement");
}

void SimulatedAdService::OpenMoreGames() {
    Log::Message("[sdk] open more games");
}

void SimulatedAdService::ShowRatePrompt() {
    Log::Message("[sdk] rate-us prompt");
}

void SimulatedAdService::RateUs() {
    Log::Message("[sdk] rate us");
}

void SimulatedAdService::ShowPrivacySettings() {
    Log::Message("[sdk] privacy settings");
}

bool SimulatedAdService::BackPressed() {
    // A full-screen ad takes the back key: it closes when it may.
    AdPlaceholder* ad = FullScreen();
    if (ad == nullptr) return false;
    ad->RequestClose();
    // The key counts as handled even when the ad may not close yet, so the game should not act on
    // it too.
    return true;
}

}  // namespace shoal
