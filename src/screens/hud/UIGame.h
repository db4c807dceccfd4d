#pragma once

#include <array>
#include <functional>
#include <string>

#include "platform/Event.h"
#include "platform/scene/Component.h"
#include "screens/IScreen.h"
#include "services/GameAds.h"

namespace shoal {

class Button;
class GameObject;
class IMissionWindow;
class Image;
class Panel;
class Text;

// The screen of a level in play (panel "InGame"): level name and mission, the score line, the sea
// areas' names, the combo for fast eating, the sign offer that marks the mission's fish, the
// health offer, the first level's guides, bonus goals and achievement tips as mission windows, and
// for free swimming a small information panel.
class UIGame final : public Component, public IScreen {
public:
    // ---- Scene values ----
    Text* LevelLabel = nullptr;
    Text* MissionTitle = nullptr;
    Text* MissionDescr = nullptr;
    GameObject* Combo = nullptr;
    Text* ComboText = nullptr;
    GameObject* Fishes = nullptr;
    GameObject* Coins = nullptr;
    GameObject* Health = nullptr;
    GameObject* Pause = nullptr;
    GameObject* Guide1 = nullptr;
    GameObject* Guide2 = nullptr;
    Button* CloseGuide1Button = nullptr;
    Button* CloseGuide2Button = nullptr;
    GameObject* BackMenu = nullptr;
    GameObject* SignPanel = nullptr;
    Image* SignIcon = nullptr;
    Text* SignContent = nullptr;
    GameObject* SignADIcon = nullptr;
    Button* SignAccept = nullptr;
    Button* SignClose = nullptr;
    Panel* Adventure = nullptr;
    Panel* AdventureInfo = nullptr;
    Text* AdventureInfoText = nullptr;
    Button* Info = nullptr;
    GameObject* RewardPanel = nullptr;
    std::array<Button*, 3> RewardBtns{};
    Panel* Mission = nullptr;
    GameObject* MissionCoinsTarget = nullptr;
    GameObject* Energy = nullptr;
    Text* Score = nullptr;
    Button* AdsForLife = nullptr;
    GameObject* Level = nullptr;      // the level bar (shows itself)
    GameObject* HealthBar = nullptr;  // the health bar (shows itself)
    Text* AreaName = nullptr;

    // ---- What the HUD's parts attach (unset: that part is left out) ----
    // A reward button's booster: kind 0...2 for `seconds`.
    std::function<void(int kind, float seconds)> startBooster;
    // The level bar's and the health bar's reset at a level start.
    std::function<void()> resetLevel;
    std::function<void()> resetHealthBar;
    // A reached achievement rank waits for its tip; `achievementTip` writes it into a window and
    // shows it.
    std::function<bool()> achievementDue;
    std::function<void(IMissionWindow& window)> achievementTip;
    // A bonus goal's window: its random goal and where its reward coins fly.
    std::function<void(IMissionWindow& window)> bonusGoal;

    static constexpr float kComboGap = 0.3f;  // real seconds between fish of a chain
    static constexpr int kComboStart = 20;
    static constexpr float kComboBoost = 1.3f;
    static constexpr float kComboEnd = 2.0f;
    static constexpr float kLowHealth = 0.3f;
    static constexpr float kBoosterSeconds = 20.0f;
    // The score line's sizes in layout units: the best small above the score.
    static constexpr int kBestSizeWithBar = 34;
    static constexpr int kBestSize = 38;
    static constexpr int kScoreSize = 64;

    // Binds buttons and events; called once the scene values are set.
    void Bind();
    void Show() override;

    void OnSignPanel();
    void CloseSignPanel();
    void OnAdsForLife();
    void OnAdventureShowInfo();
    void CloseGuide1();
    void CloseGuide2();
    void FishEatedHandler();
    void OnNewArea(const std::string& name);
    void ShowAreaName(const std::string& message, float delay);
    void OnMissionShowComplete();

    // The adventure panel's text for `fish` caught in `seconds` of swimming.
    static std::string AdventureText(long long fish, long long seconds);
    static std::string SwimTime(long long seconds);
    // The score line for a displayed score.
    static std::string ScoreLine(int best, int score, bool levelBar);

    // Read by tests.
    int comboFishes() const { return _comboFishes; }
    bool comboStarted() const { return _comboStart; }
    bool adsForLifeShown() const { return _adsForLifeShow; }
    bool adsForLifeCanUse() const { return _adsForLifeCanUse; }
    float showMission() const { return _showMission; }
    GameObject* bonusWindow() const { return _mission; }
    GameObject* tipWindow() const { return _achMission; }

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void ShowSign();
    void CloseComboIfDue();
    void UpdateBonusGoals(float dt);
    void UpdateAchievementTip();
    void UpdateScore(float dt);
    void UpdateHealthOffer();
    void FirstLevelIntro();
    void ShowGuide(const char* pref, GameObject* guide, bool second);
    GameObject* MakeWindow(GameObject*& slot);

    double _lastTime = 0;
    int _comboFishes = 0;
    float _timer = 0;
    bool _comboStart = false;
    bool _comboBusy = false;
    bool _adsForLifeShow = false;
    bool _adsForLifeUsed = false;
    bool _adsForLifeCanUse = false;
    bool _useLevels = true;
    float _currentScore = 0;
    int _currentSize = kScoreSize;
    float _showMission = 10;
    GameObject* _mission = nullptr;
    GameObject* _achMission = nullptr;
    EventToken _fishToken = 0;
    EventToken _areaToken = 0;
    RewardedOffer _signOffer;
    RewardedOffer _lifeOffer;
};

}  // namespace shoal
