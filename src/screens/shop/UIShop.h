#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/scene/Component.h"
#include "screens/IScreen.h"
#include "screens/shop/ShopRoster.h"

namespace shoal {

class Button;
class Panel;
class GameObject;
class IMainScreens;
class ScrollView;
class SkinPreview;
class Text;
class ToggleGroup;
class UIShopButton;

// The skin shop: three snapping panels (common, rare, legendary) of skin buttons, the preview of
// the selected skin, the random unlock of a common skin for coins, the ad unlock of a special
// skin whose condition is met, and coins for an ad. Layout data/ui/shop_panel.json; the skins
// come from data/shop.json.
class UIShop final : public Component, public IScreen {
public:
    // ---- Scene values ----
    Text* Title = nullptr;
    Text* Descr = nullptr;
    ScrollView* ScrollSnap = nullptr;
    Button* ScrollLeft = nullptr;
    Button* ScrollRight = nullptr;
    GameObject* Fishes = nullptr;  // the preview model's parent
    Text* Price = nullptr;
    GameObject* PriceGroup = nullptr;
    Button* Unlock = nullptr;
    Button* UnlockAds = nullptr;
    Button* AddCoins = nullptr;
    GameObject* Soon = nullptr;
    Text* RandomUnlockText = nullptr;
    Text* Coins = nullptr;     // the wallet
    Text* SkinName = nullptr;  // the name of the skin on the stage
    Button* Close = nullptr;

    // ---- What the shop asks of the game around it ----
    IMainScreens* main = nullptr;
    // The coin flight of a reward: `coins` coins fly to the wallet, then `done` (unset: at once).
    std::function<void(int coins, std::function<void()> done)> coinFlight;

    static constexpr std::string_view kCoinsAd = "home_mfzs";
    static constexpr int kRewardCoins = 500;
    static constexpr int kRewardFlightCoins = 10;
    static constexpr float kPreviewScale = 50.0f;
    // The random unlock's jumps: height, count, seconds.
    static constexpr float kJumpPower = 10.0f;
    static constexpr int kJumps = 4;
    static constexpr float kJumpSeconds = 1.0f;

    // Builds the layout under `parent` as a panel named `name` and puts the shop on it. The panel
    // is built hidden; the screen controller shows it. Never fails: missing elements are logged.
    static UIShop& Build(GameObject& parent, IMainScreens* main, std::string_view name = "Shop");

    // ---- Operations ----
    void Show() override;
    // The screen's panel, as the screen controller shows and hides it.
    Panel& panel() const;
    void UpdateUI();
    void UpdateFishSkin(const std::string& name, bool force);
    std::string_view GetSkinType() const;
    void OnScrollLeft();
    void OnScrollRight();
    void OnUnlock();
    void OnUnlockAds();
    void RewardCoins();
    void OnShopInfoClick(UIShopButton& button);
    void OnShopValueChanged(UIShopButton& button);

    // ---- State, for the screens around and for tests ----
    const std::vector<UIShopButton*>& buttons() const { return _buttons; }
    UIShopButton* FindButton(std::string_view id) const;
    int priceForOpen() const { return _priceForOpen; }
    bool busy() const { return _busy; }
    const std::string& unlockAdsSkin() const { return _unlockAdsSkin; }
    GameObject* fishObject() const { return _fishObject; }
    int Page() const;
    // The buttons the last random unlock jumped, the prize last.
    const std::vector<std::string>& lastJumps() const { return _lastJumps; }
    // The closed common skins, and all common ones, counted over the buttons.
    int ClosedCommon() const;
    int TotalCommon() const;

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void RefreshCoins();
    void ShowSkinName();
    void JumpNext(std::vector<UIShopButton*> order, size_t index);
    void FinishUnlock();

    ToggleGroup* _group = nullptr;
    std::vector<UIShopButton*> _buttons;
    std::string _defaultDescrText;
    bool _busy = false;
    GameObject* _fishObject = nullptr;
    SkinPreview* _preview = nullptr;
    int _priceForOpen = 0;
    std::string _fishType;
    UIShopButton* _unlockAdsButton = nullptr;
    std::string _soonText;
    std::string _unlockAdsSkin;
    float2 _unlockPos{0, 0};  // anchored positions as laid out
    float2 _pricePos{0, 0};
    EventToken _pageChanged = 0;
    std::vector<std::string> _lastJumps;
    // Ad results may come after the shop is gone: they check this first.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace shoal
