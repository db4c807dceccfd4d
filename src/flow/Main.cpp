/*
 * Decides which panel is on screen and turns button taps, the shark's end-of-level event and ad
 * callbacks into moves of the game. SetActive is the one way to change panels: it fades the old
 * one out and the new one in, while GameBase does the matching change of game state. Two flags
 * steer most handlers: GameBase::Pause is set while no level is moving, and GameOptions::StartGame
 * stays set from a level's start to its end, even under a tip. OnMenu prepares the next level,
 * OnStartGame or OnAdventure runs it and OnEndGame closes it.
 */
#include "flow/Main.h"

#include <fmt/format.h>

#include "actors/PlayerTargetBehaviour.h"
#include "flow/GameBase.h"
#include "game/GameHooks.h"
#include "game/MissionWindow.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "progression/CResources.h"
#include "progression/GameColors.h"
#include "progression/GameConfig.h"
#include "progression/GameOptions.h"
#include "screens/IScreen.h"
#include "screens/LevelTitle.h"
#include "screens/MenuUpgrades.h"
#include "screens/ScreenParts.h"
#include "screens/Vignette.h"
#include "screens/missions/UIMission.h"
#include "screens/offline/GetIdleCoins.h"
#include "services/GameEvents.h"
#include "services/SDKManager.h"

