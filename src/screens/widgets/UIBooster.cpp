/*
 * Runs a timed booster whose effects are static scales and flags shared by the hunters, fish
 * sprites, flock and level options. Activate starts the countdown and asks for a rewarded ad; the
 * ad's callback applies the effect, so the ring does not wait for the reward. Update drains the
 * time and calls Deactivate once it drops below zero, the end of a level does the same, and
 * Deactivate restores the shared values through Reset. Static calls reach the widget through one
 * slot, filled in Awake and emptied in OnDestroy.
 */
#include "screens/widgets/UIBooster.h"

#include <cmath>

#include "actors/Hunter.h"
#include "flock/BoidSystem.h"
#include "game/GameCore.h"
#include "game/GameHooks.h"
#include "platform/Lang.h"
#include "platform/Services.h"
#include "platform/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiLayout.h"
#include "progression/GameColors.h"
#include "progression/GameOptions.h"
#include "render/SpriteSheetRenderer.h"
#include "screens/ScreenParts.h"
#include "screens/WidgetHost.h"
#include "services/GameAds.h"

namespace shoal {
namespace {

// The one booster widget of the scene.
struct BoosterSlot {
    UIBooster* instance = nullptr;
};

// Returned by reference so that Awake and OnDestroy can assign through it.
UIBooster*& InstanceSlot() {
    return Locator<BoosterSlot>::value().instance;
}

// Hunters slow down; every fish eaten counts as a gold fish.
void ApplyGold() {
    Hunter::TimeScale = 0.1f;
    GameOptions::LevelCoinsScale = 1.0f;
    GameOptions::LevelAllFishIsGold = true;
    GameColors::UpdateFishColors();
}

// Hunters slow down and give way to the shark whatever its size; the fish swim slowly, twice as big.
void ApplyFat() {
    Hunter::TimeScale = 0.1f;
    Hunter::IgnorePlayerSize = true;
    SpriteSheetRenderer::TimeScale = 0.2f;
    SpriteSheetRenderer::Scale = 2.0f;
}

// Hunters, fish animation and the flock nearly stand still.
void ApplyStop() {
    Hunter::TimeScale = 0.05f;
    SpriteSheetRenderer::TimeScale = 0.05f;
    BoidSystem::TimeScale = 0.05f;
}

class BoosterHooks final : public IBoosters {
public:
    void ResetBoosters() override { UIBooster::Reset(); }
};

BoosterHooks kBoosterHooks;

}  // namespace

UIBooster& UIBooster::Build(GameObject& parent) {
    const UiLayout layout = UiLayout::Build("widget_booster", &parent);
    GameObject* root = layout.root();
    // A missing layout still gives a working countdown: the element is bare and the image, icon
    // and text pointers stay null, which is why later code tests Progress and TimeLeft.
    if (root == nullptr)
        root = &UiBuilder::CreateElement("Booster", parent, UiAnchors::Center({170, 170})).gameObject();
    UIBooster& booster = root->AddComponent<UIBooster>();
    if (layout.root() != nullptr) {
        booster.Progress = layout.Find<Image>("Progress");
        booster.BoosterCoins = layout.FindObject("BoosterCoins");
        booster.BoosterFat = layout.FindObject("BoosterFat");
        booster.BoosterStop = layout.FindObject("BoosterStop");
        booster.TimeLeft = layout.Find<Text>("Time");
    }
    // The ring empties clockwise from the top, like a clock running down.
    if (booster.Progress != nullptr) booster.Progress->fillOrigin = 2;
    // Awake hides the icons too, but their pointers are bound only after AddComponent has
    // returned.
    booster.HideIcons();
    return booster;
}

// ---- Statics ----

void UIBooster::Start(int type, float seconds) {
    if (UIBooster* booster = Instance()) booster->Activate(type, seconds);
}

UIBooster* UIBooster::Instance() {
    return InstanceSlot();
}

// Needs no widget, so the booster hook can call it at any point. An effect that changes another
// shared value must have its normal value restored here as well.
void UIBooster::Reset() {
    Hunter::IgnorePlayerSize = false;
    Hunter::TimeScale = 1.0f;
    GameOptions::LevelCoinsScale = 1.0f;
    GameOptions::LevelAllFishIsGold = false;
    BoidSystem::TimeScale = 1.0f;
    SpriteSheetRenderer::TimeScale = 1.0f;
    SpriteSheetRenderer::Scale = 1.0f;
    IWidgetHost& host = WidgetHost::Current();
    host.SetCameraBooster(false);
    host.UpdatePostEffect();
    GameColors::UpdateFishColors();
}

void InstallBoosterHooks() {
    // Changes one field in a copy of the installed hooks, so the others stay in place.
    GameHooks hooks = GameHooks::Current();
    hooks.boosters = &kBoosterHooks;
    GameHooks::Install(hooks);
}

// ---- Lifecycle ----

void UIBooster::Awake() {
    InstanceSlot() = this;
    // Ad callbacks keep weak copies of this pointer, which expire when OnDestroy drops it.
    _alive = std::make_shared<UIBooster*>(this);
    _levelEnd = GameCore::OnLevelEnd.Subscribe([this] { Deactivate(); });
    HideIcons();
}

void UIBooster::Update() {
    // The time starts at 0, so the first frame with a positive delta switches off a widget that no
    // booster has started. With 10 seconds given and 2.5 gone, the fill is 7.5 / 10 = 0.75.
    _time -= Time::DeltaTime();
    if (Progress != nullptr) Progress->SetFillAmount(_timeMax > 0 ? _time / _timeMax : 0.0f);
    ShowTimeLeft();
    if (_time < 0) Deactivate();
}

void UIBooster::OnDestroy() {
    GameCore::OnLevelEnd.Unsubscribe(_levelEnd);
    // A later widget may have taken the slot in its own Awake and must keep it.
    if (InstanceSlot() == this) InstanceSlot() = nullptr;
    _alive.reset();
}

// ---- Operations ----

bool UIBooster::Activate(int type, float seconds) {
    if (type == -1) return false;
    // Type and icons are cleared before the ad is asked for, because its callback sets both;
    // clearing them afterwards would wipe a reward granted during the call.
    _type = GameBoosterType::None;
    _time = seconds;
    _timeMax = seconds;
    HideIcons();
    switch (type) {
        case kStop: StopFish(); break;
        case kFat: FatFish(); break;
        case kGold: GoldFish(); break;
        // Other values run the ring and the camera tint with no ad and no effect.
        default: break;
    }
    IWidgetHost& host = WidgetHost::Current();
    host.SetCameraBooster(true);
    host.UpdatePostEffect();
    gameObject().SetActive(true);
    if (Progress != nullptr) Progress->SetFillAmount(1);
    ShowTimeLeft();
    return true;
}

void UIBooster::Deactivate() {
    Reset();
    _type = GameBoosterType::None;
    gameObject().SetActive(false);
}

void UIBooster::StopFish() {
    WithReward(GameBoosterType::Stop, BoosterStop, &ApplyStop);
}

void UIBooster::FatFish() {
    WithReward(GameBoosterType::Fat, BoosterFat, &ApplyFat);
}

void UIBooster::GoldFish() {
    WithReward(GameBoosterType::Coins, BoosterCoins, &ApplyGold);
}

void UIBooster::FishStop() {
    if (!GameAds::HasRewardedAd(kIceTipAd)) return;
    WidgetHost::Current().OnShowIceTip();
}

void UIBooster::HideIcons() {
    SetShown(BoosterCoins, false);
    SetShown(BoosterFat, false);
    SetShown(BoosterStop, false);
}

// The effect and its icon come only with the ad's reward; a widget gone by then takes neither.
void UIBooster::WithReward(GameBoosterType type, GameObject* icon, void (*effect)()) {
    std::weak_ptr<UIBooster*> alive = _alive;
    GameAds::ShowRewardedAd(kAdPosition, [alive, type, icon, effect](bool rewarded) {
        const std::shared_ptr<UIBooster*> self = alive.lock();
        // Without a reward the countdown goes on, but the type stays None and the icon hidden.
        if (!rewarded || !self || (*self)->gameObject().destroyed()) return;
        effect();
        (*self)->_type = type;
        SetShown(icon, true);
    });
}

void UIBooster::ShowTimeLeft() {
    if (TimeLeft == nullptr) return;
    // Rounds up, so 7.2 seconds left reads 8 and the last fraction reads 1; the clamp shows 0 on
    // the frame that crosses below zero.
    const int seconds = static_cast<int>(std::ceil(std::max(_time, 0.0f)));
    TimeLeft->SetText(Lang::Format("{0}秒", seconds));
}

}  // namespace shoal
