/*
 * Plays the reward flight of coins. Spawn picks how many coins fly, and SpawnCoin builds each one
 * under the widget and gives it a tween sequence. The first coin also carries the shared
 * callbacks: it hides the wallet icon after the burst and runs OnFirstArrived at the end. From
 * there OnCoinsTrack is raised, Display refreshes and, after a delay, OnComplete is raised and
 * OnEnabled brings the icon back.
 */
#include "screens/widgets/UICoinCollection.h"

#include <cmath>

#include "platform/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiLayout.h"
#include "screens/widgets/Coins.h"
#include "services/GameSounds.h"

namespace shoal {
namespace {

// What a coin looks like when its layout is missing.
constexpr const char* kFallbackCoin = R"({"kind": "image", "name": "FlyCoin", "size": [64, 64], "sprite": "coin",
                                          "raycast": false})";

// Accumulated scale of an element (its own and its parents'), from its last layout.
float2 LayoutScale(const RectTransform& rect) {
    // Dividing by the canvas factor leaves the scale inside the canvas: a pixelScale of 3 on a
    // canvas factor of 2 gives 1.5. Without a canvas the factor counts as 1.
    const float canvasScale = rect.canvas() != nullptr ? rect.canvas()->scaleFactor() : 1.0f;
    return canvasScale > 0 ? rect.pixelScale() / canvasScale : float2(1, 1);
}

}  // namespace

UICoinCollection& UICoinCollection::Build(GameObject& parent, Coins* display) {
    RectTransform& point = UiBuilder::CreateElement("CoinCollection", parent, UiAnchors::Center({0, 0}));
    UICoinCollection& flight = point.gameObject().AddComponent<UICoinCollection>();
    flight.Display = display;
    if (display != nullptr) {
        flight.Coin = display->icon();
        // The coins fly to the icon if the display has one, otherwise to the display itself.
        flight.Target = flight.Coin != nullptr ? &flight.Coin->transform() : &display->transform();
    }
    return flight;
}

void UICoinCollection::OnEnable() {
    OnEnabled();
}

void UICoinCollection::OnEnabled() {
    // Undoes the hiding done during a flight; it also runs on each enable of the widget.
    if (Coin == nullptr) return;
    Coin->SetActive(true);
    Coin->transform().localScale = float3(1);
}

void UICoinCollection::Spawn() {
    const float count = static_cast<float>(Count);
    const float r = Random::Range(count, 1.5f * count);
    _lastSpawned = 0;
    // A Count of 10 gives r between 10 and 15. A Count of 0 or less ends here, with no coin and
    // neither event raised.
    if (r <= 0) return;
    const float3 target = TargetInLocalSpace();
    // One coin for every whole unit of r and one for its fraction: ceil(r), at least one.
    for (int i = 1;; ++i) {
        SpawnCoin(target, i == 1);
        ++_lastSpawned;
        // With r = 12.4 the loop goes on after coin 12 and stops after coin 13.
        if (!(r > static_cast<float>(i))) break;
    }
}

void UICoinCollection::SpawnCoin(const float3& target, bool first) {
    const float ox = Random::Range(-kBurstRadius, kBurstRadius);
    const float oy = Random::Range(-kBurstRadius, kBurstRadius);
    UiLayout layout = UiLayout::Build(Prefab, &gameObject());
    if (layout.root() == nullptr) layout = UiLayout::BuildFromText("coin", kFallbackCoin, &gameObject());
    GameObject* coin = layout.root();
    if (coin == nullptr) return;
    Transform& t = coin->transform();
    t.localPosition = float3(0);
    // Coins start invisible at the widget's centre and grow while they burst outwards.
    t.localScale = float3(0);
    t.localRotation = quaternion(1, 0, 0, 0);

    Tween grow = Tweens::Scale(t, 1.0f, kBurstSeconds);
    if (first)
        grow.OnComplete([this] {
            if (Coin != nullptr) Coin->SetActive(false);
        });
    Tween shrink = Tweens::Scale(t, 0.0f, kShrinkSeconds)
                       .OnStart([this] {
                           if (PlaySound) GameSounds::PlayCoin();
                       })
                       .OnComplete([coin] { GameObject::Destroy(*coin); });
    Sequence flight = Tweens::NewSequence();
    flight.Append(Tweens::LocalMove(t, float3(ox, oy, 0), kBurstSeconds));
    flight.Join(grow);
    flight.Append(Tweens::LocalMove(t, target, kFlySeconds));
    // Inserted at 0.3 + 0.6 - 0.3 = 0.6 s, so the shrink ends together with the move to the target
    // at 0.9 s.
    flight.Insert(kBurstSeconds + kFlySeconds - kShrinkSeconds, shrink);
    // Linked to the widget because the callbacks capture it.
    flight.SetLink(gameObject());
    // Tied to one coin so that the events are raised once for a Spawn, not once for each coin.
    if (first) flight.OnComplete([this] { OnFirstArrived(); });
}

void UICoinCollection::OnFirstArrived() {
    OnCoinsTrack.Raise();
    if (Display != nullptr) Display->UpdateUI(false);
    // Arrival at 0.9 s plus this delay puts OnComplete about 1.7 s after Spawn.
    Invoke(kCompleteDelay, [this] {
        OnComplete.Raise();
        OnEnabled();
    });
}

// The target's centre as a local position of a coin under this widget, from the last layout;
// before the first layout the coins gather at the widget.
float3 UICoinCollection::TargetInLocalSpace() const {
    const RectTransform* self = GetComponent<RectTransform>();
    const RectTransform* target = Target != nullptr ? Target->gameObject().GetComponent<RectTransform>() : nullptr;
    if (self == nullptr || target == nullptr || self->canvas() == nullptr || target->canvas() == nullptr) {
        return float3(0);
    }
    // Both centres are in canvas units, while a coin's localPosition is scaled by the widget: a
    // delta of 300 at scale 1.5 becomes 200.
    const float2 delta = target->canvasRect().center() - self->canvasRect().center();
    const float2 scale = LayoutScale(*self);
    return float3(delta.x / scale.x, delta.y / scale.y, 0);
}

}  // namespace shoal
