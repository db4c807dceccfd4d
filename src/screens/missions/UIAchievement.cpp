/*
 * Shows the achievement rows and pays the reward of a reached rank. A rule table ties each type
 * name to its stored rank and its counter; Standing joins these with the catalogue's ladder, and
 * the rows, the claim click and the reward check all rely on its answer. Build fills the widget
 * lists in catalogue order, so one index means the same kind in all of them. InitItems refreshes
 * texts, buttons and badge, and OnReward runs it again after raising the rank.
 */
#include "screens/missions/UIAchievement.h"

#include <fmt/format.h>

#include <algorithm>

#include "missions/GameMissions.h"
#include "platform/Lang.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiLayout.h"
#include "progression/GameOptions.h"
#include "screens/missions/MissionStyle.h"

namespace shoal {
namespace {

// One kind: where its rank is stored, what its progress reads, and whether its row hides by the
// upgrade level instead of by the rank.
struct KindRule {
    std::string_view type;
    // Functions rather than values, so each Standing reads the rank and counter as they are at
    // that moment.
    int (*rank)();
    void (*addRank)(int);
    int (*value)();
    bool upgrade;
};

// Level and upgrade counters are read plus one: a stored level of 4 gives the value 5 and meets a
// target of 5. The type names must match those of the catalogue, or the kind has no rule.
const KindRule kRules[] = {
    {"distance", &GameOptions::AchTraveRank, &GameOptions::AddAchTraveRank, &GameOptions::AchTraveDistance, false},
    {"boss", &GameOptions::AchSharksRank, &GameOptions::AddAchSharksRank, &GameOptions::AchsharksKill, false},
    {"gold", &GameOptions::AchGoldFishRank, &GameOptions::AddAchGoldFishRank, &GameOptions::AchgoldFish, false},
    {"level", &GameOptions::AchLevelRank, &GameOptions::AddAchLevelRank, [] { return GameOptions::Mission() + 1; },
     false},
    {"energy", &GameOptions::AchEnergyRank, &GameOptions::AddAchEnergyRank,
     [] { return GameOptions::UPowerLevel() + 1; }, true},
    {"fish", &GameOptions::AchFishRank, &GameOptions::AddAchFishRank, [] { return GameOptions::UFishLevel() + 1; },
     true},
    {"reward", &GameOptions::AchRewardRank, &GameOptions::AddAchRewardRank,
     [] { return GameOptions::UBonusLevel() + 1; }, true},
};

// Null for a type without a rule, which callers have to test.
const KindRule* RuleOf(std::string_view type) {
    const auto it =
        std::find_if(std::begin(kRules), std::end(kRules), [&](const KindRule& r) { return r.type == type; });
    return it == std::end(kRules) ? nullptr : it;
}

constexpr int kMaxRankIndex = 9;
const Color kBadgeRed{0.92f, 0.26f, 0.24f, 1};

// The reached rank of `kind` when its stored rank is at most 9 and its counter has come to the target.
std::optional<AchievementItem> Reached(const AchievementJson& kind, int rank, int value) {
    // The ladder's size limits the rank as well: with 6 entries the last usable rank is 5, while a
    // ladder of 12 is read only up to rank 9.
    if (rank < 0 || rank > kMaxRankIndex || static_cast<size_t>(rank) >= kind.item.size()) return std::nullopt;
    const AchievementItem& item = kind.item[static_cast<size_t>(rank)];
    if (value < item.target) return std::nullopt;
    return item;
}

// Gives null both for an index past the end and for a widget that was not found, so callers need a
// single test. The lists can be shorter than the catalogue when Build stopped early.
template <typename T>
T* At(const std::vector<T*>& list, size_t i) {
    return i < list.size() ? list[i] : nullptr;
}

}  // namespace

AchievementStanding UIAchievement::Standing(const AchievementJson& kind) {
    AchievementStanding s;
    const KindRule* rule = RuleOf(kind.type);
    // The untouched default is hidden and has no item, so an unknown kind can never be claimed.
    if (rule == nullptr) return s;
    s.rank = rule->rank();
    s.value = rule->value();
    const int ranks = static_cast<int>(kind.item.size());
    // A finished kind (its rank at the ladder's end) is never indexed, whatever the rule says.
    const bool finished = s.rank < 0 || s.rank >= ranks;
    // Subtracting 1 undoes the table's plus one and gives the upgrade level again. With 10 ranks,
    // upgrade level 10 reads as value 11 and hides the row, even if ranks are still unclaimed.
    s.hidden = finished || (rule->upgrade && s.value - 1 >= ranks);
    if (!finished) s.item = kind.item[static_cast<size_t>(s.rank)];
    return s;
}

bool UIAchievement::RewardWaiting() {
    const auto& kinds = GameMissions::AchievementJson();
    return std::any_of(kinds.begin(), kinds.end(), [](const AchievementJson& k) { return Standing(k).Claimable(); });
}

// The two counters are tied to positions, not to type names, so the catalogue must keep the shark
// kind at index 1 and the gold kind at index 2. Sharks win when both are reached. `json` points
// into the catalogue itself.
AchievementItem UIAchievement::CheckReachAch(const AchievementJson*& json) {
    json = nullptr;
    const auto& body = GameMissions::AchievementJson();
    if (body.size() > 1) {
        if (auto item = Reached(body[1], GameOptions::AchSharksRank(), GameOptions::AchsharksKill())) {
            json = &body[1];
            return *item;
        }
    }
    if (body.size() > 2) {
        if (auto item = Reached(body[2], GameOptions::AchGoldFishRank(), GameOptions::AchgoldFish())) {
            json = &body[2];
            return *item;
        }
    }
    return AchievementItem{0, -1, 0};
}

// Only two types differ from their icon's name. Otherwise the given view is returned as it is, so
// it must not outlive the text behind `type`.
std::string_view UIAchievement::IconOf(std::string_view type) {
    if (type == "boss") return "shark";
    if (type == "fish") return "tank";
    return type;
}

// ---- Building ----

UIAchievement& UIAchievement::Build(GameObject& parent) {
    const UiLayout panel = UiLayout::Build("achievement", &parent);
    // Without a panel the component and the rows go straight onto `parent`.
    GameObject& host = panel.root() != nullptr ? *panel.root() : parent;
    UIAchievement& screen = host.AddComponent<UIAchievement>();
    screen.Panel = &host;
    GameObject* rows = panel.root() != nullptr ? panel.FindObject("Rows") : nullptr;
    const auto& kinds = GameMissions::AchievementJson();
    for (size_t i = 0; i < kinds.size(); ++i) {
        const UiLayout row = UiLayout::Build("achievement_row", rows != nullptr ? rows : &host);
        GameObject* root = row.root();
        // Stops instead of skipping: a gap would shift the later entries, and index i would no
        // longer mean kind i.
        if (root == nullptr) break;
        root->SetName(fmt::format("Row{}", i));
        if (auto* rect = root->GetComponent<RectTransform>()) {
            rect->anchorMin = rect->anchorMax = {0.5f, 1.0f};
            rect->pivot = {0.5f, 1.0f};
            // Rows hang from the top centre and go downwards, so row 2 sits at -236.
            rect->anchoredPosition = {0, -static_cast<float>(i) * kRowHeight};
        }
        ShowMissionIcon(row.Find<Image>("Icon"), IconOf(kinds[i].type));
        screen.Items.push_back(root);
        // Each list gets an entry even when the row lacks that widget, which keeps the indices in
        // step.
        screen.ItemTitle.push_back(row.Find<Text>("Title"));
        screen.ItemContent.push_back(row.Find<Text>("Content"));
        screen.ItemValue.push_back(row.Find<Text>("Value"));
        screen.ItemCoin.push_back(row.Find<Text>("Coin"));
        screen.Progress.push_back(row.Find<Image>("Progress"));
        screen.RewardBtn.push_back(row.Find<Button>("RewardBtn"));
    }
    if (panel.root() != nullptr) {
        if (GameObject* close = panel.root()->Find("Frame/Close")) {
            if (auto* button = close->GetComponent<Button>()) {
                // `onClose` is looked up at the click, so it can be set after Build.
                button->AddListener([&screen] {
                    if (screen.onClose) screen.onClose();
                });
            }
        }
    }
    return screen;
}

GameObject& UIAchievement::BuildMenuBadge(GameObject& button) {
    Image& badge =
        UiBuilder::CreateImage("MenuRed", button, UiAnchors::At({1, 1}, {36, 36}, {-8, -8}), "circle", kBadgeRed);
    // The badge overlaps the button's corner and must not take its clicks.
    badge.raycastTarget = false;
    badge.gameObject().SetActive(false);
    return badge.gameObject();
}

// ---- Lifecycle ----

void UIAchievement::Awake() {
    _achievementJson = &GameMissions::AchievementJson();
}

// Shown again: the counters may have moved since the last refresh.
void UIAchievement::OnEnable() {
    InitItems();
}

void UIAchievement::Start() {
    _item = AchievementItem{0, 0, 0};
    InitItems();
}

// ---- Rows ----

void UIAchievement::InitItems() {
    // Fetched here as well, so a refresh that comes before Awake still works.
    if (_achievementJson == nullptr) _achievementJson = &GameMissions::AchievementJson();
    // Off first; any claimable row below turns it on again, so this has to come before the loop.
    if (MenuRed != nullptr) MenuRed->SetActive(false);
    const auto& kinds = *_achievementJson;
    for (size_t i = 0; i < kinds.size(); ++i) {
        const AchievementJson& kind = kinds[i];
        if (RuleOf(kind.type) == nullptr) continue;  // an unknown kind keeps its row as placed
        const AchievementStanding s = Standing(kind);
        GameObject* row = At(Items, i);
        if (s.hidden || !s.item) {
            if (row != nullptr) row->SetActive(false);
            continue;
        }
        const int target = s.item->target;
        if (row != nullptr) row->SetActive(true);
        if (Text* t = At(ItemTitle, i)) t->SetText(Lang::Tr(kind.title));
        if (Text* t = At(ItemContent, i)) t->SetText(Lang::Format(kind.content, target));
        if (Text* t = At(ItemValue, i)) t->SetText(fmt::format("{}/{}", s.value, target));
        if (Text* t = At(ItemCoin, i)) t->SetText(fmt::format("+{}", s.item->reward));
        if (Image* p = At(Progress, i)) {
            // A target of 0 or less counts as full and avoids the division; 30 of 120 fills 0.25.
            p->SetFillAmount(target > 0 ? static_cast<float>(s.value) / static_cast<float>(target) : 1.0f);
        }
        Button* claim = At(RewardBtn, i);
        if (s.value < target) {
            if (claim != nullptr) claim->gameObject().SetActive(false);
            continue;
        }
        // Set before the button test, so the badge shows even when the row has no claim button.
        if (MenuRed != nullptr) MenuRed->SetActive(true);
        if (claim == nullptr) continue;
        claim->gameObject().SetActive(true);
        // Every refresh adds a listener. If the old ones stayed, one click would run them all, and
        // each could claim a further rank that is already reached.
        claim->RemoveAllListeners();
        const std::string type = kind.type;
        // Points into the catalogue's vector, which must stay in place for as long as the button
        // can be clicked.
        const AchievementJson* kindAt = &kind;
        claim->AddListener([this, type, kindAt] {
            // The reward of the rank at the moment of the click: a stale button pays nothing.
            const AchievementStanding now = Standing(*kindAt);
            if (now.Claimable()) OnReward(now.item->reward, type);
        });
    }
}

// Pays without checking, so the caller must have found the kind claimable. The rank has to rise
// before the refresh: a counter at 50 that has just claimed target 20 then shows a next target of
// 40, claimable at once.
void UIAchievement::OnReward(int coins, std::string_view type) {
    GameOptions::SetCoins(GameOptions::Coins() + coins);
    if (const KindRule* rule = RuleOf(type)) rule->addRank(1);
    InitItems();
}

}  // namespace shoal
