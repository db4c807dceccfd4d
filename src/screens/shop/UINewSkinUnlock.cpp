/*
 * Offers one closed skin in exchange for a rewarded ad. Build makes the hidden panel and wires its
 * buttons, Show picks the skin and keeps it in _currentSkin, and OnSkip or OnClaim resets the
 * progress, closes the screen and leads back to the menu. Show has to run before a claim, since
 * OnClaim gives what Show picked.
 */
#include "screens/shop/UINewSkinUnlock.h"

#include "actors/PlayerTargetBehaviour.h"
#include "game/GameCore.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Panel.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiLayout.h"
#include "progression/GameOptions.h"
#include "screens/IMainScreens.h"
#include "screens/ScreenParts.h"
#include "screens/ScreenRoutes.h"
#include "screens/shop/SkinIcon.h"
#include "services/GameAds.h"
#include "services/GameEvents.h"

namespace shoal {
UINewSkinUnlock& UINewSkinUnlock::Build(GameObject& parent, IMainScreens* mainScreens) {
    const UiLayout layout = UiLayout::Build("shop_new_skin", &parent);
    GameObject* root = layout.root();
    // Without a layout the root is an empty panel and the widget pointers stay null, which is why
    // the other methods test them.
    if (root == nullptr) root = &UiBuilder::CreatePanel("NewSkinUnlock", parent, UiAnchors::Stretch()).gameObject();
    root->SetName("NewSkinUnlock");
    if (root->GetComponent<Panel>() == nullptr) root->AddComponent<Panel>();
    UINewSkinUnlock& screen = root->AddComponent<UINewSkinUnlock>();
    screen.main = mainScreens;
    if (!layout.empty()) {
        screen.Skip = layout.Find<Button>("Skip");
        screen.Claim = layout.Find<Button>("Claim");
        if (GameObject* place = layout.FindObject("Skin")) screen.Skin = &place->AddComponent<SkinIcon>();
    }
    if (screen.Skip != nullptr) screen.Skip->AddListener([&screen] { screen.OnSkip(); });
    if (screen.Claim != nullptr) screen.Claim->AddListener([&screen] { screen.OnClaim(); });
    root->SetActive(false);
    return screen;
}

std::string UINewSkinUnlock::OfferedSkin() {
    for (std::string_view id : {"croco", "dyno"}) {
        if (!GameOptions::FishSkinIsOpen(id)) return std::string(id);
    }
    return {};
}

Panel& UINewSkinUnlock::panel() const {
    // Build makes the root a panel whether or not the layout loads.
    return *gameObject().GetComponent<Panel>();
}

void UINewSkinUnlock::Show() {
    // Ad availability is read once per opening; an ad that loads later does not enable the button
    // until the next Show.
    if (Claim != nullptr) Claim->SetInteractable(GameAds::HasRewardedAd(kAdsType));
    _currentSkin = OfferedSkin();
    // With both skins open the shark icon is shown, but _currentSkin stays empty and a claim then
    // opens nothing.
    if (Skin != nullptr) Skin->SetSkin(_currentSkin.empty() ? "shark" : _currentSkin);
    GameEvents::TrackRvImpression(kAdsType);
}

void UINewSkinUnlock::OnSkip() {
    // The progress is cleared before the menu is asked for, because a full progress is what opens
    // this screen in place of the menu.
    GameOptions::SetNewUnlock(0);
    if (IMainScreens* routes = RoutesOf(main)) routes->OnNewSkinClose();
    TapFeedback();
    if (IMainScreens* routes = RoutesOf(main)) routes->OnMenuWithInter("post_level", false);
}

void UINewSkinUnlock::OnClaim() {
    GameOptions::SetNewUnlock(0);
    if (IMainScreens* routes = RoutesOf(main)) routes->OnNewSkinClose();
    TapFeedback();
    GameEvents::TrackRvClicked(kAdsType);
    // The screen is already closed when the ad ends, so the callback works on copies of the skin
    // and the route pointer and does not use this object.
    const std::string skin = _currentSkin;
    IMainScreens* screens = RoutesOf(main);
    GameAds::ShowRewardedAd(kAdsType, [skin, screens](bool rewarded) {
        if (rewarded && !skin.empty()) {
            GameOptions::FishSkinSetOpen(skin);
            GameOptions::SetFishSkin(skin);
            if (PlayerTargetBehaviour* player = PlayerTargetBehaviour::Instance()) player->UpdateFishSkin(skin);
            GameEvents::TrackRvWatched(kAdsType);
        }
        // Runs for an unrewarded ad too, so the player reaches the menu either way.
        if (screens != nullptr) screens->OnMenu();
    });
}

}  // namespace shoal
