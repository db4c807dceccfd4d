/*
 * Pays out the coins waiting in GameOptions::LevelCoins, as they stand or tripled after a rewarded
 * ad. Show picks the buttons by whether an ad is ready; a claim first disables them all and then
 * goes through Fly, which credits the coins and opens the menu. The sum travels in LevelCoins, not
 * as an argument, so it must be final before Fly is called.
 */
#include "screens/offline/UIWelcomeBack.h"

#include "game/GameCore.h"
#include "platform/Lang.h"
#include "platform/Rounding.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progression/GameOptions.h"
#include "screens/CoinFlight.h"
#include "screens/IMainScreens.h"
#include "screens/ScreenParts.h"
#include "services/GameEvents.h"

namespace shoal {
namespace {

void Show(Button* button, bool shown) {
    if (button != nullptr) button->gameObject().SetActive(shown);
}

}  // namespace

void UIWelcomeBack::Bind() {
    if (Claim != nullptr) Claim->SetOnClick([this] { OnClaim(); });
    if (ClaimSimple != nullptr) ClaimSimple->SetOnClick([this] { OnClaim(); });
    if (ClaimMore != nullptr) ClaimMore->SetOnClick([this] { OnClaimMore(); });
}

// Passing true for `shown` leaves visibility as it is; only false changes it, by hiding all three
// buttons.
void UIWelcomeBack::SetButtons(bool interactable, bool shown) {
    for (Button* b : {Claim, ClaimMore, ClaimSimple}) {
        if (b == nullptr) continue;
        b->SetInteractable(interactable);
        if (!shown) b->gameObject().SetActive(false);
    }
}

void UIWelcomeBack::Show() {
    SetButtons(true, false);
    if (Amount != nullptr) Amount->SetText(std::to_string(RoundToInt(GameOptions::LevelCoins)));
    if (GameAds::HasRewardedAd(kAdPosition)) {
        shoal::Show(ClaimMore, true);
        Invoke(1.0, [this] { EnableClaimSimple(); });
    } else {
        shoal::Show(Claim, true);
    }
}

void UIWelcomeBack::EnableClaimSimple() {
    shoal::Show(ClaimSimple, true);
}

// `source` is held as a bare pointer until the coins arrive, so pass a string literal. `coins`
// sets the size of the flight, not the sum paid.
void UIWelcomeBack::Fly(int coins, const char* source) {
    const auto arrive = [source] {
        const int amount = RoundToInt(GameOptions::LevelCoins);
        GameOptions::SetCoins(GameOptions::Coins() + amount);
        GameEvents::TrackCoinsSource(amount, "welcome", source);
    };
    const auto finished = [] {
        if (IMainScreens* main = IMainScreens::Instance()) main->OnMenu();
    };
    if (CoinCollection != nullptr) {
        CoinCollection->Spawn(coins, arrive, finished);
    } else {
        arrive();
        finished();
    }
}

void UIWelcomeBack::OnClaim() {
    SetButtons(false, true);
    Fly(10, "welcome");
    GameEvents::TrackDesignEvent("welcome", "claim");
    TapFeedback();
}

void UIWelcomeBack::OnClaimMore() {
    GameEvents::TrackRvClicked(kAdName);
    // ClaimSimple may still be waiting for its one-second delay; it is disabled here too, and
    // appearing later does not enable it again.
    SetButtons(false, true);
    _offer.Show(
        kAdPosition,
        [this] {
            GameEvents::TrackRvWatched(kAdName);
            // Must precede Fly: 40 waiting coins become 120, shown by a flight of 30.
            GameOptions::LevelCoins *= 3;
            Fly(30, "ads");
        },
        [this] { Fly(10, "welcome"); });
    TapFeedback();
}

}  // namespace shoal
