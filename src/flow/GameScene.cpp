#include "flow/GameScene.h"

#include "flow/GameBase.h"
#include "flow/SeaPreview.h"
#include "game/GameHooks.h"
#include "platform/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Panel.h"
#include "platform/ui/UiBuilder.h"

namespace shoal {
namespace {

// Enters the menu when the scene starts; the back key ends a level and returns to it.
class MenuEntry final : public Component {
public:
    GameObject* menu = nullptr;

    void StartLevel() {
        menu->SetActive(false);
        GameBase::DoStartGame();
    }

protected:
    void Start() override { GameBase::DoShowMenu(); }
    void Update() override {
        if (!Input::BackPressed() || GameBase::State() != DriverState::Playing) return;
        GameBase::DoEndGame();
        GameBase::DoBackToMenu();
        GameBase::DoShowMenu();
        menu->SetActive(true);
    }
};

}  // namespace

void BuildGameScene(const GameSceneSettings& settings) {
    GameObject& seaObject = GameObject::Create("Sea");
    SeaPreview& sea = seaObject.AddComponent<SeaPreview>(settings.fish, settings.seed);
    GameHooks hooks = GameHooks::Current();
    hooks.playerShark = &sea;
    GameHooks::Install(hooks);

    Canvas& canvas = UiBuilder::CreateCanvas("UI", nullptr, {1080, 1920}, 0);
    GameObject& root = canvas.gameObject();
    Panel& menu = UiBuilder::CreatePanel("Menu", root, UiAnchors::Stretch());
    UiBuilder::CreateImage("Frame", menu.gameObject(), UiAnchors::At({0.5f, 0.5f}, {860, 700}), "panel",
                           {1, 1, 1, 0.92f});
    UiBuilder::CreateText("Title", menu.gameObject(), UiAnchors::At({0.5f, 0.5f}, {800, 120}, {0, 220}), "菜单", 72,
                          {0, 0.165f, 0.275f, 1});
    Button& start =
        UiBuilder::CreateButton("Start", menu.gameObject(), UiAnchors::At({0.5f, 0.5f}, {520, 150}, {0, -120}),
                                "button", "开始游戏", 56, {1.0f, 0.63f, 0.0f, 1.0f});
    MenuEntry& entry = root.AddComponent<MenuEntry>();
    entry.menu = &menu.gameObject();
    start.AddListener([&entry] { entry.StartLevel(); });
}

}  // namespace shoal
