#pragma once

#include "platform/scene/Component.h"
#include "screens/IScreen.h"
#include "services/GameAds.h"

namespace shoal {

class Button;
class Text;

// The offline-earnings tip (panel "OfflineTips"): the hourly rate of the coins earned while away,
// raised by 20 for every rewarded ad watched at "level_up_mfzs"; rate and level survive a restart.
class UIOfflineTips final : public Component, public IScreen {
public:
    // ---- Scene values ----
    Button* Close = nullptr;
    Button* OpenAD = nullptr;
    Text* text = nullptr;
    Text* title = nullptr;

    static constexpr const char* kAdsType = "level_up_mfzs";
    static constexpr int kRateStep = 20;

    // Binds the buttons; called once the scene values are set.
    void Bind();
    void Show() override;
    void OnOpenAD();
    void UpdateText();
    void CloseIceTips();
    int level() const { return _level; }

protected:
    void Start() override;

private:
    int _level = 1;
    bool _adHidden = false;
    RewardedOffer _offer;
};

}  // namespace shoal
