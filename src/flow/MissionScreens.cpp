/*
 * Builds the mission widgets into a menu and HUD that already stand, and joins them to Main and
 * UIGame through callbacks. AttachMissionScreens finds the places by name or type and passes them
 * to the two helpers. The callbacks hold references to the widgets and to Main, so these must live
 * for as long as a callback can still be called.
 */
#include "flow/MissionScreens.h"

#include <string_view>

#include "flow/Main.h"
#include "platform/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Panel.h"
#include "screens/hud/UIGame.h"
#include "screens/missions/UIAchievement.h"
#include "screens/missions/UILevel.h"
#include "screens/missions/UILevels.h"
#include "screens/missions/UIMission.h"

namespace shoal {
namespace {

// The first object of that name below `root`, depth first.
GameObject* FindNamed(GameObject& root, std::string_view name) {
    // A child is tested before its own subtree, and `root` itself is not a candidate.
    for (Transform* child : root.transform().children()) {
        GameObject& object = child->gameObject();
        if (object.name() == name) return &object;
        if (GameObject* found = FindNamed(object, name)) return found;
    }
    return nullptr;
}

// `menu` may be null, which costs only the badge. Without a panel the return comes before any
// callback is set, so Main gets no Achievement slot from here.
void AttachAchievements(Main& main, GameObject& container, GameObject* menu) {
    UIAchievement& achievements = UIAchievement::Build(container);
    Panel* panel = achievements.Panel != nullptr ? achievements.Panel->GetComponent<Panel>() : nullptr;
    if (panel == nullptr) {
        Log::Warning("[mission] no achievements panel; the menu's achievements stay closed");
        return;
    }
    achievements.onClose = [&main] { main.OnCloseAchievement(); };
    if (GameObject* button = menu != nullptr ? FindNamed(*menu, "Achievement") : nullptr) {
        achievements.MenuRed = &UIAchievement::BuildMenuBadge(*button);
    }
    main.upDateAchievements = [&achievements] { achievements.UpdateUi(); };
    main.Attach(MainPanel::Achievement, *panel, &achievements);
    // Comes after MenuRed is set, so that this first refresh can reach the badge too.
    achievements.UpdateUi();
}

void AttachHud(UIGame& game) {
    // Set ahead of the check for Level, so a HUD with no place for the bar still gets its tips.
    game.achievementTip = &UIMission::FillAchievementTip;
    if (game.Level == nullptr) return;
    GameObject* slot = game.Level;
    UILevel& bar = UILevel::Build(*slot);
    // The HUD hides the bar's place at every level start and then asks for the reset: the bar
    // shows itself again there.
    game.resetLevel = [&bar, slot] {
        bar.Reset();
        slot->SetActive(true);
    };
}

}  // namespace

void AttachMissionScreens(Main& main, GameObject& container) {
    GameObject* menu = FindNamed(container, "Menu");
    AttachAchievements(main, container, menu);
    if (menu != nullptr) {
        UILevels::Build(*menu);
    } else {
        Log::Warning("[mission] no menu panel; no level strip");
    }
    if (UIGame* game = container.GetComponentInChildren<UIGame>(true)) {
        AttachHud(*game);
    } else {
        Log::Warning("[mission] no HUD; no level bar and no achievement tips");
    }
}

}  // namespace shoal
