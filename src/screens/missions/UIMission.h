#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "game/MissionWindow.h"
#include "missions/AchievementJson.h"
#include "missions/MissionJson.h"
#include "platform/Event.h"
#include "platform/scene/Component.h"
#include "platform/ui/UiLayout.h"

namespace shoal {

class Button;
class Coins;
class GameObject;
class Image;
class Panel;
class RectTransform;
class Text;
class Transform;
class UICoinCollection;

// The small window that shows a goal and watches it: the level's main mission (on the menu and
// in play), a random bonus goal of the HUD, an achievement tip, or the goal of a special place on
// the map. Once a second (never while paused) it checks the goal; when the goal is met it marks
// it done, expands, lets the reward coins fly and then removes itself (bonus goals), ends the
// level (main missions marked `end`) or offers its 完成 button.
//
// It sits on the root of the templates "Prefab/UI/Mission" (bonus goals and tips),
// "Prefab/UI/MissionBar" and "Prefab/UI/MissionIcon" (the main mission, the second on boss
// levels), each built from its layout (data/ui/mission_window.json, mission_bar.json,
// mission_icon.json) with the elements named below.
//
// How the screens use it:
//   menu:   destroy the previous main window, then CreateMain(menuPanel) (it places itself at
//           (0, -200) and stays hidden on level index 0); play: move it under the controller
//           (transform().SetParent) so it stays in view; the first level shows it with ShowWindow(1).
//   HUD:    a bonus goal is CreateWindow(hud), AutoMinimize(3), SetRandom(), SetPosition(0, -400),
//           SetFade(0), ShowWindow(1), SetMissionTarget(coinTarget, coins); a tip is the same with
//           SetAchTips(kind, rank) and SetAchWindow(1) in place of SetRandom and ShowWindow. Both
//           remove themselves; the HUD keeps the pointer and asks IsAlive before it uses it.
class UIMission final : public Component, public IMissionWindow {
public:
    explicit UIMission(UiLayout layout) : _layout(std::move(layout)) {}
    ~UIMission() override;
    // Finds the layout's elements and hooks the buttons and the level end. The template calls it as
    // soon as it is built, so a window made under a hidden panel can be set up before it shows.
    void Bind();

    // ---- Making one ----
    // The template "Prefab/UI/MissionBar" (on a boss level "MissionIcon") under `parent`, at scale 1
    // and zero position, marked as the level's main mission; nullptr when the template is missing.
    static UIMission* CreateMain(Transform& parent);
    // The template "Prefab/UI/Mission" (bonus goals and tips) under `parent`, scale 1, position 0.
    static UIMission* CreateWindow(Transform& parent);
    // The last window made (nullptr once it is gone).
    static UIMission* Instance();
    // Whether `window` still exists (fading out counts; safe for any pointer, also one long gone).
    static bool IsAlive(const UIMission* window);
    // Kind of the last random bonus goal, never offered twice in a row.
    static const std::string& PrevMission();

    // ---- What it shows ----
    void SetMain();
    void SetRandom();
    // A bonus goal of the kind ("fish", "gold", "distance", "stingray", ...), or the goal of a
    // special place ("atlantis" and the other place kinds of the map).
    void SetMission(const std::string& kind) override;
    // An achievement tip: the kind's title and its text with the rank's target. A tip shown with
    // ShowWindow is shown as SetAchWindow shows it (and so removes itself).
    void SetAchTips(const AchievementJson& kind, const AchievementItem& rank);
    void UpdateUI();
    void UpdateBg(bool show);

    // ---- Motion ----
    void ExpandWindow();
    void MinimizeWindow(float delay);
    void AutoMinimize(float seconds) override;
    void SetPosition(float x, float y) override;
    void SetFade(float alpha) override;
    void ShowWindow(float speed) override;
    void HideWindow(float speed) override;
    // Fades in as an achievement tip and removes itself 2 s later.
    void SetAchWindow(float speed);
    void RemoveWindow(float delay);
    // Where the reward coins fly (nullptr: they are credited at once) and the display they go into.
    void SetMissionTarget(Transform* target, Coins* coins);
    // The HUD's tip check (UIGame::achievementTip): writes the next reached shark or gold rank into
    // `window` as a tip; false when none is reached or the window is no UIMission.
    static bool FillAchievementTip(IMissionWindow& window);

    // How the window ends the level (unset: the player shark's EndGame, as the shark does itself).
    std::function<void()> endLevel;

    // ---- Handlers ----
    void OnClick();
    void OnFinish();
    void OnCoinsTrack();
    void OnLevelEnd();
    void SpawnCoinsAndHide();

    // ---- State, for the screens around it and tests ----
    const MissionJson& mission() const { return _mission; }
    bool IsMain() const { return _main; }
    bool IsDone() const { return _done; }
    bool IsMinimized() const { return _minimized; }
    bool IsHidden() const { return _hidden; }
    int reward() const { return _reward; }
    const std::string& missionType() const { return _missionType; }
    const std::string& expValue() const { return _expValue; }
    int startValue() const { return _startValue; }
    int endValue() const { return _endValue; }
    bool showProgress() const { return _showProgress; }
    float timeToMinimize() const { return _timeToMinimize; }
    const UiLayout& layout() const { return _layout; }
    Transform* coinTarget() const { return _coinTarget; }
    Coins* coinDisplay() const { return _coinDisplay; }

    // Motion of the window (seconds, canvas units).
    static constexpr float kExpandScaleSeconds = 0.6f;
    static constexpr float kExpandMoveSeconds = 0.8f;
    static constexpr float kMinimizedScale = 0.7f;
    static constexpr float kMinimizedX = 60.0f;
    static constexpr float kCheckSeconds = 1.0f;

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Unbind();
    // The goal is met: mark, report, expand, and pay 1 s later.
    void Complete();
    void UpdateProgress();
    void SetGoal(MissionJson goal, int reward, std::string expValue, int start, int end);
    void SetShown(Component* element, bool shown);
    void SetShown(GameObject* element, bool shown);

    UiLayout _layout;
    // Elements of the layout (any may be missing).
    RectTransform* _rect = nullptr;
    Panel* _canvas = nullptr;
    Button* _button = nullptr;
    Image* _buttonImage = nullptr;
    Text* _level = nullptr;
    Text* _descr = nullptr;
    Text* _short = nullptr;
    Text* _textFill = nullptr;
    Text* _rewardText = nullptr;
    Image* _icon = nullptr;
    Image* _checkMark = nullptr;
    Image* _bgFill = nullptr;
    GameObject* _bg = nullptr;
    GameObject* _line = nullptr;
    GameObject* _coin = nullptr;
    GameObject* _finishAch = nullptr;
    Button* _finish = nullptr;
    UICoinCollection* _coinCollection = nullptr;  // on the element "CoinCollection"

    Transform* _coinTarget = nullptr;
    Coins* _coinDisplay = nullptr;

    bool _hidden = false;
    bool _minimized = false;
    float _check = 0;
    bool _hasGoal = false;
    MissionJson _mission;
    int _reward = 0;
    float _autominimize = 0;
    float _timeToMinimize = 0;
    bool _done = false;
    std::string _expValue;
    int _startValue = 0;
    int _endValue = 0;
    bool _showProgress = false;
    std::string _missionType;
    bool _main = false;
    bool _removing = false;
    bool _bound = false;
    bool _tip = false;
    EventToken _levelEnd = 0;
};

}  // namespace shoal
