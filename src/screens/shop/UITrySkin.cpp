/*
 * Moves a button with a drawn skin around the menu and, on a tap, asks for a rewarded ad and then
 * starts the level. Build draws the skin and a first position, Start begins a chain of tweens that
 * renews itself, and OnClick gives the ad callback copies of what it needs. A reward stores the
 * skin in a shared Trial outside the component, and a one-time level-end handler clears it and has
 * the player refresh its skin.
 */
#include "screens/shop/UITrySkin.h"

#include <glm/geometric.hpp>

#include "actors/PlayerTargetBehaviour.h"
#include "game/GameCore.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiLayout.h"
#include "screens/IMainScreens.h"
#include "screens/ScreenRoutes.h"
#include "screens/shop/SkinIcon.h"
#include "services/GameAds.h"
#include "services/GameEvents.h"

namespace shoal {
namespace {

constexpr std::string_view kSkins[] = {"seal", "worca", "ancient", "crescshark", "dyno", "croco", "dragon"};

// The skin on trial outlives the offer (the menu goes while the level runs).
struct Trial {
    std::string skin;
    EventToken levelEnd = 0;
};

Trial& TrialState() {
    return Locator<Trial>::value();
}

void WearForOneLevel(const std::string& skin) {
    Trial& trial = TrialState();
    trial.skin = skin;
    if (PlayerTargetBehaviour* player = PlayerTargetBehaviour::Instance()) player->UpdateFishSkin(skin);
    // A token other than zero means a handler is already waiting. A second reward before the level
    // ends swaps the skin but adds no second handler.
    if (trial.levelEnd != 0) return;
    trial.levelEnd = GameCore::OnLevelEnd.Subscribe([] {
        Trial& t = TrialState();
        // The handler removes itself after one level end, and the zeroed token lets the next trial
        // subscribe again.
        GameCore::OnLevelEnd.Unsubscribe(t.levelEnd);
        t.levelEnd = 0;
        // Cleared before the player is refreshed, so TrialSkin() is already empty when the skin is
        // chosen again.
        t.skin.clear();
        if (PlayerTargetBehaviour* player = PlayerTargetBehaviour::Instance()) player->UpdateFishSkin();
    });
}

}  // namespace

std::span<const std::string_view> UITrySkin::Skins() {
    return kSkins;
}

const std::string& UITrySkin::TrialSkin() {
    return TrialState().skin;
}

UITrySkin& UITrySkin::Build(GameObject& parent, IMainScreens* mainScreens) {
    const UiLayout layout = UiLayout::Build("shop_try_skin", &parent);
    GameObject* root = layout.root();
    if (root == nullptr) root = &UiBuilder::CreateButton("TrySkin", parent, UiAnchors::Center({180, 180})).gameObject();
    UITrySkin& offer = root->AddComponent<UITrySkin>();
    offer.main = mainScreens;
    // kDrawnSkins is 6, so the index runs from 0 to 5, "seal" to "croco".
    offer._currentSkin = std::string(kSkins[Random::Range(0, kDrawnSkins)]);
    if (!layout.empty()) {
        if (GameObject* place = layout.FindObject("Icon")) offer.Icon = &place->AddComponent<SkinIcon>();
    }
    if (offer.Icon != nullptr) offer.Icon->SetSkin(offer._currentSkin);
    if (auto* button = root->GetComponent<Button>()) button->AddListener([&offer] { offer.OnClick(); });
    offer.SetRandomPosition();
    return offer;
}

void UITrySkin::OnEnable() {
    // Each time the offer is enabled it accepts one tap again.
    _clicked = false;
}

void UITrySkin::Start() {
    _start = Position();
    GameEvents::TrackRvImpression(kAdsType);
    MoveToRandom();
}

void UITrySkin::OnDestroy() {
    // The drift tween calls back into this component, so it must not outlive it.
    Tweens::Kill(this);
}

float2 UITrySkin::Position() const {
    const auto* rect = gameObject().GetComponent<RectTransform>();
    return rect != nullptr ? rect->anchoredPosition : float2(0, 0);
}

void UITrySkin::SetPosition(float2 position) {
    if (auto* rect = gameObject().GetComponent<RectTransform>()) rect->anchoredPosition = position;
}

void UITrySkin::SetRandomPosition() {
    SetPosition(
        float2(static_cast<float>(Random::Range(kMinX, kMaxX)), static_cast<float>(Random::Range(kMinY, kMaxY))));
}

void UITrySkin::MoveToRandom() {
    const float2 from = Position();
    const float2 to(static_cast<float>(Random::Range(kMinX, kMaxX)), static_cast<float>(Random::Range(kMinY, kMaxY)));
    // The time follows from the distance, which keeps the drift at one speed: 300 units at 50 a
    // second take 6 seconds.
    const float seconds = Speed > 0 ? glm::length(to - from) / Speed : 0.0f;
    // Each finished leg starts the next from where it ended, so the drift goes on until the tween
    // is killed.
    Tweens::Float(0.0f, 1.0f, seconds, [this, from, to](float t) { SetPosition(from + (to - from) * t); })
        .SetTarget(this)
        .SetLink(gameObject())
        .OnComplete([this] { MoveToRandom(); });
}

void UITrySkin::OnClick() {
    if (_clicked) return;
    _clicked = true;
    GameCore::Driver().DoVibrate();
    GameCore::Driver().DoSoundTap();
    GameEvents::TrackRvClicked(kAdsType);
    // The callback captures copies and not this, because the ad may answer after the offer is
    // destroyed.
    const std::string skin = _currentSkin;
    IMainScreens* screens = RoutesOf(main);
    GameAds::ShowRewardedAd(kAdsType, [skin, screens](bool rewarded) {
        if (rewarded) {
            WearForOneLevel(skin);
            GameEvents::TrackRvWatched(kAdsType);
        }
        // Runs with or without a reward, and after WearForOneLevel, so a trial skin is stored
        // before the level starts.
        if (screens != nullptr) screens->OnStartGame();
    });
}

}  // namespace shoal
