#pragma once

#include <string>

#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/scene/Component.h"

namespace shoal {

class Coins;
class GameObject;
class Transform;

// A flight of coins from the widget to the wallet: 1 to 1.5 times Count coins burst out around
// the widget, fly together to Target and vanish into it, 0.9 s after Spawn. Then OnCoinsTrack
// (the caller credits the coins), the wallet display counts up, and 0.8 s later OnComplete.
class UICoinCollection final : public Component {
public:
    // ---- Scene values ----
    int Count = 10;
    // The coin icon beside the counter: hidden while the coins fly, shown again at the end.
    GameObject* Coin = nullptr;
    // Layout (data/ui/<Prefab>.json) of one flying coin.
    std::string Prefab = "widget_coin";
    // Where the coins fly to (a UI element; none: they gather at the widget).
    Transform* Target = nullptr;
    // The display that receives them (none: no count-up).
    Coins* Display = nullptr;
    // The coin sound as the coins shrink into the target (when the player has sound on).
    bool PlaySound = true;

    Event<> OnCoinsTrack;
    Event<> OnComplete;

    static constexpr float kBurstSeconds = 0.3f;
    static constexpr float kFlySeconds = 0.6f;
    static constexpr float kShrinkSeconds = 0.3f;
    static constexpr float kCompleteDelay = 0.8f;
    static constexpr float kBurstRadius = 100.0f;

    // The widget as an element of `parent` (a 0-sized point at its centre) flying to `display`:
    // its icon is the hidden Coin, its text the Target.
    static UICoinCollection& Build(GameObject& parent, Coins* display);

    void Spawn();
    // Shows Coin at scale 1.
    void OnEnabled();

    // Coins made by the last Spawn.
    int lastSpawned() const { return _lastSpawned; }

protected:
    void OnEnable() override;

private:
    void SpawnCoin(const float3& target, bool first);
    void OnFirstArrived();
    float3 TargetInLocalSpace() const;

    int _lastSpawned = 0;
};

}  // namespace shoal
