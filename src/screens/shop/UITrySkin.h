#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/Math.h"
#include "platform/scene/Component.h"

namespace shoal {

class Button;
class GameObject;
class IMainScreens;
class SkinIcon;

// The try-skin offer drifting over the menu: a special skin to wear for one level after an ad.
// Either way the tap starts the level. Layout data/ui/shop_try_skin.json (a button with "Icon").
class UITrySkin final : public Component {
public:
    // ---- Scene values ----
    SkinIcon* Icon = nullptr;
    float Speed = 50.0f;  // layout units a second
    IMainScreens* main = nullptr;

    static constexpr std::string_view kAdsType = "try_skin";
    // The skins it may offer, in draw order; the last ("dragon") is never drawn.
    static std::span<const std::string_view> Skins();
    static constexpr int kDrawnSkins = 6;
    // Where it drifts: x in [-270, 270), y in [-100, 300).
    static constexpr int kMinX = -270, kMaxX = 270, kMinY = -100, kMaxY = 300;

    // Builds the offer under `parent` (the menu) with its skin drawn.
    static UITrySkin& Build(GameObject& parent, IMainScreens* main);

    void SetRandomPosition();
    void MoveToRandom();
    void OnClick();

    const std::string& currentSkin() const { return _currentSkin; }
    // The skin worn for this level only, or empty; the stored one comes back when it ends.
    static const std::string& TrialSkin();

protected:
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    float2 Position() const;
    void SetPosition(float2 position);

    std::string _currentSkin;
    float2 _start{0, 0};
    bool _clicked = false;
};

}  // namespace shoal
