#include "flow/GameScene.h"

#include "flow/GameBase.h"
#include "flow/SeaPreview.h"
#include "game/GameHooks.h"
#include "platform/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiLayout.h"
#include "screens/MenuUpgrades.h"
#include "screens/ScreenController.h"

namespace shoal {
namespace {

// Enters the menu when the scene starts; the back key ends a level and returns to it.
class MenuEntry final : public Component {
public:
    ScreenController screens;

    void StartLevel() {
        screens.HideAll();
        GameBase::DoStartGame();
    }

protected:
    void Start() override {
        GameBase::DoShowMenu();
        screens.SetActive("menu");
    }
    void Update() override {
        if (!Input::BackPressed() || GameBase::State() != DriverState::Playing) return;
        GameBase::DoEndGame();
        GameBase::DoBackToMenu();
        GameBase::DoShowMenu();
        screens.SetActive("menu");
    }
};

}  // namespace

void BuildGameScene(const GameSceneSettings& settings) {
    GameObject& seaObject = GameObject::Create("Sea");
    SeaPreview& sea = seaObject.AddComponent<SeaPreview>(settings.fish, settings.seed);
    GameHooks hooks = GameHooks::Current();
    hooks.playerShark = &sea;
    GameHooks::Install(hooks);

    const UiLayout ui = UiLayout::Build("game");
    GameObject& root = ui.root() != nullptr ? *ui.root() : GameObject::Create("UI");
    const UiLayout menu = UiLayout::Build("menu", &root);
    MenuEntry& entry = root.AddComponent<MenuEntry>();
    if (menu.root() != nullptr) {
        entry.screens.Register("menu", *menu.root());
        MenuUpgrades::Build(*menu.root(), menu);
    }
    if (Button* start = menu.Find<Button>("Start")) start->AddListener([&entry] { entry.StartLevel(); });
}

}  // namespace shoal
