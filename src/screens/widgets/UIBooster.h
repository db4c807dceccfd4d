#pragma once

#include <memory>

#include "game/GameBoosterType.h"
#include "platform/Event.h"
#include "platform/scene/Component.h"

namespace shoal {

class GameObject;
class Image;
class Text;

// The HUD's timed booster: a ring that empties over the booster's time with the booster's icon in
// it. Gold coins make every fish a gold fish, fat lets the shark eat every hunter and doubles the
// fish, stop nearly freezes the sea. Each effect comes with a rewarded ad; the ring, the camera
// tint and the countdown run whatever the ad gives. One widget lives in the HUD from the start.
class UIBooster final : public Component {
public:
    // ---- Scene values ----
    Image* Progress = nullptr;  // the ring: its fill is the time left
    GameObject* BoosterCoins = nullptr;
    GameObject* BoosterFat = nullptr;
    GameObject* BoosterStop = nullptr;
    Text* TimeLeft = nullptr;  // whole seconds left (may be none)

    // Activation's kinds: the index of the HUD's reward button.
    static constexpr int kGold = 0;
    static constexpr int kFat = 1;
    static constexpr int kStop = 2;
    static constexpr const char* kAdPosition = "gift_mfzs";
    static constexpr const char* kIceTipAd = "buff_mfzs";

    // The widget from data/ui/widget_booster.json under `parent`. It hides itself on its first
    // frame until a booster starts.
    static UIBooster& Build(GameObject& parent);

    // Starts a booster on the widget in the scene (nothing without one).
    static void Start(int type, float seconds);
    static UIBooster* Instance();
    // Every effect back to normal: hunters, fish sprites, flock, level coins, camera, fish colours.
    static void Reset();

    // False for type -1; otherwise the booster's ad is asked for, the ring starts and it is true.
    bool Activate(int type, float seconds);
    void Deactivate();

    // The three effects, each behind its rewarded ad.
    void StopFish();
    void FatFish();
    void GoldFish();
    // The HUD's ice button: opens the ice-tip offer when its ad is available.
    void FishStop();

    float timeLeft() const { return _time; }
    float timeMax() const { return _timeMax; }
    // The booster whose effect the ad granted (None until then, and after the end).
    GameBoosterType type() const { return _type; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void HideIcons();
    void WithReward(GameBoosterType type, GameObject* icon, void (*effect)());
    void ShowTimeLeft();

    float _time = 0;
    float _timeMax = 0;
    GameBoosterType _type = GameBoosterType::None;
    EventToken _levelEnd = 0;
    // Ads answer later; their callbacks check that the widget still exists.
    std::shared_ptr<UIBooster*> _alive;
};

// Installs the boosters' reset as the driver's booster hook (the game scene calls it once).
void InstallBoosterHooks();

}  // namespace shoal
