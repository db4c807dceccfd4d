#include "flow/GameScene.h"

#include <algorithm>
#include <vector>

#include "actors/ActorTemplates.h"
#include "actors/PlayerTargetBehaviour.h"
#include "actors/SkinModels.h"
#include "flock/BoidProxies.h"
#include "flock/EntityMirror.h"
#include "flock/GameFishes.h"
#include "flow/GameBase.h"
#include "flow/Ocean.h"
#include "game/GameCore.h"
#include "game/GameHooks.h"
#include "map/GameMap.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiLayout.h"
#include "progression/GameOptions.h"
#include "render/Camera.h"
#include "render/ParticleSystem.h"
#include "screens/MenuUpgrades.h"
#include "screens/ScreenController.h"
#include "world/GlobeControl.h"

namespace shoal {
namespace {

// Enters the menu when the scene starts; the back key ends a level and returns to it.
class MenuEntry final : public Component {
public:
    ScreenController screens;

    PlayerTargetBehaviour* player = nullptr;

    void StartLevel() {
        screens.HideAll();
        FillTank();
        GameBase::DoStartGame();
    }

    // The fish tank around the shark, topped up to this level's and tank upgrade's size.
    static void FillTank() {
        GameFishes::Spawn(GameOptions::UFishInTank(GameOptions::UFishLevel()), GameOptions::Mission());
    }

    void BackToMenu() {
        GameBase::DoEndGame();
        // The next level's map: the fish go first, then the cells are made again.
        GameFishes::RemoveAll();
        GameMap::Init();
        GameBase::DoBackToMenu();
        GameBase::DoShowMenu();
        screens.SetActive("menu");
    }

protected:
    void Start() override {
        FillTank();
        GameMap::Init();
        GameBase::DoShowMenu();
        screens.SetActive("menu");
        // Until the end-of-level screen exists, a level that ends goes back to the menu.
        if (player) _endToken = player->OnEndGame.Subscribe([this](bool) { _ended = true; });
    }
    void Update() override {
        if (GameBase::State() != DriverState::Playing) return;
        if (Input::BackPressed() || _ended) BackToMenu();
        _ended = false;
    }
    void OnDestroy() override {
        if (player) player->OnEndGame.Unsubscribe(_endToken);
    }

private:
    EventToken _endToken = 0;
    bool _ended = false;
};

}  // namespace

PlayerTargetBehaviour& BuildSeaAndShark() {
    SkinModels::Register();
    ActorTemplates::Register();
    GameObject::Create("Sea").AddComponent<Ocean>();
    // The Earth under the sea: where the shark is, the coasts that push it back, the distance.
    GameObject::Create("Globe").AddComponent<GlobeControl>();
    // The cells around the shark: sea floor, schools, hunters, creatures, the named seas.
    GameObject::Create("Map").AddComponent<GameMap>();

    // The player's shark: its flock obstacle, the model root its skin goes under, and the camera
    // that follows it from above.
    GameObject& sharkObject = GameObject::Create("Player");
    sharkObject.AddComponent<EntityMirror>();
    sharkObject.AddComponent<BoidObstacleProxy>();
    GameObject& model = GameObject::Create("Model", &sharkObject.transform());
    GameObject& cameraObject = GameObject::Create("Main Camera", &sharkObject.transform());
    cameraObject.transform().localPosition = float3(0, 120, 0);
    Camera& camera = cameraObject.AddComponent<Camera>();
    PlayerTargetBehaviour& player = sharkObject.AddComponent<PlayerTargetBehaviour>();
    player.Model = &model;
    player.CameraRig = &camera;
    player.BonusPrefab = ActorTemplates::kBonusEffect;
    player.PowerPrefab = ActorTemplates::kPowerEffect;
    // A few bubbles at every bite, in the colour of what was eaten.
    ParticleSystem& eat = GameObject::Create("EatEffect", &sharkObject.transform()).AddComponent<ParticleSystem>();
    eat.playOnAwake = false;
    eat.SetSprite("d_6");
    eat.startLifetime = 0.6f;
    eat.startSpeed = float2(10, 25);
    eat.startSize = 3;
    eat.endSize = 1;
    eat.endTint = Color(1, 1, 1, 0);
    eat.sortingOrder = 20;
    player.EatEffect = &eat;
    player.UpdateFishSkin();
    GameHooks hooks = GameHooks::Current();
    hooks.playerShark = &player;
    hooks.boss = &player;
    GameHooks::Install(hooks);
    return player;
}

void BuildGameScene(const GameSceneSettings& /*settings*/) {
    PlayerTargetBehaviour& player = BuildSeaAndShark();

    const UiLayout ui = UiLayout::Build("game");
    GameObject& root = ui.root() != nullptr ? *ui.root() : GameObject::Create("UI");
    const UiLayout menu = UiLayout::Build("menu", &root);
    MenuEntry& entry = root.AddComponent<MenuEntry>();
    entry.player = &player;
    if (menu.root() != nullptr) {
        entry.screens.Register("menu", *menu.root());
        MenuUpgrades::Build(*menu.root(), menu);
    }
    if (Button* start = menu.Find<Button>("Start")) start->AddListener([&entry] { entry.StartLevel(); });
}

}  // namespace shoal
