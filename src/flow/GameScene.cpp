#include "flow/GameScene.h"

#include "flow/GameBase.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Panel.h"
#include "platform/ui/UiBuilder.h"

namespace shoal {
namespace {

class MenuEntry final : public Component {
protected:
    void Start() override { GameBase::DoShowMenu(); }
};

}  // namespace

void BuildGameScene() {
    Canvas& canvas = UiBuilder::CreateCanvas("UI", nullptr, {1080, 1920}, 0);
    GameObject& root = canvas.gameObject();
    Panel& menu = UiBuilder::CreatePanel("Menu", root, UiAnchors::Stretch());
    UiBuilder::CreateImage("Frame", menu.gameObject(), UiAnchors::At({0.5f, 0.5f}, {900, 1200}), {},
                           {0, 0.165f, 0.275f, 0.55f});
    UiBuilder::CreateText("Title", menu.gameObject(), UiAnchors::At({0.5f, 0.5f}, {860, 120}, {0, 480}), "菜单", 64);
    root.AddComponent<MenuEntry>();
}

}  // namespace shoal
