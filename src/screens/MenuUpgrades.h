#pragma once

#include <functional>

#include "platform/Math.h"
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"
#include "screens/UIUpgradeButton.h"

namespace shoal {

class Text;
class UiLayout;

// While no upgrade is affordable, the one with the lowest level (power before fish before bonus
// on a tie) offers its next level for an ad: UseAds is cleared on all three, then set on that one
// and it refreshes. Any of the three may be missing.
void CheckUpgradesForAds(UIUpgradeButton* power, UIUpgradeButton* fish, UIUpgradeButton* bonus);

// The menu's three upgrade buttons and the screen controller's part in them: the ad offer of
// the cheapest one after every frame while no level runs, and the missing-coins hint. Lives on
// the menu panel. Each button is a layout of its own, data/ui/upgrade_energy.json,
// upgrade_shoal.json and upgrade_bonus.json (a button "UpgradeEnergy", "UpgradeShoal" or
// "UpgradeBonus" with "Icon", "Up", "Ads", "Descr" and "Price"), built into the menu's "Upgrades";
// the menu's "GlodTips" is the hint.
class MenuUpgrades final : public Component {
public:
    // ---- Scene values ----
    UIUpgradeButton* UpgradeEnergy = nullptr;
    UIUpgradeButton* UpgradeShoal = nullptr;
    UIUpgradeButton* UpgradeBonus = nullptr;
    Text* GlodTips = nullptr;
    // Refreshes the achievement list after a purchase (unset: nothing).
    std::function<void()> upDateAchUI;

    // Builds the three buttons into the built menu layout (its "Upgrades", else `host`) and puts
    // the controller onto `host`. A missing layout or element is logged and left out.
    static MenuUpgrades& Build(GameObject& host, const UiLayout& menu);

    // Every button's school drop after a purchase.
    void SetSpawnSchool(const std::function<void(const UpgradeSchool&)>& spawn);

    void CheckUpgradesForAds();
    // Floats the hint up and fades it in; a call while it runs does nothing.
    void ShowGlodTips();

    static constexpr float kGlodTipsSeconds = 1.0f;
    static constexpr float kGlodTipsRise = 400.0f;

protected:
    void LateUpdate() override;

private:
    void ResetGlodTips();

    float3 _oriGlodPos{0, 0, 0};
    bool _isComplete = true;
    Tween _glodMove;
};

}  // namespace shoal
