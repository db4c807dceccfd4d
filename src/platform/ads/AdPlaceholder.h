#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ads/IAdService.h"
#include "platform/scene/Component.h"

namespace shoal {

class Button;
class Text;

// The simulated service's full-screen ad in a window, built from data/ui/ad_fullscreen.json on a
// canvas above every screen. A rewarded one counts down and rewards when the count runs out;
// closing it first brings nothing. An interstitial can be closed once its wait has passed.
class AdPlaceholder : public Component {
public:
    enum class Mode { Rewarded, Interstitial };

    // Builds the placeholder; `onClosed` is called once, as it closes (also when its object goes
    // away without closing: then Failed).
    static AdPlaceholder& Show(Mode mode, std::string_view position, double seconds,
                               std::function<void(AdResult)> onClosed);

    // The Close button (and the back key through the service): early for a rewarded ad, no reward.
    // Does nothing while an interstitial cannot be closed yet.
    void RequestClose();
    bool closable() const;
    Mode mode() const { return _mode; }
    double remaining() const;
    // Ends the ad now without reward (the service is going away).
    void Abort();
    // Alive while the component is; the service watches it rather than hold a bare pointer.
    std::weak_ptr<void> Liveness() const { return _alive; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Refresh();
    void Finish(AdResult result);

    Mode _mode = Mode::Rewarded;
    double _seconds = 5;
    double _elapsed = 0;
    int _shownSecond = -1;
    bool _finished = false;
    Text* _countdown = nullptr;
    Button* _close = nullptr;
    std::function<void(AdResult)> _onClosed;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace shoal
