#pragma once

#include "platform/scene/Component.h"
#include "screens/IScreen.h"
#include "services/GameAds.h"

namespace shoal {

class Button;
class Text;
class ICoinFlight;

// The welcome back after time away (panel "Back"): the offline coins waiting in LevelCoins are
// paid by a coin flight, or three times as many after a rewarded ad at "out_mfzs"; then the menu.
class UIWelcomeBack final : public Component, public IScreen {
public:
    // ---- Scene values ----
    ICoinFlight* CoinCollection = nullptr;
    Button* Claim = nullptr;
    Button* ClaimMore = nullptr;
    Button* ClaimSimple = nullptr;
    Text* Amount = nullptr;  // the coins waiting (shown as they are)

    static constexpr const char* kAdPosition = "out_mfzs";
    static constexpr const char* kAdName = "idle_earnings";

    // Binds the buttons; called once the scene values are set.
    void Bind();
    void Show() override;
    void OnClaim();
    void OnClaimMore();
    void EnableClaimSimple();

private:
    void SetButtons(bool interactable, bool shown);
    // Coin flight with `coins` coins; the arrival credits the rounded LevelCoins from `source`.
    void Fly(int coins, const char* source);

    RewardedOffer _offer;
};

}  // namespace shoal