namespace shoal {
namespace {

constexpr float kFadeOut = 0.3f;
constexpr float kFadeIn = 0.7f;
constexpr const char* kAdsGoldType = "gold_level";
// The edge's opacity: a booster's cyan shows plainly over the light sea.
const Color kBoosterCyan{0, 1, 1, 0.7f};
const Color kVignetteBlack{0, 0, 0, 0.32f};

// Indexed by the value of MainPanel, so the order must follow that enum.
constexpr const char* kPanelNames[kMainPanelCount] = {
    "Menu",       "InGame",        "End",     "Back",        "Shop",     "Shop2",       "Options",
    "Enviroment", "NewSkinUnlock", "IceTips", "OfflineTips", "QuitTips", "Achievement",
};

// Null goes in and comes out as null, so callers need just one check on the result.
IMissionWindow* WindowOf(GameObject* object) {
    return object != nullptr ? object->GetComponent<IMissionWindow>() : nullptr;
}

// The mission window removes itself once its level is done: the controller's pointer to it goes too.
class MissionWindowWatch final : public Component {
public:
    // The address of the controller's pointer, not of the window, so that the pointer itself can
    // be cleared.
    GameObject** slot = nullptr;

protected:
    void OnDestroy() override {
        // The comparison matters when a window is destroyed after its replacement has gone into
        // the slot: the old one must not clear the pointer to the new one.
        if (slot != nullptr && *slot == &gameObject()) *slot = nullptr;
    }
};

}  // namespace

const char* MainPanelName(MainPanel panel) {
    const auto i = static_cast<size_t>(panel);
    return i < kMainPanelCount ? kPanelNames[i] : "unknown";
}

// ---- Creation ----

void Main::Awake() {
    _instance = this;
    IMainScreens::Install(this);
    WidgetHost::Install(this);
    _bottomNeedUpdate = true;
    // SetBottom is static and finds the controller through _instance, so the callback captures
    // nothing.
    _insetToken = GameAds::OnBottomInsetChanged.Subscribe([](float inset) { SetBottom(inset); });
}

void Main::OnDestroy() {
    // Each global entry is cleared only if it still points here, so a controller destroyed after
    // its successor has installed itself leaves the successor in place.
    if (_instance == this) _instance = nullptr;
    if (IMainScreens::Instance() == this) IMainScreens::Install(nullptr);
    if (&WidgetHost::Current() == this) WidgetHost::Install(nullptr);
    GameAds::OnBottomInsetChanged.Unsubscribe(_insetToken);
    // A token of 0 means that no ad callback is waiting.
    if (_interToken != 0) GameAds::OnInterstitialAdCompleted.Unsubscribe(_interToken);
    if (Player != nullptr) Player->OnEndGame.Unsubscribe(_endToken);
    // The fade's callbacks capture this, so they must not run once the controller is gone.
    _fade.Kill();
}

// The menu's buttons are bound when the Menu panel is attached, so StartButton, BonusStart and
// BonusSkip have to be set before that call; one still null is left without a handler.
void Main::Attach(MainPanel panel, Panel& group, IScreen* screen) {
    _panels[Index(panel)] = {&group, screen};
    group.gameObject().SetActive(false);
    // The menu's own buttons; the other panels bind theirs where they are built.
    if (panel != MainPanel::Menu) return;
    if (StartButton != nullptr) StartButton->SetOnClick([this] { OnStartGame(); });
    if (BonusStart != nullptr) BonusStart->SetOnClick([this] { OnBonusStart(); });
    if (BonusSkip != nullptr) BonusSkip->SetOnClick([this] { OnBonusSkip(); });
    SetShown(Mask, false);
}

void Main::Start() {
    GameColors::New();
    HideAllCanvases();
    if (Player != nullptr) {
        _endToken = Player->OnEndGame.Subscribe([this](bool isReset) { OnEndGame(isReset); });
        Player->UpdateFishSkin();
    }
    UpdatePostEffect();
    // Before OnYouBack, because this installs the driver and sets the pause flag, without which
    // the start buttons would do nothing.
    GameBase::DoShowMenu();
    OnYouBack();
    GameColors::SetCameraBg();
    UpdateMission();
    if (regenerateMap) regenerateMap();
    if (GameConfig::ABNewUnlock() && PanelOf(MainPanel::Menu) != nullptr) {
        _newUnlock = CResources::Instantiate("Prefab/UI/NewUnlock", &PanelOf(MainPanel::Menu)->transform());
        if (_newUnlock != nullptr) {
            _newUnlock->transform().localPosition = float3(10, 150, 0);
            // OnYouBack has run by now and OnMenu found no such object, so its visibility is set
            // here the first time; later OnMenu calls keep it up to date.
            _newUnlock->SetActive(GameOptions::NewUnlockHasSkin());
        }
    }
}

// Idle earnings are passed to the Back panel as level coins. OnMenu is not called on that way,
// since its DoBackToMenu would set them to 0 again.
void Main::OnYouBack() {
    const int coins = GetIdleCoins();
    if (coins > 0) {
        GameOptions::LevelCoins = static_cast<float>(coins);
        SetActive(MainPanel::Back);
    } else {
        OnMenu();
    }
    GameAds::ShowBanner();
}

// ---- Panels ----

void Main::SetActive(MainPanel panel, bool show) {
    if (panel == MainPanel::Menu) {
        SetShown(MiniVideo, true);
        UpDateAchUI();
        RequestMiniVideo();
        SetShown(Mask, false);
    } else {
        SetShown(Mask, true);
        SetShown(MiniVideo, false);
        SDKManager::CloseAd("mini_video");
    }
    SDKManager::CloseAd("load_msg");

    // A change while the last one still fades takes over from where it is.
    _fade.Kill();
    _fade = Tweens::NewSequence();
    if (_hasActive) {
        if (Panel* shown = PanelOf(_activeCanvas)) {
            // Hides all panels, not just the one faded out, so any left on by an interrupted
            // change goes too.
            _fade.Append(UiTweens::Fade(*shown, 0, kFadeOut).OnComplete([this] { HideAllCanvases(); }));
        }
    }
    // Recorded at once, not when the fade is done: ShowCurrent reads it later, and the back key
    // handling already goes by the new panel.
    _activeCanvas = panel;
    _hasActive = true;
    Panel* next = PanelOf(panel);
    if (next == nullptr) {
        Log::Warning(fmt::format("[screens] no panel \"{}\"", MainPanelName(panel)));
        // The fade-out is already in the sequence, so the old panel still goes away.
        return;
    }
    next->alpha = 0;
    _fade.Append(UiTweens::Fade(*next, 1, kFadeIn).OnStart([this, show] { ShowCurrent(show); }));
    ApplyBottom();
}

void Main::ShowCurrent(bool show) {
    const Slot& slot = _panels[Index(_activeCanvas)];
    if (slot.group == nullptr) return;
    GameObject& object = slot.group->gameObject();
    object.SetActive(true);
    if (GameObject* bg = object.Find("Bg")) {
        if (auto* rect = bg->GetComponent<RectTransform>()) {
            // The opposite of the offset LateUpdate gives MainContainer: an inset of 50 puts -50
            // here and +50 there, so the background reaches down where the content is moved up.
            rect->SetOffsetMin(float2(rect->offsetMin().x, -_bottomHeight));
        }
    }
    if (auto* rect = object.GetComponent<RectTransform>()) rect->Stretch();
    if (show && slot.screen != nullptr) slot.screen->Show();
}

void Main::HideAllCanvases() {
    for (const Slot& slot : _panels) {
        if (slot.group != nullptr) slot.group->gameObject().SetActive(false);
    }
}

// The height is kept even while there is no controller. The layout itself is left to LateUpdate,
// so several changes in one frame cost one pass.
void Main::SetBottom(float height) {
    if (height == _bottomHeight) return;
    _bottomHeight = height;
    if (_instance != nullptr) _instance->_bottomNeedUpdate = true;
}

void Main::ApplyBottom() {
    _bottomNeedUpdate = true;
}

void Main::LateUpdate() {
    if (!_bottomNeedUpdate) return;
    if (MainContainer != nullptr) {
        MainContainer->SetOffsetMax(float2(0, 0));
        MainContainer->SetOffsetMin(float2(0, _bottomHeight));
    }
    _bottomNeedUpdate = false;
}

void Main::Update() {
    // The SDK is asked only when back was pressed, and a true answer means the press is used up.
    if (!Input::BackPressed() || SDKManager::BackPressed()) return;
    // A second press closes the tip again: Escape toggles it on the desktop.
    if (_hasActive && _activeCanvas == MainPanel::QuitTips) {
        OnCloseQuitTip();
        return;
    }
    SDKManager::ShowQuitAd();
    OnShowQuitTip();
}

// ---- The menu ----

void Main::OnMenu() {
    if (Player != nullptr) {
        if (Player->Mask != nullptr) {
            // The background mask takes the theme's colour (the sprite renderer's tint).
            GameColors::SetCameraBg();
        }
        Player->UpdateFishSkin();
    }
    // Clears the level's score and coins, so they must have been settled before OnMenu is called.
    GameBase::DoBackToMenu();
    SetActive(MainPanel::Menu);
    RequestMiniVideo();
    UpdateMission();
    // Has to come before SetLevelIsGold below, which hides or shows the window created here.
    ReplaceMissionWindow();
    if (GameConfig::ABNewUnlock() && _newUnlock != nullptr) _newUnlock->SetActive(GameOptions::NewUnlockHasSkin());
    const int mission = GameOptions::Mission();
    // The last digit of the mission decides: with a gold number of 5, missions 5, 15 and 25 are
    // gold. Mission 0 never is, even if the number is 0.
    const bool gold = GameConfig::ABGoldLevel() && mission > 0 && GameConfig::ABGoldLevelNum() == mission % 10;
    SetLevelIsGold(gold);
    OfferSkinTrial(gold);
}

void Main::ReplaceMissionWindow() {
    if (_mainMission != nullptr) GameObject::Destroy(*_mainMission);
    _mainMission = nullptr;
    Panel* menu = PanelOf(MainPanel::Menu);
    // Relies on the mission being up to date, as a boss level gets another window.
    const std::string path = GameOptions::LevelIsBoss() ? "Prefab/UI/MissionIcon" : "Prefab/UI/MissionBar";
    _mainMission = CResources::Instantiate(path, &transform());
    if (_mainMission == nullptr) return;
    _mainMission->AddComponent<MissionWindowWatch>().slot = &_mainMission;
    Transform& t = _mainMission->transform();
    // Under the menu panel the window is switched off along with it; OnStartGame moves it out so
    // that it stays for the level.
    if (menu != nullptr) t.SetParent(&menu->transform(), false);
    t.localScale = float3(1);
    t.localPosition = float3(0);
    t.localRotation = quaternion(1, 0, 0, 0);
    // The main window outlives the level's end (other windows close themselves then).
    if (UIMission* mission = _mainMission->GetComponent<UIMission>()) mission->SetMain();
    if (IMissionWindow* window = WindowOf(_mainMission)) {
        window->SetPosition(0, -200);
        // Mission 0 keeps its window hidden; SetLevelIsGold follows the same rule.
        if (GameOptions::Mission() == 0) window->HideWindow(0);
    }
}

// Shows the trial by chance: with 30 percent, a draw of 12 shows it and one of 55 doesn't. A gold
// level never gets one, but the number is drawn all the same, so the random source moves on
// equally in both cases.
void Main::OfferSkinTrial(bool gold) {
    if (GameOptions::Mission() <= 0 || !GameConfig::ABTrySkin()) return;
    // Removes the last menu visit's offer before drawing anew, so that two never stack up.
    if (_trySkin != nullptr) GameObject::Destroy(*_trySkin);
    _trySkin = nullptr;
    const int r = Random::Range(0, 100);
    if (gold || r >= GameConfig::ABTrySkinPercent()) return;
    _trySkin = CResources::Instantiate("Prefab/UI/TrySkin", &transform());
    if (_trySkin == nullptr) return;
    if (Panel* menu = PanelOf(MainPanel::Menu)) _trySkin->transform().SetParent(&menu->transform(), false);
    _trySkin->transform().localScale = float3(1);
    _trySkin->transform().localPosition = float3(0);
}

void Main::UpdateMission() {
    if (Level == nullptr) return;
    if (GameOptions::Mission() <= 0) {
        Level->gameObject().SetActive(false);
        return;
    }
    Level->gameObject().SetActive(true);
    Level->SetText(LevelTitleUpper());
}

// Swaps the normal menu buttons for the gold level's start and skip buttons, or back.
void Main::SetLevelIsGold(bool isGold) {
    SetShown(Buttons, !isGold);
    SetShown(ShopButton, !isGold);
    SetShown(StartButton, !isGold);
    SetShown(BonusStart, isGold);
    SetShown(BonusSkip, isGold);
    SetShown(BonusTitle, isGold);
    if (IMissionWindow* window = WindowOf(_mainMission)) {
        if (isGold) {
            window->HideWindow(0);
        } else if (GameOptions::Mission() > 0) {
            window->ShowWindow(0);
        }
    }
    // Set before the fish colours are updated, and read again by DoEatFish for the extra coins.
    GameOptions::LevelIsGold = isGold;
    GameColors::UpdateFishColors();
    if (isGold) GameEvents::TrackRvImpression(kAdsGoldType);
}

void Main::OnBonusStart() {
    if (!GameBase::Pause) return;
    TapFeedback();
    GameEvents::TrackRvClicked(kAdsGoldType);
    // The first callback starts the level, the second goes the same way as a tap on skip.
    _goldOffer.Show(
        kAdsGoldType,
        [this] {
            GameEvents::TrackRvWatched(kAdsGoldType);
            OnStartGame();
        },
        [this] { OnBonusSkip(); });
}

void Main::OnBonusSkip() {
    if (!GameBase::Pause) return;
    // Skipping a gold level passes it.
    GameOptions::LevelIsGold = false;
    // Raised before OnMenu, which works out gold from the mission again: with a gold number of 5,
    // going from 5 to 6 brings back the normal menu.
    GameOptions::SetMission(GameOptions::Mission() + 1);
    GameOptions::SetLevelRetry(false);
    OnMenu();
}

void Main::OnStartGame() {
    // The menu is still visible while it fades out, but DoStartGame has cleared the pause by then,
    // so a second tap ends here and doesn't start the level twice.
    if (!GameBase::Pause) return;
    GameOptions::IsShowTip = false;
    Log::Message(fmt::format("现在是{}天", GameOptions::Mission() + 1));
    GameEvents::ReportLevelStart();
    UpdateMission();
    // The mission window stays on screen during play.
    if (_mainMission != nullptr) _mainMission->transform().SetParent(&transform(), false);
    // These flags are set before DoStartGame, so whatever it calls or raises already sees the new
    // level's mode.
    GameOptions::Adventure = false;
    GameOptions::StartGame = true;
    GameOptions::ResetStartGame = false;
    GameBase::DoStartGame();
    // After DoStartGame, whose ResetForLevel prepares the shark first.
    if (Player != nullptr) Player->SetReviveSafeTime(GameOptions::LevelIsBoss() ? 1.0f : 5.0f);
    SetActive(MainPanel::InGame);
    GameBase::DoVibrate();
}

void Main::OnAdventure() {
    if (!GameBase::Pause) return;
    GameOptions::Adventure = true;
    // A free swim is a running level too: the quit tip pauses it and returns to it.
    GameOptions::StartGame = true;
    GameOptions::ResetStartGame = false;
    GameBase::DoStartGame();
    SetActive(MainPanel::InGame);
    TapFeedback();
}

// ---- A level's end ----

void Main::OnEndGame(bool isReset) {
    // The end counts once: DoEndGame sets the pause, so a second report returns here.
    if (GameBase::Pause) return;
    GameBase::DoEndGame();
    GameOptions::StartGame = false;
    UpdateMission();
    if (GameOptions::Adventure) {
        // Added up here because the way to the menu resets the level's score: a total of 120 and a
        // swim of 30 give 150.
        GameOptions::SetAdventureScore(GameOptions::AdventureScore() + GameOptions::LevelScore);
        GameOptions::SetAdventureTime(GameOptions::AdventureTime() + GameOptions::LevelPlaySeconds());
        // Drops a callback still waiting from an earlier swim, so that one ad doesn't lead to the
        // menu twice.
        if (_interToken != 0) GameAds::OnInterstitialAdCompleted.Unsubscribe(_interToken);
        _interToken = GameAds::OnInterstitialAdCompleted.Subscribe([this] {
            // The callback serves for one ad and removes itself before going on, so later
            // interstitials don't open the menu.
            GameAds::OnInterstitialAdCompleted.Unsubscribe(_interToken);
            _interToken = 0;
            OnMenu();
        });
        GameAds::ShowInterstitialAd("post_adventure");
    } else {
        GameOptions::ResetStartGame = isReset;
        SetActive(MainPanel::End);
    }
    GameBase::DoVibrate();
}

void Main::OnRevive() {
    // One revival per level; ResetGameValues clears the flag for the next.
    if (GameOptions::LevelRevived) return;
    GameOptions::LevelRevived = true;
    if (Player != nullptr) {
        Player->Revive();
        Player->SetPlaying(true);
        Player->SetReviveSafeTime(5);
    }
    // This and the lines around it undo the end of the level: DoEndGame had stopped the shark, set
    // the pause and switched off touch, and OnEndGame had cleared StartGame.
    GameBase::DoResumeAfterRevive();
    Input::SetTouchControlsEnabled(true);
    GameHooks::Current().globe->MarkTouchSurfaceDirty();
    GameColors::Refresh();
    GameOptions::StartGame = true;
    // Back to the level as it was: the HUD is not prepared for a new one.
    SetActive(MainPanel::InGame, false);
}

void Main::OnEndRegenerateMap() {
    if (regenerateMap) regenerateMap();
}

void Main::OnMenuOrNewSkin(std::string_view location, bool skipInter) {
    // At 100 the new skin is shown instead of the menu, and no interstitial is asked for on this
    // way.
    if (GameConfig::ABNewUnlock() && GameOptions::NewUnlock() >= 100) {
        if (IMissionWindow* window = WindowOf(_mainMission)) window->HideWindow(0);
        SetActive(MainPanel::NewSkinUnlock);
        return;
    }
    OnMenu(location, skipInter);
}

void Main::OnMenu(std::string_view location, bool skipInter) {
    if (skipInter) {
        OnMenu();
        return;
    }
    // The menu is opened from the ad's callback, not directly after this call.
    GameAds::ShowInterstitialAd(location, [this] { OnMenu(); });
}

void Main::OnMenuWithInter(std::string_view location, bool skipInter) {
    OnMenu(location, skipInter);
}

void Main::OnNewSkinClose() {
    if (IMissionWindow* window = WindowOf(_mainMission)) window->ShowWindow(1);
    OnMenu();
}

void Main::OnQuitToMenu() {
    // Without a running level there is nothing to abandon, so this just closes the tip.
    if (!GameOptions::StartGame) {
        OnCloseQuitTip();
        return;
    }
    TapFeedback();
    // The end screen settles a level abandoned this way as skipped and goes on to the menu; a free
    // swim goes straight there.
    GameBase::Pause = false;
    // The tip had paused the level, and OnEndGame returns at once while the pause is set, hence
    // the line above. DoEndGame sets it again.
    OnEndGame(true);
}

// ---- Simple panels ----

void Main::TapFeedback() {
    GameBase::DoVibrate();
    DoSoundTap();
}

void Main::DoSoundTap() {
    GameBase::DoSoundTap();
}

void Main::OpenSimple(MainPanel panel) {
    SetActive(panel);
    TapFeedback();
}

// Shows the menu panel without the work of OnMenu, so the mission window, the gold offer and the
// skin trial stay as they were before the visit to the shop or options.
void Main::CloseToMenu() {
    SetActive(MainPanel::Menu);
    TapFeedback();
}

void Main::OnShop() {
    if (Player != nullptr && Player->Model != nullptr) Player->Model->SetActive(false);
    OpenSimple(MainPanel::Shop);
}

void Main::OnShopClose() {
    // Reports the skin worn on leaving the shop.
    GameEvents::TrackDesignEvent("home", "setskin_" + GameOptions::FishSkin());
    CloseToMenu();
    // The player is looked up again when the delay is over, as it may be gone by then.
    Invoke(0.2, [this] {
        if (Player != nullptr && Player->Model != nullptr) Player->Model->SetActive(true);
    });
}

void Main::OnShop2() {
    OpenSimple(MainPanel::Shop2);
}
void Main::OnShop2Close() {
    CloseToMenu();
}
void Main::OnOptions() {
    GameEvents::TrackUI("options");
    OpenSimple(MainPanel::Options);
}
void Main::OnOptionsClose() {
    CloseToMenu();
}
void Main::OnEnviroment() {
    OpenSimple(MainPanel::Enviroment);
}
void Main::OnEnviromentClose() {
    CloseToMenu();
}
void Main::OnShowOfflineTip() {
    OpenSimple(MainPanel::OfflineTips);
}
void Main::OnCloseOfflineTip() {
    CloseToMenu();
}
void Main::OnShowAchievement() {
    OpenSimple(MainPanel::Achievement);
}
void Main::OnCloseAchievement() {
    CloseToMenu();
}
void Main::OnNewSkinUnlock() {
    SetActive(MainPanel::NewSkinUnlock);
}

// ---- Modal tips ----

void Main::OnShowIceTip() {
    SetActive(MainPanel::IceTips);
    // The tip lies over a running level: StartGame stays set, so the level goes on once the tip is
    // closed.
    GameBase::Pause = true;
    Input::SetTouchControlsEnabled(false);  // no stick under the tip
    TapFeedback();
}

void Main::OnCloseIceTip() {
    // Without Show, so the HUD isn't set up as for a new level.
    SetActive(MainPanel::InGame, false);
    GameBase::Pause = false;
    Input::SetTouchControlsEnabled(true);
    TapFeedback();
}

// While the tip is already open the remembered panel is kept; otherwise the tip would return to
// itself.
void Main::OnShowQuitTip() {
    // The tip goes back to what it covered: a running level, or the end, welcome-back or
    // new-skin screen whose level is not settled yet.
    if (!_hasActive || _activeCanvas != MainPanel::QuitTips) _quitReturn = _hasActive ? _activeCanvas : MainPanel::Menu;
    SetActive(MainPanel::QuitTips);
    if (GameOptions::StartGame) {
        GameBase::Pause = true;
        Input::SetTouchControlsEnabled(false);
    }
    TapFeedback();
}

// A running level goes on in the HUD. Otherwise the panel under the tip comes back without Show:
// opened over End, the tip returns to End as it was. The menu is the one that is shown anew.
void Main::OnCloseQuitTip() {
    if (GameOptions::StartGame) {
        SetActive(MainPanel::InGame, false);
        GameBase::Pause = false;
        Input::SetTouchControlsEnabled(true);
    } else if (_quitReturn == MainPanel::Menu || _quitReturn == MainPanel::QuitTips) {
        SetActive(MainPanel::Menu);
    } else {
        SetActive(_quitReturn, false);
    }
    TapFeedback();
}

void Main::QuitGame() {
    Log::Message("[game] quit");
    Engine::Quit();
}

// ---- The rest ----

void Main::UpdatePostEffect() {
    if (PostEffect == nullptr) return;
    // The edge effect is switched on only at high quality; its colour is set either way, so it is
    // right when quality is raised.
    PostEffect->gameObject().SetActive(GameOptions::QualityHi());
    PostEffect->SetColor(CameraBooster ? kBoosterCyan : kVignetteBlack);
}

void Main::SetCameraBooster(bool on) {
    CameraBooster = on;
    UpdatePostEffect();
}

void Main::ShowGlodTips() {
    if (Upgrades != nullptr) Upgrades->ShowGlodTips();
}

void Main::UpDateAchUI() {
    if (upDateAchievements) upDateAchievements();
}

// Null when there is no window, also after it has removed itself, so ask each time instead of
// keeping the pointer.
IMissionWindow* Main::MainMission() {
    return WindowOf(_mainMission);
}

void Main::OnLeaderboard() {
    GameEvents::TrackDesignEvent("home", "leaderboard");
    Log::Message("[platform] show leaderboard");
    TapFeedback();
}

void Main::OnRateUs() {
    GameEvents::TrackDesignEvent("home", "rateus");
    SDKManager::RateUs();
    TapFeedback();
}

void Main::OnCapture() {
    TapFeedback();
}

// Resets the level's values and the driver's state but changes no panel; OnMenu does both.
void Main::ReStartGame() {
    GameBase::DoBackToMenu();
}

void Main::ReGenerateMap() {
    if (regenerateMap) regenerateMap();
}

void Main::OnMoreGame() {
    RequestMiniVideo();
}

void Main::RequestMiniVideo() {
    if (MiniVideo == nullptr) return;
    // Measured at each request, so the ad follows the placeholder's present place. The casts cut
    // off fractions: a left edge of 10.6 and a width of 300.9 become 10 and 300.
    const UiRect r = MiniVideo->ScreenRect();
    AdRect rect;
    rect.x = static_cast<int>(r.min.x);
    rect.y = static_cast<int>(r.min.y);
    rect.width = static_cast<int>(r.width());
    rect.height = static_cast<int>(r.height());
    SDKManager::ShowMiniVideo(rect);
}

}  // namespace shoal
