#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "screens/IScreen.h"
#include "services/GameAds.h"

namespace shoal {

class Button;
class GameObject;
class UIBooster;

// The ice-tip offer over play: freeze the sea for an ad. It pauses the game while open; Close
// goes back to play, OpenAD shows the ad and, on its reward, the booster's stop effect runs
// (until the booster's next reset: it has no countdown of its own).
class UIIceTips final : public Component, public IScreen {
public:
    // ---- Scene values ----
    Button* Close = nullptr;
    Button* OpenAD = nullptr;
    UIBooster* UiBooster = nullptr;

    // The panel from data/ui/widget_icetips.json under `parent` ("IceTips", with "Close" and
    // "OpenAD"), bound to `booster`.
    static UIIceTips& Build(GameObject& parent, UIBooster* booster);

    void Show() override;
    void CloseIceTips();
    void OnOpenAD();

    const std::string& adsType() const { return _adsType; }

protected:
    void Awake() override;

private:
    std::string _adsType = "buff_mfzs";
    RewardedOffer _offer;
};

}  // namespace shoal
