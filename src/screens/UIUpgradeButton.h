#pragma once

#include <functional>
#include <string_view>

#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/scene/Component.h"
#include "services/GameAds.h"

namespace shoal {

class Button;
class Image;
class Text;

// The three permanent upgrades bought with coins between levels.
enum class UpgradeType { Power = 0, Fish = 1, Bonus = 2 };

// Stored level (0...100) and the name analytics knows it by ("power", "fish", "bonus").
int UpgradeLevel(UpgradeType type);
std::string_view UpgradeName(UpgradeType type);
// Coins for `level` of the upgrade.
int UpgradePrice(UpgradeType type, int level);

// A school dropped next to the player after a purchase: `count` fish of kind `kind`.
struct UpgradeSchool {
    int kind = 0;
    int count = 0;
};
// What buying `type` drops: power 20 of kind 4, bonus 10 of kind 3; fish draws from the engine's
// random source (100 of kind 0, or 20 of kind 9, 10 or 11).
UpgradeSchool UpgradeSpawnFor(UpgradeType type);

// One upgrade's button on the menu: shows the next level and its price and buys it. When coins run
// short (the menu sets UseAds on one button) or after three purchases since the last level end, it
// offers the next level for a rewarded ad instead. Sits on an object that has a Button.
class UIUpgradeButton final : public Component {
public:
    // The scene values below, handed in when the button is made (it refreshes as soon as it is
    // attached to an active object).
    struct Parts {
        Image* up = nullptr;
        Image* icon = nullptr;
        Image* ads = nullptr;
        Text* descr = nullptr;
        Text* price = nullptr;
    };
    UIUpgradeButton() = default;
    UIUpgradeButton(UpgradeType type, const Parts& parts)
        : Type(type), Up(parts.up), Icon(parts.icon), Ads(parts.ads), Descr(parts.descr), Price(parts.price) {}

    // ---- Scene values ----
    UpgradeType Type = UpgradeType::Power;
    Image* Up = nullptr;    // the arrow shown when the next level can be had
    Image* Icon = nullptr;  // the upgrade's picture; pulses on a purchase
    Image* Ads = nullptr;   // the ad badge, in place of the price
    Text* Descr = nullptr;  // "等级 N"
    Text* Price = nullptr;  // price of the next level, or "最高"
    // Set by the menu when no upgrade is affordable and this one has the lowest level.
    bool UseAds = false;

    // ---- What the button asks of the screen around it (unset: nothing happens) ----
    // The missing-coins hint.
    std::function<void()> onMissingCoins;
    // After a purchase with coins: the achievement list may have changed.
    std::function<void()> onPurchased;
    // Creates a school in the newest spawn group around (0, 0), area and size 1.
    std::function<void(const UpgradeSchool&)> spawnSchool;

    // Ad position of the offer and its analytics name.
    static constexpr std::string_view kAdPosition = "upgrade_dj_mfzs";
    static constexpr int kTopLevel = 100;
    static constexpr float kPulseScale = 3.0f;
    static constexpr float kPulseSeconds = 0.6f;

    // ---- Operations ----
    void UpdateUI();
    void OnClick();
    // Grants the next level: stored, reported, the drop, the pulse, every button refreshed.
    void UpdateAndTrack();
    bool IsEnabled() const { return _enabled; }
    bool AdsActivated() const;
    static std::string_view GetButtonTypeName() { return kAdPosition; }

    // Coin purchases since the last level end; the purchase animation runs.
    int updatesCount() const { return _updatesCount; }
    bool busy() const { return _busy; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnPurchaseDone();
    static void TapFeedback();

    Button* _button = nullptr;
    bool _busy = false;
    Color _color1{1, 1, 1, 1};
    Color _color2{1, 1, 1, 0.5f};
    int _currentUpdate = 0;
    bool _enabled = false;
    int _updatesCount = 0;
    bool _lastAdsActivated = false;
    EventToken _levelEnd = 0;
    RewardedOffer _offer;
};

}  // namespace shoal
