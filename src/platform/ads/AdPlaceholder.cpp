/*
 * Runs a timed full-screen ad and reports its result through a callback. Show builds the object
 * and its widgets, Update counts game time, and Refresh mirrors the count on screen. Natural end,
 * close button, abort and outside destruction all lead to Finish, each after checking _finished,
 * so one ad reports once.
 */
#include "platform/ads/AdPlaceholder.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/Lang.h"
#include "platform/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"

namespace shoal {
namespace {
// A frame's worth of slack, so that 300 steps of 1/60 s make 5 s.
constexpr double kSlack = 1e-6;
}  // namespace

AdPlaceholder& AdPlaceholder::Show(Mode mode, std::string_view position, double seconds,
                                   std::function<void(AdResult)> onClosed) {
    const UiLayout layout = UiLayout::Build("ad_fullscreen");
    // Without a layout the ad still runs and reports; it merely has no widgets, hence the null
    // checks on them.
    GameObject& root = layout.empty() ? GameObject::Create("AdPlaceholder") : *layout.root();
    // Over scene changes, like the service's own window.
    root.SetDontDestroyOnLoad();
    AdPlaceholder& ad = root.AddComponent<AdPlaceholder>();
    ad._mode = mode;
    ad._seconds = seconds;
    ad._onClosed = std::move(onClosed);
    if (!layout.empty()) {
        ad._countdown = layout.Find<Text>("Countdown");
        ad._close = layout.Find<Button>("Close");
        if (Text* label = layout.Find<Text>("Position")) label->SetText(std::string(position));
    }
    if (ad._close != nullptr) ad._close->AddListener([&ad] { ad.RequestClose(); });
    ad.Refresh();
    return ad;
}

bool AdPlaceholder::closable() const {
    // A rewarded ad may be closed at any time, at the cost of the reward; an interstitial only
    // once its time is up.
    return _mode == Mode::Rewarded || _elapsed + kSlack >= _seconds;
}

double AdPlaceholder::remaining() const {
    return std::max(0.0, _seconds - _elapsed);
}

void AdPlaceholder::RequestClose() {
    if (_finished || !closable()) return;
    // A rewarded ad closed before its end brings nothing; an interstitial has no reward to give.
    const bool watched = _elapsed + kSlack >= _seconds;
    // A 5 s rewarded ad closed after 2 s gives Failed. An interstitial that gets here has run its
    // time, so it gives Success.
    Finish(_mode == Mode::Rewarded && !watched ? AdResult::Failed : AdResult::Success);
}

void AdPlaceholder::Abort() {
    if (!_finished) Finish(AdResult::Failed);
}

void AdPlaceholder::Update() {
    if (_finished) return;
    _elapsed += Time::DeltaTime();
    // Only a rewarded ad ends by itself; an interstitial stays up until it is closed or aborted.
    if (_mode == Mode::Rewarded && _elapsed + kSlack >= _seconds) {
        Finish(AdResult::Success);
        return;
    }
    Refresh();
}

void AdPlaceholder::Refresh() {
    // Rounded up, so 4.2 s left shows 5. Taking off the slack keeps a tiny remainder from showing
    // 1 when closable() already says yes.
    const int second = static_cast<int>(std::ceil(remaining() - kSlack));
    // Widgets change only with the whole second. That is enough for the button too, since an
    // interstitial becomes closable as the count reaches 0.
    if (second == _shownSecond) return;
    _shownSecond = second;
    if (_countdown != nullptr) {
        if (_mode == Mode::Rewarded) {
            _countdown->SetText(Lang::Format("{0} 秒后获得奖励", second));
        } else {
            _countdown->SetText(second > 0 ? Lang::Format("{0} 秒后可关闭", second) : Lang::Tr("可以关闭"));
        }
    }
    if (_close != nullptr) {
        _close->SetInteractable(closable());
        _close->gameObject().SetActive(closable());
    }
}

void AdPlaceholder::Finish(AdResult result) {
    // Set before destroying and calling back, so that OnDestroy or an Abort from the callback
    // cannot finish the ad again.
    _finished = true;
    GameObject::Destroy(gameObject());
    // Moved to a local, so the function being run no longer depends on the member.
    if (auto call = std::move(_onClosed)) {
        _onClosed = nullptr;
        call(result);
    }
}

void AdPlaceholder::OnDestroy() {
    // Taken down from outside (a scene reset): the ad never finished, so it brought nothing.
    if (!_finished) Finish(AdResult::Failed);
}

}  // namespace shoal
