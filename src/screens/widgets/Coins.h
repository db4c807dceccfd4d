#pragma once

#include <string>

#include "platform/Event.h"
#include "platform/scene/Component.h"

namespace shoal {

class GameObject;
class Text;

// Which number a Coins display shows.
enum class CoinType { Fishes = 0, Coins = 1, LevelCoins = 2 };

// A number display on a text element: fish eaten in this level, the wallet, or the coins earned
// in this level. A rise of the wallet counts up over a second with a shake, so a player sees
// coins arrive; the level's numbers change at once.
class Coins final : public Component {
public:
    Coins() = default;
    explicit Coins(CoinType type, bool useShort = false) : Type(type), UseShort(useShort) {}

    // ---- Scene values ----
    CoinType Type = CoinType::Coins;
    // Always the value at once, refreshed every frame.
    bool NoAnimation = false;
    // "1.2k" rather than "1234".
    bool UseShort = false;

    static constexpr float kCountSeconds = 1.0f;

    // A counter from data/ui/widget_coins.json under `parent`: an icon ("Coin": the coin, or a
    // fish for Fishes) and the number ("Value") with the display on it. A missing layout builds a
    // bare text in its place.
    static Coins& Build(GameObject& parent, CoinType type, bool useShort = false);
    // A display on a text element of another layout.
    static Coins& Attach(Text& text, CoinType type, bool useShort = false);

    // Reads the value; shows it at once when `now` (or when it may not animate), else counts up.
    void UpdateUI(bool now);
    void UpdateUIText();

    // The icon beside the number when built from the layout (coin flights hide and show it).
    GameObject* icon() const { return _icon; }
    int shownValue() const { return _val; }
    int targetValue() const { return _newVal; }
    bool busy() const { return _busy; }
    const std::string& shownText() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    int CurrentValue() const;
    void SetNow(int value);
    void StartCountUp();

    Text* _text = nullptr;
    GameObject* _icon = nullptr;
    bool _init = false;
    int _val = 0;
    int _newVal = -1;
    bool _busy = false;
    EventToken _subscription = 0;
};

}  // namespace shoal
