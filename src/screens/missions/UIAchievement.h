#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "missions/AchievementJson.h"
#include "platform/scene/Component.h"
#include "screens/IScreen.h"

namespace shoal {

class Button;
class GameObject;
class Image;
class Text;

// Where one achievement kind stands now: its rank, its progress value and whether its row is
// hidden (finished, or its upgrade past the ladder).
struct AchievementStanding {
    int rank = 0;
    int value = 0;
    bool hidden = true;
    // The rank's entry of the ladder; nothing when the kind is finished (rank past the ladder).
    std::optional<AchievementItem> item;
    bool Claimable() const { return !hidden && item && value >= item->target; }
};

// The achievements screen: one row per kind of the catalogue with the current rank's text,
// progress and reward, and a claim button once the target is reached; claiming pays the coins
// and moves the kind to its next rank. `MenuRed` (the menu's badge) shows while some reward
// waits. Built from data/ui/achievement.json (the panel "Achievement" with "Title", "Close" and
// "Rows") and one data/ui/achievement_row.json per kind.
class UIAchievement final : public Component, public IScreen {
public:
    // The panel under `parent` (one row per catalogue kind), with this on its root.
    static UIAchievement& Build(GameObject& parent);

    // ---- Scene values (one entry per kind, in catalogue order) ----
    std::vector<GameObject*> Items;
    std::vector<Text*> ItemTitle;
    std::vector<Text*> ItemContent;
    std::vector<Text*> ItemValue;
    std::vector<Text*> ItemCoin;
    std::vector<Image*> Progress;
    std::vector<Button*> RewardBtn;
    GameObject* MenuRed = nullptr;  // the menu's badge; none: no badge
    GameObject* Panel = nullptr;
    // The panel's close button (unset: nothing).
    std::function<void()> onClose;

    // Rebuilds every row (the menu calls it whenever it is shown, and after every claim).
    void UpdateUi() { InitItems(); }
    void Show() override { InitItems(); }
    void InitItems();
    // Pays `coins` and moves the kind `type` to its next rank.
    void OnReward(int coins, std::string_view type);

    // The in-play tip check: the reached rank of the shark kind (the catalogue's second) or else
    // of the gold kind (the third), with `json` set to its kind; target -1 and no kind otherwise.
    static AchievementItem CheckReachAch(const AchievementJson*& json);
    static AchievementStanding Standing(const AchievementJson& kind);
    // Whether some row has a reward waiting (what MenuRed shows).
    static bool RewardWaiting();
    // The mission icon of an achievement kind ("boss" is the shark hunter's: the shark).
    static std::string_view IconOf(std::string_view type);
    // A red badge in the upper right corner of `button` (for Main's achievements button), hidden.
    static GameObject& BuildMenuBadge(GameObject& button);

    const std::vector<AchievementJson>& kinds() const { return *_achievementJson; }

    static constexpr float kRowHeight = 118;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    const std::vector<AchievementJson>* _achievementJson = nullptr;
    AchievementItem _item{0, 0, 0};
};

}  // namespace shoal
