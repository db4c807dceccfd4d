#pragma once

#include <string_view>

namespace shoal {

class IMissionWindow;

// What the screens call back on the screen controller (flow's Main, one per game scene): the
// routes out of the end, welcome-back and new-skin screens, the modal tips' closing, the revive
// and the small helpers the menu's parts share. The controller installs itself while it lives;
// until then Instance() is none and the screens skip the call.
class IMainScreens {
public:
    virtual ~IMainScreens() = default;

    // The ways back from a level's end.
    virtual void OnEndRegenerateMap() = 0;
    virtual void OnMenuOrNewSkin(std::string_view location, bool skipInter) = 0;
    virtual void OnMenuWithInter(std::string_view location, bool skipInter) = 0;
    virtual void OnNewSkinClose() = 0;
    virtual void OnMenu() = 0;
    virtual void OnRevive() = 0;
    virtual void OnStartGame() = 0;

    // Closing the panels opened from the menu or over play.
    virtual void OnShowIceTip() = 0;
    virtual void OnCloseIceTip() = 0;
    virtual void OnCloseOfflineTip() = 0;
    virtual void OnCloseQuitTip() = 0;
    virtual void OnOptionsClose() = 0;
    virtual void OnShopClose() = 0;
    virtual void OnShop2Close() = 0;
    virtual void OnEnviromentClose() = 0;
    virtual void OnCloseAchievement() = 0;

    virtual void UpdatePostEffect() = 0;
    virtual void ShowGlodTips() = 0;
    virtual void UpDateAchUI() = 0;
    // A booster runs: the vignette turns cyan (UpdatePostEffect applies it).
    virtual void SetCameraBooster(bool on) = 0;

    // The mission window of the menu, which stays on screen during play (none without one).
    virtual IMissionWindow* MainMission() = 0;

    static IMainScreens* Instance() { return _instance; }
    // The controller installs itself when made and removes itself when it goes.
    static void Install(IMainScreens* main) { _instance = main; }

private:
    static inline IMainScreens* _instance = nullptr;
};

}  // namespace shoal
