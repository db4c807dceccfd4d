/*
 * Builds a goal window from a prefab, gives it a goal or an achievement tip, polls the goal and
 * pays for it. Bind comes first, because the setters write to the element pointers it fills in.
 * The setters store the goal through SetGoal; LateUpdate then tests it until Complete marks it
 * done, and SpawnCoinsAndHide follows a second later to pay and to remove the window, end the
 * level or show the finish button. For counted goals one start and target pair feeds both the
 * tested expression and the progress bar. The windows share a WindowState with the newest window,
 * the live ones and the last goal kind.
 */
#include "screens/missions/UIMission.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "actors/PlayerTargetBehaviour.h"
#include "game/GameCore.h"
#include "missions/GameMissions.h"
#include "missions/MissionProgress.h"
#include "platform/Lang.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "progression/CResources.h"
#include "progression/GameOptions.h"
#include "screens/missions/MissionStyle.h"
#include "screens/missions/UIAchievement.h"
#include "screens/widgets/UICoinCollection.h"
#include "services/GameEvents.h"

namespace shoal {
namespace {

// The window statics: the last one made and the kind of the last bonus goal.
struct WindowState {
    UIMission* instance = nullptr;
    // Windows between Bind and Unbind. IsAlive looks a pointer up here by address, so it need not
    // read through one that may dangle.
    std::vector<const UIMission*> live;
    // SetMission writes this for place goals too. Those match no entry of kCandidates, so the draw
    // after one leaves nothing out.
    std::string prevMission;
};

WindowState& Windows() {
    return Locator<WindowState>::value();
}

// An element by name anywhere below `root`, without a log line: most elements are optional.
GameObject* FindQuiet(GameObject& root, std::string_view name) {
    // Depth first, a child before its own children; `root` itself is not tested. If two elements
    // share a name, the first one met in this order wins.
    for (Transform* child : root.transform().children()) {
        GameObject& object = child->gameObject();
        if (object.name() == name) return &object;
        if (GameObject* found = FindQuiet(object, name)) return found;
    }
    return nullptr;
}

// Only the first object with the name is looked at: if it lacks a T the result is nullptr, even
// when a later namesake has one.
template <typename T>
T* FindPart(GameObject* root, std::string_view name) {
    if (root == nullptr) return nullptr;
    GameObject* object = FindQuiet(*root, name);
    return object != nullptr ? object->GetComponent<T>() : nullptr;
}

std::string Upper(std::string text) {
    // toupper is undefined for negative values other than EOF, and bytes of UTF-8 text are
    // negative where char is signed, hence the cast first.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

void SetText(Text* text, std::string value) {
    if (text != nullptr) text->SetText(std::move(value));
}

// Bonus-goal kinds and the level index from which each is offered.
struct Candidate {
    std::string_view kind;
    int fromLevel;
};
// Six kinds start at level index 0. With one left out as the previous kind, at least five remain,
// so SetRandom has something to draw from at any index from 0 up.
constexpr Candidate kCandidates[] = {
    {"fish", 0},     {"gold", 0},   {"power", 0},   {"puffer", 0}, {"cresc", 0}, {"distance", 0},
    {"stingray", 6}, {"shark", 15}, {"turtle", 16}, {"manta", 26}, {"orca", 36}, {"whale", 46},
};

// A creature to find: its title and reward.
struct CreatureGoal {
    std::string_view kind;
    std::string_view title;
    int reward;
};
// These goals ask for one creature. "shark" is not listed because SetMission gives it a drawn
// count in a branch of its own.
constexpr CreatureGoal kCreatureGoals[] = {
    {"stingray", "找到巨型魔鬼鱼", 300}, {"turtle", "找到海龟", 400}, {"manta", "找到莫布拉鱼", 500},
    {"orca", "找到虎鲸", 500},           {"whale", "找到鲸鱼", 500},
};

// Special places' goals are met on arrival: the window opens when the shark gets there.
constexpr std::string_view kArrivedExpr = "1 > 0";

void CreditLevelCoins(int coins) {
    GameOptions::LevelCoins += static_cast<float>(coins);
}

}  // namespace

// ---- Making one ----

UIMission* UIMission::CreateMain(Transform& parent) {
    const char* path = GameOptions::LevelIsBoss() ? "Prefab/UI/MissionIcon" : "Prefab/UI/MissionBar";
    GameObject* object = CResources::Instantiate(path, &parent);
    UIMission* window = object != nullptr ? object->GetComponent<UIMission>() : nullptr;
    if (window == nullptr) {
        Log::Warning(fmt::format("[mission] no template \"{}\"; the level has no mission window", path));
        return nullptr;
    }
    object->transform().localScale = float3(1, 1, 1);
    object->transform().localPosition = float3(0, 0, 0);
    window->SetMain();
    window->SetPosition(0, -200);
    // Speed 0 drops the alpha at once instead of fading. It also sets _hidden, without which a
    // later ShowWindow would return early.
    if (GameOptions::Mission() == 0) window->HideWindow(0);
    return window;
}

UIMission* UIMission::CreateWindow(Transform& parent) {
    GameObject* object = CResources::Instantiate("Prefab/UI/Mission", &parent);
    UIMission* window = object != nullptr ? object->GetComponent<UIMission>() : nullptr;
    if (window == nullptr) {
        Log::Warning("[mission] no template \"Prefab/UI/Mission\"; no bonus window");
        return nullptr;
    }
    object->transform().localScale = float3(1, 1, 1);
    object->transform().localPosition = float3(0, 0, 0);
    return window;
}

UIMission* UIMission::Instance() {
    return Windows().instance;
}

bool UIMission::IsAlive(const UIMission* window) {
    // The order matters: the list search comes before the destroyed() calls, so short-circuiting
    // keeps a stale pointer from being dereferenced. Those calls then rule out windows that are
    // marked destroyed but still listed.
    const auto& live = Windows().live;
    return window != nullptr && std::find(live.begin(), live.end(), window) != live.end() && !window->destroyed() &&
           !window->gameObject().destroyed();
}

const std::string& UIMission::PrevMission() {
    return Windows().prevMission;
}

// ---- Lifecycle ----

void UIMission::Awake() {
    Bind();
}

void UIMission::Bind() {
    // Awake calls Bind again after the template has. Without this guard the listeners and the coin
    // component would be added twice.
    if (_bound) return;
    _bound = true;
    GameObject* root = _layout.root();
    if (root != nullptr) {
        _rect = root->GetComponent<RectTransform>();
        _canvas = root->GetComponent<Panel>();
        // Fading, hiding and click blocking all go through this panel, so a root without one gets
        // one here.
        if (_canvas == nullptr) _canvas = &root->AddComponent<Panel>();
        _button = root->GetComponent<Button>();
    }
    _buttonImage = FindPart<Image>(root, "Round");
    _level = FindPart<Text>(root, "Level");
    _descr = FindPart<Text>(root, "Descr");
    _short = FindPart<Text>(root, "Short");
    _textFill = FindPart<Text>(root, "TextFill");
    _rewardText = FindPart<Text>(root, "Reward");
    _icon = FindPart<Image>(root, "Icon");
    _checkMark = FindPart<Image>(root, "Check");
    _bgFill = FindPart<Image>(root, "BgFill");
    _finish = FindPart<Button>(root, "Finish");
    if (root != nullptr) {
        if (GameObject* from = FindQuiet(*root, "CoinCollection")) {
            _coinCollection = &from->AddComponent<UICoinCollection>();
            // The reward is credited from this event rather than when the coins are spawned.
            _coinCollection->OnCoinsTrack.Subscribe([this] { OnCoinsTrack(); });
        }
    }
    if (root != nullptr) {
        _bg = FindQuiet(*root, "Bg");
        _line = FindQuiet(*root, "Line");
        _coin = FindQuiet(*root, "Coin");
        _finishAch = FindQuiet(*root, "FinishAch");
    }
    // The newest window replaces the older one here. Unbind clears the pointer only if it still
    // names the window going away, and does not fall back to an earlier one.
    Windows().instance = this;
    Windows().live.push_back(this);
    if (_button != nullptr) _button->AddListener([this] { OnClick(); });
    if (_finish != nullptr) _finish->AddListener([this] { OnFinish(); });
    // These stay off until UpdateUI, UpdateBg or SetAchWindow has a reason to show them.
    SetShown(_finish, false);
    SetShown(_coin, false);
    SetShown(_checkMark, false);
    SetShown(_finishAch, false);
    _levelEnd = GameCore::OnLevelEnd.Subscribe([this] { OnLevelEnd(); });
}

void UIMission::Start() {
    UpdateUI();
    UpdateBg(true);
}

UIMission::~UIMission() {
    Unbind();
}

// The tweens are stopped before Unbind clears _bound, since the test below needs it. The minimize
// and remove tweens hold callbacks that capture `this` and must not outlive the window.
void UIMission::OnDestroy() {
    if (_bound && _rect != nullptr) {
        Tweens::Kill(_rect);
        Tweens::Kill(&_rect->transform());
    }
    if (_bound && _canvas != nullptr) Tweens::Kill(_canvas);
    Unbind();
}

// Also from the destructor: a window bound by its template but never shown never gets OnDestroy.
void UIMission::Unbind() {
    if (!_bound) return;
    _bound = false;
    GameCore::OnLevelEnd.Unsubscribe(_levelEnd);
    if (Windows().instance == this) Windows().instance = nullptr;
    std::erase(Windows().live, this);
}

void UIMission::LateUpdate() {
    const float dt = Time::DeltaTime();
    if (!GameCore::Pause) {
        _check += dt;
        // Strictly more than a second must have passed. After a failed test the timer restarts
        // from 0, dropping the excess, so tests are slightly more than a second apart.
        if (_check > kCheckSeconds && _hasGoal) {
            // The main window leaves the test to GameMissions, while the others evaluate the
            // expression stored in their own goal.
            const bool met = _main ? GameMissions::Check() : GameMissions::Check(_mission.expr);
            if (met) {
                Complete();
            } else {
                _check = 0;
            }
        }
    }
    // This and the minimize countdown below sit outside the pause test above.
    UpdateProgress();
    if (!_main && _timeToMinimize > 0) {
        _timeToMinimize -= dt;
        if (_timeToMinimize <= 0) MinimizeWindow(1);
    }
}

// Setting _check to -999 puts the next test about 1000 unpaused seconds away, so the goal is not
// met again while the payout is pending. _done must be set before UpdateUI, which reads it for the
// check mark and the button colour.
void UIMission::Complete() {
    _timeToMinimize = 999;
    _check = -999;
    _done = true;
    if (!_main) GameEvents::TrackBonusGoalCompleted(_missionType);
    UpdateUI();
    ExpandWindow();
    // If the window was minimized, ExpandWindow has just replaced the 999 with _autominimize. With
    // 3 seconds that still suffices: payout after 1, fade delay 1 and fade 0.7 remove a bonus
    // window after about 2.7.
    Invoke(1.0, [this] { SpawnCoinsAndHide(); });
}

void UIMission::UpdateProgress() {
    // With nothing to count, as for place goals, the bar is drawn full and has no numbers.
    if (!_showProgress) {
        if (_bgFill != nullptr) _bgFill->SetFillAmount(1);
        SetShown(_textFill, false);
        return;
    }
    const int value = GameMissions::GetParserValue(_expValue);
    const MissionProgress progress{_startValue, _endValue};
    if (_bgFill != nullptr) _bgFill->SetFillAmount(progress.Fill(value));
    if (_textFill != nullptr) {
        // The text counts from the start value: start 120 and target 420 give a range of 300, so
        // an overshoot reads 300/300. The lower limit of 0 also keeps std::clamp defined, as its
        // low bound must not exceed its high one.
        const int range = std::max(0, _endValue - _startValue);
        _textFill->SetText(fmt::format("{}/{}", std::clamp(progress.Amount(value), 0, range), range));
        SetShown(_textFill, true);
    }
}

// ---- What it shows ----

void UIMission::SetGoal(MissionJson goal, int reward, std::string expValue, int start, int end) {
    _mission = std::move(goal);
    _reward = reward;
    _expValue = std::move(expValue);
    _startValue = start;
    _endValue = end;
    // An empty variable name is how a caller says that the goal has no progress to show.
    _showProgress = !_expValue.empty();
    _hasGoal = true;
    _done = false;
    // Restarting the timer gives a new goal more than a second before its first test.
    _check = 0;
}

// The reward is 0, so no coins are paid or shown for the main mission. _main must be set before
// UpdateUI, which uses it to choose the heading, translate the title and pick the colour.
void UIMission::SetMain() {
    const MissionJson& mission = GameMissions::Mission();
    SetGoal(mission, 0, mission.ename, 0, mission.evalue);
    _main = true;
    UpdateUI();
}

void UIMission::SetRandom() {
    const int level = GameOptions::Mission();
    std::vector<std::string_view> kinds;
    for (const Candidate& c : kCandidates) {
        // The kind shown last is left out of the draw.
        if (level >= c.fromLevel && c.kind != Windows().prevMission) kinds.push_back(c.kind);
    }
    // The index stays in bounds only if Range excludes its upper limit: with 12 kinds it must give
    // 0 to 11.
    const std::string kind(kinds[static_cast<size_t>(Random::Range(0, static_cast<int>(kinds.size())))]);
    SetMission(kind);
    GameEvents::TrackBonusGoalStarted(kind);
}

// A counted goal runs from the value at this moment, so earlier catches don't count. Each branch
// sets the start, count, title and reward, and the common tail turns them into an expression. A
// kind that no branch knows is looked up as a place.
void UIMission::SetMission(const std::string& kind) {
    MissionJson goal;
    goal.icon = kind;
    int reward = 0;
    // The name the expression tests is normally the kind itself; the shark branch replaces it.
    std::string variable = kind;
    int start = 0;
    int n = 0;
    const auto counted = [&](std::string_view title, int count, int pay) {
        n = count;
        goal.title = Lang::Format(title, n);
        reward = pay;
    };
    if (kind == "fish") {
        start = GameMissions::GetValue(GameMissions::KeyFish);
        counted("抓住{0}只普通鱼", 100 * Random::Range(3, 5), 100);
    } else if (kind == "gold") {
        start = GameMissions::GetValue(GameMissions::KeyGold);
        counted("抓住{0}只黄金鱼", 3 * Random::Range(1, 3), 100);
    } else if (kind == "power") {
        // The icon has a different name from the kind here; the expression still tests "power".
        goal.icon = "blue";
        start = GameMissions::GetValue(GameMissions::KeyPower);
        counted("抓住{0}只体力鱼", 8, 100);
    } else if (kind == "puffer") {
        start = GameMissions::GetParserValue(kind);
        counted("抓住{0}只河豚", 5 * Random::Range(1, 4), 200);
    } else if (kind == "cresc") {
        start = GameMissions::GetParserValue(kind);
        counted("抓住{0}只月牙鱼", 5 * Random::Range(2, 4), 150);
    } else if (kind == "distance") {
        const int level = GameOptions::Mission();
        // The step grows with the level index: at index 12 it is 200, so a draw of 3 asks for
        // 600km.
        const int step = level < 10 ? 100 : level < 30 ? 200 : 300;
        start = GameOptions::LevelDistance();
        counted("旅行 {0}km", Random::Range(2, 5) * step, 150);
    } else if (kind == "shark") {
        // The tested variable and the start must measure the same count, so both switch to the
        // shark counter here.
        variable = GameMissions::KeySharks;
        start = GameOptions::LevelSharks;
        counted("捕猎 {0}只鲨鱼", Random::Range(1, 3), 400);
    } else if (auto creature = std::find_if(std::begin(kCreatureGoals), std::end(kCreatureGoals),
                                            [&](const CreatureGoal& g) { return g.kind == kind; });
               creature != std::end(kCreatureGoals)) {
        start = GameMissions::GetParserValue(kind);
        // One more than the present value meets the goal: if the parser gives 2, the target is 3.
        n = 1;
        goal.title = Lang::Tr(creature->title);
        reward = creature->reward;
    } else {
        // A special place of the map: found by arriving, so the goal holds at the first check.
        const PlaceGoal& place = MissionStyle::Get().Place(kind);
        goal.icon = place.icon;
        goal.title = Lang::Tr(place.title);
        goal.expr = kArrivedExpr;
        goal.id = kind;
        // The empty name and zero range leave the window without progress. The return below skips
        // the common tail, which would replace the arrival expression with a counted one.
        SetGoal(std::move(goal), place.reward, {}, 0, 0);
        Windows().prevMission = kind;
        _missionType = kind;
        UpdateUI();
        return;
    }
    // With 120 fish counted and a draw of 3, n is 300, the target 420 and the expression "fish >=
    // 420".
    const int target = start + n;
    goal.id = kind;
    goal.expr = fmt::format("{} >= {}", variable, target);
    goal.ename = variable;
    goal.evalue = target;
    SetGoal(std::move(goal), reward, variable, start, target);
    Windows().prevMission = kind;
    _missionType = kind;
    UpdateUI();
}

bool UIMission::FillAchievementTip(IMissionWindow& window) {
    // Other implementations of IMissionWindow give nullptr here and are turned down.
    auto* tip = dynamic_cast<UIMission*>(&window);
    if (tip == nullptr) return false;
    const AchievementJson* kind = nullptr;
    const AchievementItem rank = UIAchievement::CheckReachAch(kind);
    // Either a kind left unset or a target of -1 means there is no rank to show; the window is
    // then left untouched.
    if (kind == nullptr || rank.target == -1) return false;
    tip->SetAchTips(*kind, rank);
    return true;
}

// No goal is set here, so _hasGoal stays false on a fresh window: LateUpdate tests nothing, and
// UpdateUI returns before it can overwrite these texts.
void UIMission::SetAchTips(const AchievementJson& kind, const AchievementItem& rank) {
    _tip = true;
    SetText(_level, Lang::Tr(kind.title));
    SetText(_short, Lang::Format(kind.content, rank.target));
    SetText(_descr, Lang::Format(kind.content, rank.target));
    ShowMissionIcon(_icon, UIAchievement::IconOf(kind.type));
    _missionType = kind.type;
    SetShown(_coin, false);
    if (_buttonImage != nullptr) _buttonImage->color = MissionStyle::Get().yellow;
}

void UIMission::UpdateUI() {
    if (!_hasGoal) return;
    SetText(_level, _main ? Upper(GameOptions::MissionName()) : Lang::Tr("奖励"));
    // Bonus titles were already translated by SetMission, with their numbers filled in; the main
    // mission's title is still a key to translate.
    const std::string title = _main ? Lang::Tr(_mission.title) : _mission.title;
    SetText(_descr, title);
    SetText(_short, title);
    ShowMissionIcon(_icon, _mission.icon);
    SetShown(_coin, _reward > 0);
    SetText(_rewardText, fmt::format("+{}", _reward));
    SetShown(_checkMark, _done);
    if (_buttonImage != nullptr) {
        // Blue marks a main mission still open; bonus goals and finished missions are yellow.
        _buttonImage->color = _main && !_done ? MissionStyle::Get().blue : MissionStyle::Get().yellow;
    }
}

void UIMission::UpdateBg(bool show) {
    SetShown(_bg, show);
    SetShown(_level, show);
    SetShown(_line, show && !_main);
    if (_main) {
        // Missions marked `end` finish the level by themselves, so they get no button. While
        // `show` is true this is the exact opposite of the _descr condition below, so either the
        // short text with the button or the description is shown.
        const bool offerFinish = show && _done && !GameCore::Pause && !_mission.end;
        SetShown(_short, offerFinish);
        SetShown(_finish, offerFinish);
        SetShown(_descr, show && (!_done || _mission.end || GameCore::Pause));
    } else {
        SetShown(_short, show);
        SetShown(_finish, false);
        SetShown(_descr, false);
    }
}

// ---- Motion ----

void UIMission::ExpandWindow() {
    if (!_minimized || _rect == nullptr) return;
    UpdateUI();
    UpdateBg(true);
    Tweens::Kill(_rect);
    // Scaling runs on the transform and the anchor tweens on the rect, so both targets are stopped
    // before new motion starts.
    Tweens::Kill(&_rect->transform());
    Tweens::Scale(_rect->transform(), 1.0f, kExpandScaleSeconds);
    UiTweens::AnchorMin(*_rect, {0.5f, 1.0f}, kExpandScaleSeconds);
    UiTweens::AnchorMax(*_rect, {0.5f, 1.0f}, kExpandScaleSeconds);
    UiTweens::AnchorPos(*_rect, {0.0f, _rect->anchoredPosition.y}, kExpandMoveSeconds);
    _minimized = false;
    // Starts the countdown again, so a window reopened by a click shrinks by itself once more.
    if (_autominimize > 0) _timeToMinimize = _autominimize;
}

void UIMission::MinimizeWindow(float delay) {
    if (_minimized || _rect == nullptr) return;
    Tweens::Kill(_rect);
    Tweens::Kill(&_rect->transform());
    UiTweens::AnchorMin(*_rect, {1.0f, 1.0f}, kExpandScaleSeconds).SetDelay(delay);
    UiTweens::AnchorMax(*_rect, {1.0f, 1.0f}, kExpandScaleSeconds).SetDelay(delay);
    // The shrinking starts a second after the slide. With delay 1 the anchors move from 1 to 1.6
    // s, the position from 1 to 1.8 s and the scale from 2 to 2.6 s.
    Tweens::Scale(_rect->transform(), kMinimizedScale, kExpandScaleSeconds).SetDelay(delay + 1.0f);
    UiTweens::AnchorPos(*_rect, {kMinimizedX, _rect->anchoredPosition.y}, kExpandMoveSeconds)
        .SetDelay(delay)
        .OnComplete([this] { UpdateBg(false); });
    // Set at once, not when the motion ends, so a click during the delay or the slide already
    // expands the window.
    _minimized = true;
}

// The length is kept besides the running countdown so that ExpandWindow can restart it. Zero or
// less means no automatic minimizing, and LateUpdate ignores the countdown for the main window.
void UIMission::AutoMinimize(float seconds) {
    _autominimize = seconds;
    _timeToMinimize = seconds;
}

void UIMission::SetPosition(float x, float y) {
    if (_rect != nullptr) _rect->anchoredPosition = float2(x, y);
}

// Takes effect at once. SetFade(0) before ShowWindow is what makes a new window fade in, since
// ShowWindow does nothing unless _hidden is set.
void UIMission::SetFade(float alpha) {
    if (_canvas != nullptr) {
        Tweens::Kill(_canvas);
        _canvas->alpha = alpha;
        _canvas->blocksRaycasts = alpha > 0;
    }
    _hidden = alpha <= 0;
}

void UIMission::ShowWindow(float speed) {
    // A tip already being removed takes the plain path, so its removal isn't started again.
    if (_tip && !_removing) {
        SetAchWindow(speed);
        return;
    }
    if (!_hidden) return;
    UpdateUI();
    UpdateBg(true);
    _hidden = false;
    if (_canvas == nullptr) return;
    Tweens::Kill(_canvas);
    _canvas->blocksRaycasts = true;
    if (speed <= 0) {
        _canvas->alpha = 1;
    } else {
        UiTweens::Fade(*_canvas, 1, speed);
    }
}

void UIMission::HideWindow(float speed) {
    if (_hidden) return;
    _hidden = true;
    if (_canvas == nullptr) return;
    Tweens::Kill(_canvas);
    // Clicks are let through from the start of the fade, not from its end.
    _canvas->blocksRaycasts = false;
    if (speed <= 0) {
        _canvas->alpha = 0;
    } else {
        UiTweens::Fade(*_canvas, 0, speed);
    }
}

void UIMission::SetAchWindow(float speed) {
    const bool tip = _tip;
    // Without this, ShowWindow would call back into SetAchWindow without end.
    _tip = false;  // the ShowWindow below shows it plainly
    ShowWindow(speed);
    _tip = tip;
    SetShown(_finishAch, true);
    // Must come after ShowWindow, which kills the panel's tweens and would cancel the removal
    // fade. That fade starts after 2 s and takes 0.7 s.
    RemoveWindow(2);
}

void UIMission::RemoveWindow(float delay) {
    // A second request is ignored, so the first delay stands.
    if (_removing) return;
    _removing = true;
    const auto remove = [this] {
        SetShown(_finishAch, false);
        GameObject::Destroy(gameObject());
    };
    if (_canvas == nullptr) {
        Invoke(delay, remove);
        return;
    }
    _canvas->blocksRaycasts = false;
    // The object is destroyed when this fade completes, which is delay + 0.7 s after the call.
    UiTweens::Fade(*_canvas, 0, 0.7f).SetDelay(delay).OnComplete(remove);
}

void UIMission::SetMissionTarget(Transform* target, Coins* coins) {
    // Kept here as well as in the collection, because SpawnCoinsAndHide tests it to decide whether
    // the coins can fly.
    _coinTarget = target;
    _coinDisplay = coins;
    if (_coinCollection != nullptr) {
        _coinCollection->Target = target;
        _coinCollection->Display = coins;
    }
}

// ---- Handlers ----

void UIMission::OnClick() {
    if (_minimized) {
        ExpandWindow();
    } else {
        MinimizeWindow(0);
    }
}

void UIMission::OnFinish() {
    if (endLevel) {
        endLevel();
        return;
    }
    if (PlayerTargetBehaviour* player = PlayerTargetBehaviour::Instance()) {
        player->EndGame();
    } else {
        Log::Warning("[mission] finish: no player shark to end the level");
    }
}

// Each call credits the whole reward, not a single coin.
void UIMission::OnCoinsTrack() {
    CreditLevelCoins(_reward);
}

void UIMission::OnLevelEnd() {
    if (!_main) {
        GameObject::Destroy(gameObject());
        return;
    }
    UpdateUI();
    // A minimized window keeps its background hidden here.
    UpdateBg(!_minimized);
}

void UIMission::SpawnCoinsAndHide() {
    if (_reward > 0) {
        // The coins count when they arrive (OnCoinsTrack); with nowhere to fly they count at once.
        if (_coinCollection != nullptr && _coinTarget != nullptr) {
            _coinCollection->Spawn();
        } else {
            OnCoinsTrack();
        }
    }
    if (!_main) {
        RemoveWindow(1);
    } else if (_mission.end) {
        OnFinish();
    } else {
        // UpdateBg now sees _done and brings up the finish button, unless the window is minimized
        // or the game paused.
        UpdateBg(!_minimized);
    }
}

// ---- Helpers ----

void UIMission::SetShown(Component* element, bool shown) {
    // This switches the element's whole game object, not just the component.
    if (element != nullptr) element->gameObject().SetActive(shown);
}

void UIMission::SetShown(GameObject* element, bool shown) {
    if (element != nullptr) element->SetActive(shown);
}

}  // namespace shoal
