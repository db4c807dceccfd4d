#pragma once

#include <string_view>

namespace shoal {

// The screen controller as the screens it opens see it: the ways back to the menu and on into a
// level. The controller implements it and hands itself to each screen when it builds it; a screen
// built without one (a test, a tool) goes nowhere.
class IMainScreens {
public:
    virtual ~IMainScreens() = default;
    virtual void OnShopClose() = 0;
    virtual void OnNewSkinClose() = 0;
    virtual void OnOptionsClose() = 0;
    virtual void OnMenu() = 0;
    // The menu, with an interstitial at `location` when one is due (`force`: whatever the pacing).
    virtual void OnMenuWithInter(std::string_view location, bool force) = 0;
    virtual void OnStartGame() = 0;
    // The post-processing for the stored quality setting.
    virtual void UpdatePostEffect() = 0;
};

}  // namespace shoal
