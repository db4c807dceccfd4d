/*
 * Sells one upgrade's next level for coins or for a rewarded ad. OnClick picks the way to pay, and
 * both ways end in UpdateAndTrack, which stores the level, starts the pulse and raises a
 * generation number shared by the buttons. LateUpdate compares that number with the last one seen,
 * so a purchase on one button also refreshes the price and colours of the others. While the pulse
 * runs, _busy blocks clicks and refreshes; OnPurchaseDone lifts it and catches up.
 */
#include "screens/UIUpgradeButton.h"

#include <fmt/format.h>

#include "game/GameCore.h"
#include "platform/Lang.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/GameConfig.h"
#include "progression/GameOptions.h"
#include "screens/ScreenParts.h"
#include "services/GameEvents.h"

namespace shoal {
namespace {

// The refresh generation shared by every upgrade button: a purchase raises it, and each button
// that has seen an older one refreshes after the frame.
struct UpgradeGeneration {
    // Starts above a button's own _currentUpdate of 0, so its first LateUpdate refreshes it even
    // before a purchase.
    int lastUpdate = 1;
};

int& LastUpdate() {
    return Locator<UpgradeGeneration>::value().lastUpdate;
}

void SetUpgradeLevel(UpgradeType type, int level) {
    switch (type) {
        case UpgradeType::Power: GameOptions::SetUPowerLevel(level); return;
        case UpgradeType::Fish: GameOptions::SetUFishLevel(level); return;
        case UpgradeType::Bonus: GameOptions::SetUBonusLevel(level); return;
    }
}

void SetColor(Image* image, const Color& color) {
    if (image != nullptr) image->color = color;
}

}  // namespace

int UpgradeLevel(UpgradeType type) {
    switch (type) {
        case UpgradeType::Power: return GameOptions::UPowerLevel();
        case UpgradeType::Fish: return GameOptions::UFishLevel();
        case UpgradeType::Bonus: return GameOptions::UBonusLevel();
    }
    return 0;
}

std::string_view UpgradeName(UpgradeType type) {
    switch (type) {
        case UpgradeType::Power: return "power";
        case UpgradeType::Fish: return "fish";
        case UpgradeType::Bonus: return "bonus";
    }
    return "power";
}

int UpgradePrice(UpgradeType type, int level) {
    switch (type) {
        case UpgradeType::Power: return GameOptions::UPowerPrice(level);
        case UpgradeType::Fish: return GameOptions::UFishPrice(level);
        case UpgradeType::Bonus: return GameOptions::UBonusPrice(level);
    }
    return 0;
}

UpgradeSchool UpgradeSpawnFor(UpgradeType type) {
    switch (type) {
        case UpgradeType::Power: return {4, 20};
        case UpgradeType::Bonus: return {3, 10};
        case UpgradeType::Fish: break;
    }
    // The limits are tried in rising order: a draw of 65 passes 40 and 60, stops at 80 and gives
    // 20 fish of kind 10.
    const int r = Random::Range(0, 100);
    if (r < 40) return {0, 100};
    if (r < 60) return {9, 20};
    if (r < 80) return {10, 20};
    return {11, 20};
}

// ---- Lifecycle ----

void UIUpgradeButton::Awake() {
    _button = GetComponent<Button>();
    if (_button != nullptr) _button->AddListener([this] { OnClick(); });
    _levelEnd = GameCore::OnLevelEnd.Subscribe([this] { _updatesCount = 0; });
}

void UIUpgradeButton::OnEnable() {
    UpdateUI();
}

void UIUpgradeButton::Start() {
    UpdateUI();
}

void UIUpgradeButton::LateUpdate() {
    const int generation = LastUpdate();
    if (_currentUpdate == generation) return;
    // The generation counts as seen even when _busy makes UpdateUI return at once; OnPurchaseDone
    // makes up for that refresh.
    _currentUpdate = generation;
    UpdateUI();
}

void UIUpgradeButton::OnDisable() {
    UpdateUI();
}

void UIUpgradeButton::OnDestroy() {
    // The level-end handler captures this button, so it must not outlive it.
    GameCore::OnLevelEnd.Unsubscribe(_levelEnd);
    _offer.Cancel();
}

// ---- Operations ----

bool UIUpgradeButton::AdsActivated() const {
    // The count passes 2 with the third coin purchase. Without an ad ready neither reason counts
    // and the price stays.
    return (UseAds || _updatesCount > 2) && GameAds::HasRewardedAd(kAdPosition);
}

void UIUpgradeButton::UpdateUI() {
    if (_busy) return;
    const int level = UpgradeLevel(Type);
    const int next = level + 1;
    int price = 0;
    std::string priceText;
    // At level 98 the button still sells 99; at 99 the next would be 100, so it is disabled and
    // price stays 0.
    if (next >= kTopLevel) {
        priceText = Lang::Tr("最高");
        if (_button != nullptr) _button->SetEnabled(false);
    } else {
        price = UpgradePrice(Type, next);
        priceText = GameOptions::CoinsShortText(price);
    }

    _enabled = GameOptions::Coins() >= price;
    // Undoes the lock UpdateAndTrack set for the pulse. Missing coins do not lock the button,
    // since a press must still bring the hint.
    if (_button != nullptr) _button->SetInteractable(true);

    const bool ads = AdsActivated();
    SetShown(Up, _enabled || ads);
    SetColor(Icon, _enabled || ads ? _color1 : _color2);
    if (Price != nullptr) Price->color = _enabled ? _color1 : _color2;

    if (Descr != nullptr) Descr->SetText(Lang::Format("等级 {0}", next));
    if (Price != nullptr) Price->SetText(std::move(priceText));
    SetShown(Ads, ads);
    SetShown(Price, !ads);

    // Reported when the offer appears, not again on refreshes while it stays.
    if (ads && !_lastAdsActivated) GameEvents::TrackRvImpression(kAdPosition);
    _lastAdsActivated = ads;
}

void UIUpgradeButton::OnClick() {
    // At the top level there is nothing left to buy, for coins or for an ad.
    if (_busy || UpgradeLevel(Type) + 1 >= kTopLevel) return;
    const bool ads = AdsActivated();
    // _enabled dates from the last refresh, so here it decides just the hint; the purchase below
    // reads the coins anew.
    if (!_enabled && !ads && onMissingCoins) onMissingCoins();

    if (ads) {
        if (_offer.pending()) return;  // the ad asked for is still on its way
        GameEvents::TrackRvClicked(kAdPosition);
        _offer.Show(
            kAdPosition,
            [this] {
                UpdateAndTrack();
                // Ends the run of coin purchases. UpdateAndTrack has raised the generation by now,
                // so the next LateUpdate or the pulse's end refreshes with the 0.
                _updatesCount = 0;
                GameEvents::TrackRvWatched(kAdPosition);
            },
            nullptr);
    } else {
        const int price = UpgradePrice(Type, UpgradeLevel(Type) + 1);
        if (GameOptions::Coins() < price) return;
        GameOptions::SetCoins(GameOptions::Coins() - price);
        // Counted before UpdateAndTrack, so the refresh after a third purchase can already offer
        // the ad.
        ++_updatesCount;
        UpdateAndTrack();
        if (onPurchased) onPurchased();
    }
    TapFeedback();
}

void UIUpgradeButton::UpdateAndTrack() {
    const int level = UpgradeLevel(Type) + 1;
    SetUpgradeLevel(Type, level);
    GameEvents::TrackPowerUp(UpgradeName(Type), level);

    if (GameConfig::ABUpgradeSpawn() && spawnSchool) spawnSchool(UpgradeSpawnFor(Type));

    if (_button != nullptr) _button->SetInteractable(false);
    // Set before the pulse starts: without an icon OnPurchaseDone runs right here, and setting it
    // afterwards would leave the button locked.
    _busy = true;
    if (Icon != nullptr) {
        Tweens::Scale(Icon->transform(), kPulseScale, kPulseSeconds).OnComplete([this] { OnPurchaseDone(); });
    } else {
        OnPurchaseDone();
    }
    ++LastUpdate();
}

void UIUpgradeButton::OnPurchaseDone() {
    if (Icon != nullptr) Icon->transform().localScale = float3(1, 1, 1);
    // Cleared first, or UpdateUI would return without refreshing.
    _busy = false;
    UpdateUI();
}

void UIUpgradeButton::TapFeedback() {
    GameCore::Driver().DoVibrate();
    GameCore::Driver().DoSoundTap();
}

}  // namespace shoal
