#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/scene/Component.h"
#include "platform/tween/Sequence.h"
#include "screens/IMainScreens.h"
#include "screens/WidgetHost.h"
#include "services/GameAds.h"

namespace shoal {

class Button;
class GameObject;
class IScreen;
class MenuUpgrades;
class Panel;
class PlayerTargetBehaviour;
class RectTransform;
class Text;
class Vignette;

// The game's full-screen panels, one shown at a time.
enum class MainPanel {
    Menu,
    InGame,
    End,
    Back,  // welcome back
    Shop,
    Shop2,
    Options,
    Enviroment,
    NewSkinUnlock,
    IceTips,
    OfflineTips,
    QuitTips,
    Achievement,
};
inline constexpr size_t kMainPanelCount = 13;
const char* MainPanelName(MainPanel panel);

// The one controller of the game scene: it owns the panels and cross-fades between them, starts
// levels through the driver (plain, gold and adventure), turns the shark's end of a level into the
// end screen, revives, takes the player back to the menu with the ads that belong on the way, and
// opens the modal tips. Sits on the UI's canvas; the HUD widgets reach it as their host.
class Main final : public Component, public IMainScreens, public IWidgetHost {
public:
    static Main* Instance() { return _instance; }

    // ---- Scene values ----
    RectTransform* MainContainer = nullptr;  // holds the panels; its bottom edge is inset
    Button* StartButton = nullptr;
    Button* BonusStart = nullptr;
    Button* BonusSkip = nullptr;
    GameObject* BonusTitle = nullptr;
    GameObject* Buttons = nullptr;  // the menu's button group
    GameObject* ShopButton = nullptr;
    Text* Level = nullptr;  // the mission's name on the menu
    GameObject* Mask = nullptr;
    RectTransform* MiniVideo = nullptr;
    MenuUpgrades* Upgrades = nullptr;  // the three upgrade buttons and the missing-coins hint
    Vignette* PostEffect = nullptr;
    PlayerTargetBehaviour* Player = nullptr;
    // A booster runs: the vignette is cyan.
    bool CameraBooster = false;

    // ---- What other parts attach (unset: the step is skipped) ----
    // Removes every school and builds the map around the shark again.
    std::function<void()> regenerateMap;
    // Refreshes the achievement list.
    std::function<void()> upDateAchievements;

    // A panel and its screen (may be none). Every panel is hidden until shown.
    void Attach(MainPanel panel, Panel& group, IScreen* screen = nullptr);
    Panel* PanelOf(MainPanel panel) const { return _panels[Index(panel)].group; }

    // Cross-fades to `panel`: the shown one fades out in 0.3 s, then `panel` fades in over 0.7 s
    // and its screen's Show runs as the fade starts (not when `show` is false: a return to it).
    void SetActive(MainPanel panel, bool show = true);
    void HideAllCanvases();
    MainPanel Active() const { return _activeCanvas; }
    bool HasActive() const { return _hasActive; }

    static void SetBottom(float height);
    static float BottomHeight() { return _bottomHeight; }

    // ---- The menu ----
    void OnMenu() override;
    void UpdateMission();
    void SetLevelIsGold(bool isGold);
    void OnBonusStart();
    void OnBonusSkip();
    void OnStartGame() override;
    void OnAdventure();
    void OnYouBack();

    // ---- A level's end ----
    void OnEndGame(bool isReset);
    void OnRevive() override;
    void OnEndRegenerateMap() override;
    void OnMenuOrNewSkin(std::string_view location, bool skipInter) override;
    void OnMenu(std::string_view location, bool skipInter);
    void OnMenuWithInter(std::string_view location, bool skipInter) override;
    void OnNewSkinClose() override;
    // Leaves a running level from the quit tip: it is settled as abandoned, then the menu.
    void OnQuitToMenu();

    // ---- Simple panels ----
    void OnShop();
    void OnShopClose() override;
    void OnShop2();
    void OnShop2Close() override;
    void OnOptions();
    void OnOptionsClose() override;
    void OnEnviroment();
    void OnEnviromentClose() override;
    void OnShowOfflineTip();
    void OnCloseOfflineTip() override;
    void OnShowAchievement();
    void OnCloseAchievement() override;
    void OnNewSkinUnlock();

    // ---- Modal tips ----
    void OnShowIceTip() override;
    void OnCloseIceTip() override;
    void OnShowQuitTip();
    void OnCloseQuitTip() override;
    void QuitGame();

    // ---- The rest ----
    void UpdatePostEffect() override;
    void SetCameraBooster(bool on) override;
    void ShowGlodTips() override;
    void UpDateAchUI() override;
    IMissionWindow* MainMission() override;
    void OnLeaderboard();
    void OnRateUs();
    void OnCapture();
    void ReStartGame();
    void ReGenerateMap();
    void OnMoreGame();
    void DoSoundTap();

    // Read by tests.
    GameObject* mainMissionObject() const { return _mainMission; }
    GameObject* trySkinObject() const { return _trySkin; }
    MainPanel quitReturn() const { return _quitReturn; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    struct Slot {
        Panel* group = nullptr;
        IScreen* screen = nullptr;
    };
    static size_t Index(MainPanel panel) { return static_cast<size_t>(panel); }
    void ShowCurrent(bool show);
    void ApplyBottom();
    void ReplaceMissionWindow();
    void OfferSkinTrial(bool gold);
    void OpenSimple(MainPanel panel);
    void CloseToMenu();
    void TapFeedback();
    void RequestMiniVideo();

    static inline Main* _instance = nullptr;
    static inline float _bottomHeight = 0;
    bool _bottomNeedUpdate = true;
    std::array<Slot, kMainPanelCount> _panels{};
    MainPanel _activeCanvas = MainPanel::Menu;
    bool _hasActive = false;
    Sequence _fade;
    MainPanel _quitReturn = MainPanel::Menu;
    GameObject* _mainMission = nullptr;
    GameObject* _trySkin = nullptr;
    GameObject* _newUnlock = nullptr;
    EventToken _endToken = 0;
    EventToken _insetToken = 0;
    EventToken _interToken = 0;
    RewardedOffer _goldOffer;
};

}  // namespace shoal
