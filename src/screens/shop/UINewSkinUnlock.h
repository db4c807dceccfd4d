#pragma once

#include <string>
#include <string_view>

#include "platform/scene/Component.h"
#include "screens/IScreen.h"

namespace shoal {

class Button;
class Panel;
class GameObject;
class IMainScreens;
class SkinIcon;

// The new-skin screen, opened instead of the menu when the new-skin progress is full: the first
// closed one of croco and dyno, claimed for an ad or skipped. Either way the progress starts
// again. Layout data/ui/shop_new_skin.json ("Skip", "Claim", "Skin").
class UINewSkinUnlock final : public Component, public IScreen {
public:
    // ---- Scene values ----
    Button* Skip = nullptr;
    Button* Claim = nullptr;
    SkinIcon* Skin = nullptr;
    IMainScreens* main = nullptr;

    static constexpr std::string_view kAdsType = "unlock_new_skin";

    // Builds the panel (hidden) under `parent`.
    static UINewSkinUnlock& Build(GameObject& parent, IMainScreens* main);
    // The skin the screen offers: "croco" while it is closed, else "dyno", else empty.
    static std::string OfferedSkin();

    void Show() override;
    // The screen's panel, as the screen controller shows and hides it.
    Panel& panel() const;
    void OnSkip();
    void OnClaim();

    const std::string& currentSkin() const { return _currentSkin; }

private:
    std::string _currentSkin;
};

}  // namespace shoal
