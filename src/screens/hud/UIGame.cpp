/*
 * Drives what the player sees during a level or free swimming, through widgets, hooks and global
 * game state. Bind connects the buttons and the fish event, Start adds the sea area event, and
 * Show resets the widgets for a new level or for free swimming. LateUpdate then moves the timers
 * for the combo, bonus goals, tip, score and health offer. The sign panel, the guides and the
 * health offer share GameCore::Pause, so the code that closes each of them must also let play go
 * on. Unset hooks and the widget pointers tested for null simply leave their part out.
 */
#include "screens/hud/UIGame.h"

#include <cmath>

#include "actors/PlayerTargetBehaviour.h"
#include "flock/UpdateBoidsColorSystem.h"
#include "game/GameCore.h"
#include "game/MissionWindow.h"
#include "map/GameSea.h"
#include "missions/GameMissions.h"
#include "platform/Device.h"
#include "platform/Input.h"
#include "platform/Lang.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scheduler.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "progression/CResources.h"
#include "progression/GameConfig.h"
#include "progression/GameOptions.h"
#include "screens/IMainScreens.h"
#include "screens/LevelTitle.h"
#include "screens/ScreenParts.h"

namespace shoal {
namespace {

// The same path that MissionTemplates registers as kWindow; the two strings must stay equal for
// MakeWindow to get that template.
constexpr const char* kMissionWindow = "Prefab/UI/Mission";

// Clears the screen's reference when a mission window removes itself.
class WindowWatch final : public Component {
public:
    // Address of the screen's _mission or _achMission. It points into the screen, so
    // UIGame::OnDestroy has to clear it if the screen goes first.
    GameObject** slot = nullptr;

protected:
    void OnDestroy() override {
        // The identity check keeps a late destruction from wiping a newer window already stored in
        // the same slot.
        if (slot != nullptr && *slot == &gameObject()) *slot = nullptr;
    }
};

// Fades a group in from transparent over `in` seconds, and out over `out` seconds `hold` seconds later.
void FadeInThenOut(Panel& panel, float in, float hold, float out) {
    // Killing by target makes a second call restart the fade instead of running two sequences
    // against each other on one alpha. The object stays active at alpha 0 when the sequence ends.
    Tweens::Kill(&panel);
    panel.alpha = 0;
    Sequence s = Tweens::NewSequence();
    s.SetTarget(&panel);
    s.Append(UiTweens::Fade(panel, 1, in));
    s.AppendInterval(hold);
    s.Append(UiTweens::Fade(panel, 0, out));
}

// The sprite of a mission's icon in the HUD's icon set.
std::string IconSprite(const std::string& icon) {
    if (icon == "distance") return "icon_distance";
    if (icon == "gold") return "icon_gold";
    if (icon == "power") return "icon_power";
    return "icon_fish";
}

}  // namespace

// Needs the scene pointers to be set already, because a button that is still null here gets no
// handler.
void UIGame::Bind() {
    _fishToken = GameCore::OnFishEated.Subscribe([this] { FishEatedHandler(); });
    _comboFishes = 0;
    _comboStart = false;
    _comboBusy = false;
    SetShown(Combo, false);
    if (Info != nullptr) Info->SetOnClick([this] { OnAdventureShowInfo(); });
    if (AdsForLife != nullptr) AdsForLife->SetOnClick([this] { OnAdsForLife(); });
    if (SignAccept != nullptr) SignAccept->SetOnClick([this] { OnSignPanel(); });
    if (SignClose != nullptr) SignClose->SetOnClick([this] { CloseSignPanel(); });
    if (CloseGuide1Button != nullptr) CloseGuide1Button->SetOnClick([this] { CloseGuide1(); });
    if (CloseGuide2Button != nullptr) CloseGuide2Button->SetOnClick([this] { CloseGuide2(); });
    _adsForLifeShow = false;
    _adsForLifeUsed = false;
    _adsForLifeCanUse = false;
    GameOptions::ShowSignPanel = false;
    SetShown(AreaName, false);
    SetShown(SignPanel, false);
    // The button's index doubles as the booster kind, 0 to 2, and is captured by value because the
    // handler outlives the loop. A used button hides itself, so each showing gives one booster.
    for (size_t i = 0; i < RewardBtns.size(); ++i) {
        if (RewardBtns[i] == nullptr) continue;
        RewardBtns[i]->SetOnClick([this, i] {
            if (startBooster) startBooster(static_cast<int>(i), kBoosterSeconds);
            if (RewardBtns[i] != nullptr) RewardBtns[i]->gameObject().SetActive(false);
        });
    }
}

void UIGame::Start() {
    if (ComboText != nullptr) ComboText->SetAlpha(0);
    _currentScore = 0;
    _lastTime = Time::RealtimeSinceStartup();
    if (AreaName != nullptr) UiTweens::Fade(*AreaName, 0, 0.1f);
    _areaToken = GameSea::OnNewArea.Subscribe([this] { OnNewArea(Lang::Tr(GameSea::AreaName())); });
}

// The area token is tested because Start, which subscribes it, may not have run yet. Both event
// handlers capture `this` and must not outlive the screen. Clearing each watch's slot keeps a
// window destroyed later from writing into this object.
void UIGame::OnDestroy() {
    GameCore::OnFishEated.Unsubscribe(_fishToken);
    if (_areaToken != 0) GameSea::OnNewArea.Unsubscribe(_areaToken);
    for (GameObject* w : {_mission, _achMission}) {
        if (w == nullptr) continue;
        if (auto* watch = w->GetComponent<WindowWatch>()) watch->slot = nullptr;
    }
}

// Free swimming hides the level widgets and returns early, so none of the level resets below run
// for it. The level path first restores a known state, then lets the level number, available ads
// and network decide what stays visible.
void UIGame::Show() {
    if (GameOptions::Adventure) {
        for (GameObject* o : {Fishes, Coins, Health, Level, HealthBar, Energy}) SetShown(o, false);
        SetShown(Mission, false);
        SetShown(AdsForLife, false);
        SetShown(AdventureInfo, false);
        SetShown(Score, false);
        SetShown(LevelLabel, false);
        SetShown(MissionTitle, false);
        SetShown(RewardPanel, false);
        SetShown(SignPanel, false);
        SetShown(Pause, true);
        SetShown(Info, true);
        SetShown(Adventure, true);
        if (Adventure != nullptr) FadeInThenOut(*Adventure, 0.8f, 3.0f, 1.0f);
        return;
    }
    SetShown(Coins, true);
    SetShown(LevelLabel, true);
    SetShown(MissionTitle, true);
    SetShown(Mission, true);
    if (Mission != nullptr) Mission->alpha = 1;
    for (GameObject* o : {Fishes, Pause, Level, HealthBar, Health}) SetShown(o, false);
    SetShown(Adventure, false);
    SetShown(AdventureInfo, false);
    SetShown(Info, false);
    SetShown(AdsForLife, false);
    _adsForLifeCanUse = GameConfig::IntValue(GameConfig::c_ads_for_life) > 0;
    _adsForLifeShow = false;
    _adsForLifeUsed = false;
    if (resetLevel) resetLevel();
    if (resetHealthBar) resetHealthBar();
    // The level bar carries the shark's health; without it the health bar (or the plain one)
    // stands in from the start.
    SetShown(Level, Level != nullptr && _useLevels);
    // The exact opposite of the condition for Level, so one bar stands in whenever the other is
    // left out.
    SetShown(HealthBar, Level == nullptr || !_useLevels);
    if (LevelLabel != nullptr) LevelLabel->SetText(LevelTitleUpper());
    if (MissionTitle != nullptr) MissionTitle->SetText(LevelTitle());
    if (MissionDescr != nullptr) MissionDescr->SetText(Lang::Tr(GameMissions::Mission().title));
    // The banner announces the level; the mission window keeps the goal on screen afterwards.
    if (Mission != nullptr) {
        // Drops a fade left from an earlier show, which would otherwise go on changing the
        // banner's alpha, before the new one is queued.
        Tweens::Kill(Mission);
        OnMissionShowComplete();
    }
    SignFish::SetSignFish(false);
    if (Score != nullptr) {
        Tweens::Kill(Score);
        Score->SetAlpha(0);
        Score->gameObject().SetActive(true);
        // The four seconds match the banner, which holds for 3 and fades for 1, so the score
        // appears as the banner has gone.
        UiTweens::Fade(*Score, 1, 0.8f).SetDelay(4);
    }
    _currentScore = 0;

    const int level = GameOptions::Mission();
    for (Button* b : RewardBtns) SetShown(b, false);
    if (GameAds::HasRewardedAd("gift_mfzs")) {
        // One of the three buttons is offered at random. On level 0 the panel around it stays
        // hidden all the same.
        SetShown(RewardBtns[static_cast<size_t>(Random::Range(0, 3))], true);
        SetShown(RewardPanel, level != 0);
    } else {
        SetShown(RewardPanel, false);
    }
    // Comes after the reward panel is set up, because a sign offer hides that panel again.
    ShowSign();

    // The first level starts almost bare; FirstLevelIntro brings these widgets back step by step.
    if (level == 0) {
        SetShown(LevelLabel, false);
        SetShown(Coins, false);
        SetShown(Energy, false);
        SetShown(BackMenu, false);
        Invoke(GameConfig::ABMissionV2() ? 1.0 : 1.5, [this] { FirstLevelIntro(); });
    } else {
        SetShown(Energy, true);
        SetShown(BackMenu, true);
    }
    // Stays after the level branches, since the one for later levels has just shown the button.
    if (!Device::HasNetwork()) SetShown(BackMenu, false);
}

void UIGame::ShowSign() {
    SetShown(SignADIcon, true);
    const int level = GameOptions::Mission();
    if (level == 0 || level == 1) return;
    if (level == 2) SetShown(SignADIcon, false);  // free on this level
    const MissionJson& mission = GameMissions::Mission();
    bool fishIcon = false;
    // Only a mission whose icon is one of the known fish names can have its fish marked. Other
    // icons, such as "distance", normally end the method below.
    for (const auto& [id, name] : GameMissions::DicFishConvert()) fishIcon = fishIcon || name == mission.icon;
    if (!fishIcon) return;
    if (SignIcon != nullptr) SignIcon->SetSprite(IconSprite(mission.icon));
    if (SignContent != nullptr) SignContent->SetText(Lang::Tr(mission.title));
    SetShown(RewardPanel, false);
    // Applies to the free level too: without a loaded ad no panel opens there either.
    if (!GameAds::HasRewardedAd("buff_mfzs")) return;
    // Besides marking the panel as open, this flag holds back achievement tips in
    // UpdateAchievementTip until CloseSignPanel clears it.
    GameOptions::ShowSignPanel = true;
    GameCore::Pause = true;
    // A drag on the panel must not raise the stick under it.
    Input::SetTouchControlsEnabled(false);
    SetShown(SignPanel, true);
}

void UIGame::OnSignPanel() {
    // Every way out of the panel goes through CloseSignPanel, which lets play go on.
    if (!GameAds::HasRewardedAd("buff_mfzs")) {
        CloseSignPanel();
        return;
    }
    if (GameOptions::Mission() == 2) {
        SignFish::SetSignFish(true);
        CloseSignPanel();
        return;
    }
    // Only the reward callback closes the panel. The other one does nothing, so the panel stays up
    // with play paused, and the player can accept again or close it.
    _signOffer.Show(
        "buff_mfzs",
        [this] {
            SignFish::SetSignFish(true);
            CloseSignPanel();
        },
        [] {});
}

// Undoes the flag, the pause and the touch lock that ShowSign set; a new lock added there needs
// its release here.
void UIGame::CloseSignPanel() {
    GameOptions::ShowSignPanel = false;
    GameCore::Pause = false;
    Input::SetTouchControlsEnabled(true);
    SetShown(SignPanel, false);
    SetShown(RewardPanel, GameAds::HasRewardedAd("gift_mfzs"));
    // Both accepting paths call SetSignFish before closing, so this run already sees the new
    // choice.
    UpdateBoidsColorSystem::Run();
}

void UIGame::OnNewArea(const std::string& name) {
    ShowAreaName(name, 5);
}

void UIGame::ShowAreaName(const std::string& message, float delay) {
    if (AreaName == nullptr) return;
    // Without this, an earlier name's sequence would go on fading and hide the new name partway
    // through its time.
    Tweens::Kill(AreaName);
    AreaName->gameObject().SetActive(true);
    AreaName->SetText(message);
    // In over a second; the fade out starts `delay` seconds after the show.
    Sequence s = Tweens::NewSequence();
    s.SetTarget(AreaName);
    s.Append(UiTweens::Fade(*AreaName, 1, 1));
    // Insert takes a time from the sequence's start, not from the end of the fade in. With a delay
    // of 5 the name is full at 1 s, starts to fade at 5 s and is hidden at 6 s.
    s.Insert(delay, UiTweens::Fade(*AreaName, 0, 1));
    s.OnComplete([this] { SetShown(AreaName, false); });
}

// Counts fish eaten less than kComboGap apart in real time. The count must exceed kComboStart, so
// the 21st fish of a chain opens the display and gives the boost. A slower fish starts a new chain
// at 1 but leaves an open display to CloseComboIfDue.
void UIGame::FishEatedHandler() {
    if (GameOptions::Adventure || _comboBusy) return;
    const double now = Time::RealtimeSinceStartup();
    if (now - _lastTime < kComboGap) {
        ++_comboFishes;
        if (_comboFishes > kComboStart) {
            if (!_comboStart) {
                _comboStart = true;
                SetShown(Combo, true);
            }
            if (ComboText != nullptr) {
                ComboText->SetAlpha(1);
                ComboText->SetText(Lang::Format("连击 ×{0}", _comboFishes));
            }
            GameOptions::LevelComboFishes = std::max(GameOptions::LevelComboFishes, _comboFishes);
            if (PlayerTargetBehaviour* shark = PlayerTargetBehaviour::Instance()) shark->SetBoostPower(kComboBoost);
            // Each fish above the threshold gives the display another kComboEnd seconds.
            _timer = 0;
        }
    } else {
        _comboFishes = 1;
    }
    _lastTime = now;
}

void UIGame::CloseComboIfDue() {
    // _timer also runs while no combo is open, so its value means something only once _comboStart
    // is set.
    if (!_comboStart || _timer <= kComboEnd) return;
    SetShown(Combo, false);
    _comboFishes = 0;
    _comboStart = false;
    _comboBusy = false;
}

void UIGame::FirstLevelIntro() {
    SetShown(Energy, true);
    ShowGuide("FishGuide1", Guide1, false);
    Invoke(GameConfig::ABMissionV2() ? 5.0 : 8.0, [this] {
        SetShown(LevelLabel, true);
        SetShown(Coins, true);
        if (IMainScreens* main = IMainScreens::Instance()) {
            if (IMissionWindow* window = main->MainMission()) window->ShowWindow(1);
        }
        ShowGuide("FishGuide2", Guide2, true);
    });
}

void UIGame::ShowGuide(const char* pref, GameObject* guide, bool second) {
    // The second guide takes the first one's place if the player has not closed it yet.
    if (second) SetShown(Guide1, false);
    if (PlayerPrefs::GetString(pref).empty()) {
        SetShown(guide, true);
        GameCore::Pause = true;
        Input::SetTouchControlsEnabled(false);
        // Stored as the guide opens, not as it closes, so leaving the game in the middle still
        // counts as having seen it.
        PlayerPrefs::SetString(pref, "noFirst");
    }
    if (second) SetShown(BackMenu, true);
}

void UIGame::CloseGuide1() {
    SetShown(Guide1, false);
    GameCore::Pause = false;
    Input::SetTouchControlsEnabled(true);
}

void UIGame::CloseGuide2() {
    SetShown(Guide2, false);
    GameCore::Pause = false;
    Input::SetTouchControlsEnabled(true);
}

// A set resetHealthBar hook is the sign that another part looks after the bar, and this method
// then keeps out. The child named "Fill" is preferred; otherwise the first image found is filled.
// The HealthMax test guards the division.
void UIGame::Update() {
    // The plain health bar, while the HUD's own is not attached.
    if (resetHealthBar || HealthBar == nullptr || !HealthBar->activeSelf()) return;
    const PlayerTargetBehaviour* shark = PlayerTargetBehaviour::Instance();
    auto* fill = HealthBar->GetComponentInChildren<Image>();
    if (shark == nullptr || fill == nullptr || shark->HealthMax <= 0) return;
    if (GameObject* bar = HealthBar->Find("Fill")) {
        if (auto* image = bar->GetComponent<Image>()) fill = image;
    }
    fill->SetFillAmount(shark->Health / shark->HealthMax);
}

void UIGame::LateUpdate() {
    const float dt = Time::DeltaTime();
    _timer += dt;
    if (!GameOptions::Adventure) {
        UpdateBonusGoals(dt);
        UpdateAchievementTip();
    }
    CloseComboIfDue();
    UpdateScore(dt);
    UpdateHealthOffer();
}

// `slot` must be a member of this screen, because the window keeps its address until it is
// destroyed. On failure the slot is left as it was. The watch empties the slot when the window
// goes, which is how the callers know that they may open another.
GameObject* UIGame::MakeWindow(GameObject*& slot) {
    GameObject* window = CResources::Instantiate(kMissionWindow, &transform());
    if (window == nullptr) return nullptr;
    window->transform().localScale = float3(1);
    window->transform().localPosition = float3(0);
    window->AddComponent<WindowWatch>().slot = &slot;
    slot = window;
    return window;
}

void UIGame::UpdateBonusGoals(float dt) {
    if (GameOptions::LevelIsBoss() || GameOptions::Mission() < GameConfig::ABBonusAfter()) return;
    // Starts at 10, so the first goal comes after about ten seconds of play. If its window is
    // still open when the next countdown ends, the check is put off by 5 to 10 seconds.
    _showMission -= dt;
    if (_showMission >= 0) return;
    if (_mission != nullptr) {
        _showMission = Random::Range(5.0f, 10.0f);
        return;
    }
    // Set before the window is made, so a failed creation also waits for the next round instead of
    // being retried every frame.
    _showMission = Random::Range(10.0f, 15.0f);
    GameObject* window = MakeWindow(_mission);
    IMissionWindow* mission = window != nullptr ? window->GetComponent<IMissionWindow>() : nullptr;
    if (mission == nullptr) return;
    mission->AutoMinimize(3);
    if (bonusGoal) bonusGoal(*mission);
    mission->SetPosition(0, -400);
    mission->SetFade(0);
    mission->ShowWindow(1);
}

void UIGame::UpdateAchievementTip() {
    // While the sign panel is open the tip is only put off: IsShowTip is not set yet, so a later
    // frame asks again.
    if (!achievementDue || GameOptions::ShowSignPanel || GameOptions::IsShowTip || _achMission != nullptr) return;
    if (!achievementDue()) return;
    GameObject* window = MakeWindow(_achMission);
    IMissionWindow* tip = window != nullptr ? window->GetComponent<IMissionWindow>() : nullptr;
    // At most one tip per level, also when the window cannot be made.
    GameOptions::IsShowTip = true;
    if (tip == nullptr) return;
    tip->AutoMinimize(3);
    tip->SetPosition(0, -400);
    tip->SetFade(0);
    // The hook fills the tip and shows it as an achievement window, which removes itself.
    if (achievementTip) {
        achievementTip(*tip);
    } else {
        tip->ShowWindow(1);
    }
}

// Two rich text lines. With the level bar, a best of 1200 and a score of 350 the sizes are 34 for
// the best and 64 for the score.
std::string UIGame::ScoreLine(int best, int score, bool levelBar) {
    return fmt::format("<size={}>{}</size>\n<size={}>{}</size>", levelBar ? kBestSizeWithBar : kBestSize,
                       Lang::Format("最佳：{0}", best), kScoreSize, score);
}

void UIGame::UpdateScore(float dt) {
    if (Score == nullptr) return;
    if (GameOptions::Mission() == 0 || GameOptions::LevelIsBoss()) {
        Score->SetText("");
        return;
    }
    // Closes a share `dt` of the remaining gap each frame: towards 100 with dt 0.1 the value goes
    // 0, 10, 19. The cap at 1 keeps a long frame from overshooting the real score.
    _currentScore += (static_cast<float>(GameOptions::LevelScore) - _currentScore) * std::min(dt, 1.0f);
    _currentSize = kScoreSize;
    Score->SetText(ScoreLine(GameOptions::HighFishScore(), static_cast<int>(std::floor(_currentScore)), _useLevels));
}

void UIGame::UpdateHealthOffer() {
    if (AdsForLife == nullptr) return;
    // Also takes the button away if it is still showing once the offer is spent or not allowed.
    if (GameOptions::Adventure || _adsForLifeUsed || !_adsForLifeCanUse) {
        if (AdsForLife->gameObject().activeSelf()) AdsForLife->gameObject().SetActive(false);
        return;
    }
    if (_adsForLifeShow) return;
    const PlayerTargetBehaviour* shark = PlayerTargetBehaviour::Instance();
    // Strictly below 30 percent: with a maximum of 100, a health of 30 does not bring the offer
    // and 29 does.
    if (shark == nullptr || shark->Health >= shark->HealthMax * kLowHealth) return;
    if (!GameAds::HasRewardedAd("")) return;
    _adsForLifeShow = true;
    AdsForLife->gameObject().SetActive(true);
    Transform& t = AdsForLife->transform();
    // A pulse cut short by a tap can leave the button enlarged, so the scale starts from 1 again.
    t.localScale = float3(1);
    // Six one-second passes there and back make three swells and end at normal size. An offer not
    // taken by then is spent until Show allows it again.
    Tweens::Scale(t, 1.4f, 1).SetLoops(6, LoopType::Yoyo).OnComplete([this] {
        SetShown(AdsForLife, false);
        _adsForLifeCanUse = false;
    });
}

void UIGame::OnAdsForLife() {
    SetShown(AdsForLife, false);
    // Stops the pulse, so that its completion does not run after the tap.
    if (AdsForLife != nullptr) Tweens::Kill(&AdsForLife->transform());
    _adsForLifeUsed = true;
    // Paused before the offer is shown, because both callbacks release the pause and must have the
    // last word.
    GameCore::Pause = true;
    _lifeOffer.Show(
        "ads_for_life",
        [] {
            if (PlayerTargetBehaviour* shark = PlayerTargetBehaviour::Instance()) shark->RestoreFullHealth();
            GameCore::Pause = false;
        },
        [] { GameCore::Pause = false; });
    TapFeedback();
}

std::string UIGame::SwimTime(long long seconds) {
    seconds = std::max(0LL, seconds);
    // Splits into days, hours, minutes and seconds, and the loop skips zero parts. 7325 gives 0,
    // 2, 2 and 5, shown as "2 小时, 2 分钟, 5 秒". Negative input counts as zero.
    const long long parts[] = {seconds / 86400, seconds / 3600 % 24, seconds / 60 % 60, seconds % 60};
    const char* one[] = {"1 天", "1 小时", "1 分钟", "1 秒"};
    const char* many[] = {"{0} 天", "{0} 小时", "{0} 分钟", "{0} 秒"};
    std::string out;
    for (size_t i = 0; i < 4; ++i) {
        if (parts[i] == 0) continue;
        if (!out.empty()) out += ", ";
        out += parts[i] == 1 ? Lang::Tr(one[i]) : Lang::Format(many[i], parts[i]);
    }
    return out.empty() ? Lang::Tr("0 秒") : out;
}

std::string UIGame::AdventureText(long long fish, long long seconds) {
    return Lang::Format("捕获 {0} 条鱼\n总共游了 {1}", GroupThousands(fish), SwimTime(seconds));
}

void UIGame::OnAdventureShowInfo() {
    if (AdventureInfoText != nullptr) {
        // Adds the running swim's fish and seconds to the adventure totals, widened first so that
        // the sums are made in 64 bits.
        AdventureInfoText->SetText(
            AdventureText(static_cast<long long>(GameOptions::LevelFishes) + GameOptions::AdventureScore(),
                          static_cast<long long>(GameOptions::AdventureTime()) + GameOptions::LevelPlaySeconds()));
    }
    if (AdventureInfo != nullptr) {
        AdventureInfo->gameObject().SetActive(true);
        FadeInThenOut(*AdventureInfo, 0.8f, 5.0f, 1.0f);
    }
    TapFeedback();
}

void UIGame::OnMissionShowComplete() {
    // Only the alpha goes to 0; the banner object stays active, which is why Show sets its alpha
    // back to 1.
    if (Mission != nullptr) UiTweens::Fade(*Mission, 0, 1).SetDelay(3);
}

}  // namespace shoal
