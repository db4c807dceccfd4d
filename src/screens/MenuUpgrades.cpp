/*
 * Builds the three upgrade cards into the menu, wires their callbacks to one controller, and picks
 * which card may offer its level for an ad. That choice is made again after each frame while the
 * game is paused, so it follows changes in coins and levels without being told. The hint for
 * missing coins is a small state machine: _isComplete says whether it is idle, and ResetGlodTips
 * brings it back to its hidden starting state.
 */
#include "screens/MenuUpgrades.h"

#include <string_view>

#include "game/GameCore.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiTweens.h"

namespace shoal {
namespace {

// One upgrade's card from data/ui/<layout>.json, built into `parent`, with its button behaviour.
UIUpgradeButton* BuildButton(GameObject& parent, std::string_view layout, UpgradeType type) {
    const UiLayout card = UiLayout::Build(layout, &parent);
    if (card.root() == nullptr) return nullptr;
    // A missing part is logged by the layout and stays unset.
    const UIUpgradeButton::Parts parts{card.Find<Image>("Up"), card.Find<Image>("Icon"), card.Find<Image>("Ads"),
                                       card.Find<Text>("Descr"), card.Find<Text>("Price")};
    return &card.root()->AddComponent<UIUpgradeButton>(type, parts);
}

int LevelOf(const UIUpgradeButton& button) {
    return UpgradeLevel(button.Type);
}

}  // namespace

void CheckUpgradesForAds(UIUpgradeButton* power, UIUpgradeButton* fish, UIUpgradeButton* bonus) {
    UIUpgradeButton* const buttons[] = {power, fish, bonus};
    bool anyAffordable = false;
    // UseAds is cleared on every card even after an affordable one is found; only the IsEnabled
    // call is then skipped. An offer from an earlier frame therefore ends as soon as anything can
    // be bought.
    for (UIUpgradeButton* b : buttons) {
        if (b == nullptr) continue;
        b->UseAds = false;
        anyAffordable = anyAffordable || b->IsEnabled();
    }
    if (anyAffordable) return;
    // The first of the lowest level wins a tie: the order above is the order of preference.
    UIUpgradeButton* lowest = nullptr;
    for (UIUpgradeButton* b : buttons) {
        // The strict comparison keeps the earlier card on a tie: levels 3, 2, 2 for power, fish
        // and bonus choose fish.
        if (b != nullptr && (lowest == nullptr || LevelOf(*b) < LevelOf(*lowest))) lowest = b;
    }
    if (lowest == nullptr) return;
    lowest->UseAds = true;
    lowest->UpdateUI();
}

MenuUpgrades& MenuUpgrades::Build(GameObject& host, const UiLayout& menu) {
    GameObject* row = menu.FindObject("Upgrades");
    GameObject& parent = row != nullptr ? *row : host;
    UIUpgradeButton* energy = BuildButton(parent, "upgrade_energy", UpgradeType::Power);
    UIUpgradeButton* shoal = BuildButton(parent, "upgrade_shoal", UpgradeType::Fish);
    UIUpgradeButton* bonus = BuildButton(parent, "upgrade_bonus", UpgradeType::Bonus);
    Text* hint = menu.Find<Text>("GlodTips");
    MenuUpgrades& upgrades = host.AddComponent<MenuUpgrades>();
    upgrades.UpgradeEnergy = energy;
    upgrades.UpgradeShoal = shoal;
    upgrades.UpgradeBonus = bonus;
    upgrades.GlodTips = hint;
    // ResetGlodTips returns the hint to this position, so it has to be read before the first tween
    // moves the text.
    if (hint != nullptr) upgrades._oriGlodPos = hint->transform().localPosition;
    for (UIUpgradeButton* b : {energy, shoal, bonus}) {
        if (b == nullptr) continue;
        // Both callbacks hold a reference to the controller, so it must live as long as the
        // buttons can call them. upDateAchUI is looked up at the time of the purchase, which lets
        // it be set after Build.
        b->onMissingCoins = [&upgrades] { upgrades.ShowGlodTips(); };
        b->onPurchased = [&upgrades] {
            if (upgrades.upDateAchUI) upgrades.upDateAchUI();
        };
    }
    return upgrades;
}

void MenuUpgrades::SetSpawnSchool(const std::function<void(const UpgradeSchool&)>& spawn) {
    for (UIUpgradeButton* b : {UpgradeEnergy, UpgradeShoal, UpgradeBonus}) {
        // Missing cards are skipped, and a card takes the function only if it exists by now, so
        // this belongs after Build.
        if (b != nullptr) b->spawnSchool = spawn;
    }
}

void MenuUpgrades::LateUpdate() {
    if (GameCore::Pause) CheckUpgradesForAds();
}

void MenuUpgrades::CheckUpgradesForAds() {
    // The qualifier is needed because the member of the same name hides the free function here.
    shoal::CheckUpgradesForAds(UpgradeEnergy, UpgradeShoal, UpgradeBonus);
}

void MenuUpgrades::ShowGlodTips() {
    if (GlodTips == nullptr) return;
    // A hint whose tween was killed (the menu left, the text's tweens cleared) never completed:
    // it counts as idle again, so the next call runs once more rather than never.
    if (!_isComplete && !_glodMove.IsActive()) ResetGlodTips();
    if (!_isComplete) return;
    // Marked busy before the tweens start, so repeated clicks on a card that is too expensive do
    // not restart the hint. Only the move is kept in _glodMove; its completion resets the fade's
    // alpha as well.
    _isComplete = false;
    UiTweens::Fade(*GlodTips, 1.0f, kGlodTipsSeconds);
    _glodMove =
        Tweens::LocalMove(GlodTips->transform(), float3(0, kGlodTipsRise, 0), kGlodTipsSeconds).OnComplete([this] {
            ResetGlodTips();
        });
}

// Needs GlodTips to be set, which ShowGlodTips checks before either path leads here.
void MenuUpgrades::ResetGlodTips() {
    _isComplete = true;
    GlodTips->SetAlpha(0.0f);
    GlodTips->transform().localPosition = _oriGlodPos;
}

}  // namespace shoal
