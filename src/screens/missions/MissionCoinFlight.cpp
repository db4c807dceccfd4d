/*
 * Bursts six coins out of one element and flies them to another, then reports their arrival once.
 * The target's position is measured at launch, so a target that moves later is not followed.
 * Without a target or a canvas on either side, the arrival is reported at once.
 */
#include "screens/missions/MissionCoinFlight.h"

#include <memory>

#include "platform/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"

namespace shoal {
namespace {

constexpr int kCoins = 6;
constexpr float kSpread = 60;
constexpr float kCoinSize = 44;
constexpr float kBurstSeconds = 0.3f;
constexpr float kFlySeconds = 0.6f;

// Where `target`'s centre lies in `from`'s own layout frame (what a child's local position means).
float2 TargetInFrame(const RectTransform& from, const RectTransform& target) {
    const float2 scale = from.pixelScale();
    // Without a usable scale there is nothing to divide by, so the coins return to the centre of
    // `from`.
    if (scale.x <= 0 || scale.y <= 0) return {0, 0};
    const float2 delta = target.ScreenRect().center() - from.ScreenRect().center();
    // At a scale of 2, a target 200 pixels right and 100 below gives (100, -50).
    return {delta.x / scale.x, -delta.y / scale.y};  // screen y points down, layout y up
}

}  // namespace

void FlyMissionCoins(RectTransform& from, RectTransform* target, std::function<void()> arrived) {
    if (target == nullptr || from.canvas() == nullptr || target->canvas() == nullptr) {
        if (arrived) arrived();
        return;
    }
    const float2 to = TargetInFrame(from, *target);
    // The coins share one callback. The first to land takes it out and empties it before calling,
    // so the others find nothing to call.
    auto pending = std::make_shared<std::function<void()>>(std::move(arrived));
    for (int i = 0; i < kCoins; ++i) {
        Image& coin =
            UiBuilder::CreateImage("FlyingCoin", from.gameObject(), UiAnchors::Center({kCoinSize, kCoinSize}), "coin");
        coin.raycastTarget = false;
        Transform& t = coin.transform();
        t.localScale = float3(0, 0, 1);
        const float3 burst(Random::Range(-kSpread, kSpread), Random::Range(-kSpread, kSpread), 0);
        Sequence flight = Tweens::NewSequence();
        flight.Append(Tweens::LocalMove(t, burst, kBurstSeconds));
        flight.Join(Tweens::Scale(t, float3(1, 1, 1), kBurstSeconds));
        flight.Append(Tweens::LocalMove(t, float3(to.x, to.y, 0), kFlySeconds));
        // Shrinking starts at 0.6 seconds, halfway through the flight, and ends with it at 0.9.
        flight.Insert(kBurstSeconds + kFlySeconds * 0.5f, Tweens::Scale(t, float3(0, 0, 1), kFlySeconds * 0.5f));
        GameObject* object = &coin.gameObject();
        flight.OnComplete([object, pending] {
            GameObject::Destroy(*object);
            if (*pending) {
                auto call = std::move(*pending);
                *pending = nullptr;
                call();
            }
        });
    }
}

}  // namespace shoal
