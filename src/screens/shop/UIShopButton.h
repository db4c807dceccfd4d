#pragma once

#include <functional>
#include <string>

#include "platform/Math.h"
#include "platform/scene/Component.h"
#include "screens/shop/ShopRoster.h"

namespace shoal {

class Button;
class GameObject;
class SkinIcon;
class Text;
class Toggle;
class UiLayout;

// One skin in the shop: its icon (or a question mark while a common skin is closed), the toggle
// that selects it and, for rare and legendary skins, the button that tells how to win it. Sits
// on the toggle of data/ui/shop_button.json ("Icon", "Question", "Info").
class UIShopButton final : public Component {
public:
    // ---- Scene values ----
    UIShopButtonType Type = UIShopButtonType::Common;
    std::string Id;
    int Num = 0;
    std::string Name;  // the skin's name as the shop shows it (a Chinese literal)
    SkinIcon* Icon = nullptr;
    GameObject* Question = nullptr;
    GameObject* Info = nullptr;

    static constexpr Color kColorActive{0xDF / 255.0f, 0xFB / 255.0f, 1.0f, 1.0f};             // "#DFFBFF"
    static constexpr Color kColorInactive{0x06 / 255.0f, 0x1B / 255.0f, 0x45 / 255.0f, 1.0f};  // "#061B45"

    // Builds data/ui/shop_button.json under `parent` for `entry`; nullptr when the layout is missing.
    static UIShopButton* Build(GameObject& parent, const ShopEntry& entry);

    void UpdateUI();
    // Opens and selects the skin, then refreshes.
    void Open();

    Toggle* toggle() const { return _toggle; }
    Button* button() const { return _button; }
    bool NotOpen() const { return !_isOpen; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    Toggle* _toggle = nullptr;
    Button* _button = nullptr;
    bool _isOpen = false;
};

}  // namespace shoal
