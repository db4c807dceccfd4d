#include "flow/GameScene.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <vector>

#include "actors/ActorTemplates.h"
#include "actors/Boss.h"
#include "actors/PlayerTargetBehaviour.h"
#include "actors/SkinModels.h"
#include "flock/BoidProxies.h"
#include "flock/EntityMirror.h"
#include "flock/GameFishes.h"
#include "flow/GameBase.h"
#include "flow/Main.h"
#include "flow/Ocean.h"
#include "game/GameCore.h"
#include "game/GameHooks.h"
#include "map/GameMap.h"
#include "platform/Input.h"
#include "platform/Lang.h"
#include "platform/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "progression/GameOptions.h"
#include "render/Camera.h"
#include "render/ParticleSystem.h"
#include "screens/CoinFlight.h"
#include "screens/MenuUpgrades.h"
#include "screens/ScreenParts.h"
#include "screens/Vignette.h"
#include "screens/end/UIEndGame.h"
#include "screens/globe/GlobeHud.h"
#include "screens/globe/UIEnviroment.h"
#include "screens/hud/UIGame.h"
#include "screens/missions/MissionTemplates.h"
#include "screens/offline/UIOfflineTips.h"
#include "screens/offline/UIWelcomeBack.h"
#include "world/GlobeControl.h"

namespace shoal {

PlayerTargetBehaviour& BuildSeaAndShark() {
    SkinModels::Register();
    ActorTemplates::Register();
    MissionTemplates::Register();
    GameObject::Create("Sea").AddComponent<Ocean>();
    // The Earth under the sea: where the shark is, the coasts that push it back, the distance.
    GameObject::Create("Globe").AddComponent<GlobeControl>();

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
    hooks.boss = &BossSpawner::Instance();
    GameHooks::Install(hooks);
    return player;
}

namespace {

// The fish tank around the shark, topped up to this level's and the tank upgrade's size.
void FillTank() {
    GameFishes::Spawn(GameOptions::UFishInTank(GameOptions::UFishLevel()), GameOptions::Mission());
}

void OnClick(const UiLayout& layout, std::string_view name, std::function<void()> call) {
    if (auto* button = layout.Find<Button>(name)) button->SetOnClick(std::move(call));
}

// A panel of `layout` under the container, its texts in the player's language; nullptr when the
// layout is missing (logged by the layout).
Panel* BuildPanel(const UiLayout& layout) {
    if (layout.root() == nullptr) return nullptr;
    TranslateTexts(*layout.root());
    return layout.root()->GetComponent<Panel>();
}

void BuildMenu(Main& main, GameObject& container) {
    const UiLayout menu = UiLayout::Build("menu", &container);
    Panel* panel = BuildPanel(menu);
    if (panel == nullptr) return;
    main.StartButton = menu.Find<Button>("Start");
    main.BonusStart = menu.Find<Button>("BonusStart");
    main.BonusSkip = menu.Find<Button>("BonusSkip");
    main.BonusTitle = menu.FindObject("BonusTitle");
    main.Buttons = menu.FindObject("Buttons");
    main.ShopButton = menu.FindObject("ShopButton");
    main.Level = menu.Find<Text>("Level");
    main.MiniVideo = menu.Find<RectTransform>("MiniVideo");
    MenuUpgrades& upgrades = MenuUpgrades::Build(*menu.root(), menu);
    upgrades.upDateAchUI = [&main] { main.UpDateAchUI(); };
    main.Upgrades = &upgrades;
    // Attach point: the HUD widgets' coin display takes the place of this plain count.
    if (GameObject* coins = menu.FindObject("CoinsSlot"))
        coins->AddComponent<CoinsLabel>().Value = menu.Find<Text>("TopBar/CoinsSlot/Value");
    OnClick(menu, "ShopButton", [&main] { main.OnShop(); });
    OnClick(menu, "Options", [&main] { main.OnOptions(); });
    OnClick(menu, "Achievement", [&main] { main.OnShowAchievement(); });
    OnClick(menu, "Enviroment", [&main] { main.OnEnviroment(); });
    OnClick(menu, "OfflineTip", [&main] { main.OnShowOfflineTip(); });
    OnClick(menu, "Adventure", [&main] { main.OnAdventure(); });
    OnClick(menu, "Shop2", [&main] { main.OnShop2(); });
    OnClick(menu, "Leaderboard", [&main] { main.OnLeaderboard(); });
    OnClick(menu, "RateUs", [&main] { main.OnRateUs(); });
    main.Attach(MainPanel::Menu, *panel);
}

void BuildHud(Main& main, GameObject& container) {
    const UiLayout hud = UiLayout::Build("hud_game", &container);
    Panel* panel = BuildPanel(hud);
    if (panel == nullptr) return;
    GlobeHud::Attach(panel->gameObject());
    UIGame& game = panel->gameObject().AddComponent<UIGame>();
    game.LevelLabel = hud.Find<Text>("LevelLabel");
    game.MissionTitle = hud.Find<Text>("MissionTitle");
    game.MissionDescr = hud.Find<Text>("MissionDescr");
    game.Combo = hud.FindObject("Combo");
    game.ComboText = hud.Find<Text>("ComboText");
    game.Fishes = hud.FindObject("Fishes");
    game.Coins = hud.FindObject("Coins");
    game.Health = hud.FindObject("Health");
    game.Pause = hud.FindObject("Pause");
    game.Guide1 = hud.FindObject("Guide1");
    game.Guide2 = hud.FindObject("Guide2");
    game.CloseGuide1Button = hud.Find<Button>("Guide1Close");
    game.CloseGuide2Button = hud.Find<Button>("Guide2Close");
    game.BackMenu = hud.FindObject("BackMenu");
    game.SignPanel = hud.FindObject("SignPanel");
    game.SignIcon = hud.Find<Image>("SignIcon");
    game.SignContent = hud.Find<Text>("SignContent");
    game.SignADIcon = hud.FindObject("SignADIcon");
    game.SignAccept = hud.Find<Button>("SignAccept");
    game.SignClose = hud.Find<Button>("SignClose");
    game.Adventure = hud.Find<Panel>("Adventure");
    game.AdventureInfo = hud.Find<Panel>("AdventureInfo");
    game.AdventureInfoText = hud.Find<Text>("AdventureInfoText");
    game.Info = hud.Find<Button>("Info");
    game.RewardPanel = hud.FindObject("RewardPanel");
    game.RewardBtns = {hud.Find<Button>("Reward0"), hud.Find<Button>("Reward1"), hud.Find<Button>("Reward2")};
    game.Mission = hud.Find<Panel>("Mission");
    game.MissionCoinsTarget = hud.FindObject("MissionCoinsTarget");
    game.Energy = hud.FindObject("Energy");
    game.Score = hud.Find<Text>("Score");
    game.AdsForLife = hud.Find<Button>("AdsForLife");
    game.Level = hud.FindObject("Level");
    game.HealthBar = hud.FindObject("HealthBar");
    game.AreaName = hud.Find<Text>("AreaName");
    // Attach points of the HUD widgets: the boosters (startBooster), the level bar (resetLevel),
    // the health bar (resetHealthBar), the coin display in "Coins" and the achievement tips.
    if (GameObject* coins = hud.FindObject("Coins")) {
        CoinsLabel& label = coins->AddComponent<CoinsLabel>();
        label.Value = hud.Find<Text>("Top/Coins/Value");
        label.withLevel = true;
    }
    game.Bind();
    OnClick(hud, "BackMenu", [&main] { main.OnShowQuitTip(); });
    OnClick(hud, "Pause", [&main] { main.OnShowQuitTip(); });
    main.Attach(MainPanel::InGame, *panel, &game);
}

void BuildEnd(Main& main, GameObject& container, ICoinFlight& flight) {
    const UiLayout layout = UiLayout::Build("end_game", &container);
    Panel* panel = BuildPanel(layout);
    if (panel == nullptr) return;
    UIEndGame& end = panel->gameObject().AddComponent<UIEndGame>();
    end.Effect = layout.FindObject("Effect");
    end.ScoreNormal = layout.Find<Text>("ScoreNormal");
    end.Score = layout.Find<Text>("Score");
    end.BestRecord = layout.Find<Text>("BestRecord");
    end.ComboText = layout.Find<Text>("ComboText");
    end.ScoreRecord = layout.FindObject("ScoreRecord");
    end.Reason = layout.FindObject("Reason");
    end.Missions = layout.FindObject("Missions");
    end.Coins = layout.FindObject("Coins");
    end.CoinsAmount = layout.Find<Text>("CoinsAmount");
    end.CoinCollection = &flight;
    end.Revive = layout.Find<Button>("Revive");
    end.Skip = layout.Find<Button>("Skip");
    end.Claim = layout.Find<Button>("Claim");
    end.ClaimMore = layout.Find<Button>("ClaimMore");
    end.Open = layout.Find<Image>("Open");
    end.OpenName = layout.Find<Text>("OpenName");
    end.OpenContainer = layout.FindObject("OpenContainer");
    end.WellDone = layout.FindObject("WellDone");
    end.YouFailed = layout.FindObject("YouFailed");
    end.Bind();
    main.Attach(MainPanel::End, *panel, &end);
}

void BuildOffline(Main& main, GameObject& container, ICoinFlight& flight) {
    const UiLayout back = UiLayout::Build("offline_back", &container);
    if (Panel* panel = BuildPanel(back)) {
        UIWelcomeBack& screen = panel->gameObject().AddComponent<UIWelcomeBack>();
        screen.CoinCollection = &flight;
        screen.Claim = back.Find<Button>("Claim");
        screen.ClaimMore = back.Find<Button>("ClaimMore");
        screen.ClaimSimple = back.Find<Button>("ClaimSimple");
        screen.Amount = back.Find<Text>("Amount");
        screen.Bind();
        main.Attach(MainPanel::Back, *panel, &screen);
    }
    const UiLayout tips = UiLayout::Build("offline_tips", &container);
    if (Panel* panel = BuildPanel(tips)) {
        UIOfflineTips& screen = panel->gameObject().AddComponent<UIOfflineTips>();
        screen.Close = tips.Find<Button>("Close");
        screen.OpenAD = tips.Find<Button>("OpenAD");
        screen.text = tips.Find<Text>("text");
        screen.title = tips.Find<Text>("title");
        screen.Bind();
        main.Attach(MainPanel::OfflineTips, *panel, &screen);
    }
}

void BuildQuitTip(Main& main, GameObject& container) {
    const UiLayout layout = UiLayout::Build("tips_quit", &container);
    Panel* panel = BuildPanel(layout);
    if (panel == nullptr) return;
    OnClick(layout, "Resume", [&main] { main.OnCloseQuitTip(); });
    OnClick(layout, "Close", [&main] { main.OnCloseQuitTip(); });
    OnClick(layout, "Menu", [&main] { main.OnQuitToMenu(); });
    OnClick(layout, "Quit", [&main] { main.QuitGame(); });
    // Leaving for the menu is offered only while a level runs.
    struct QuitTipScreen final : Component, IScreen {
        GameObject* menu = nullptr;
        void Show() override {
            if (menu != nullptr) menu->SetActive(GameOptions::StartGame);
        }
    };
    QuitTipScreen& screen = panel->gameObject().AddComponent<QuitTipScreen>();
    screen.menu = layout.FindObject("Menu");
    main.Attach(MainPanel::QuitTips, *panel, &screen);
}

// A stand-in panel from tips_placeholder.json, named as the panel it stands for.
void BuildPlaceholder(Main& main, GameObject& container, MainPanel which, const char* title,
                      std::function<void()> close) {
    const UiLayout layout = UiLayout::Build("tips_placeholder", &container);
    Panel* panel = BuildPanel(layout);
    if (panel == nullptr) return;
    panel->gameObject().SetName(MainPanelName(which));
    PlaceholderScreen& screen = panel->gameObject().AddComponent<PlaceholderScreen>();
    screen.Title = layout.Find<Text>("Title");
    screen.Body = layout.Find<Text>("Body");
    screen.title = Lang::Tr(title);
    screen.body = Lang::Tr("即将推出");
    OnClick(layout, "Close", close);
    OnClick(layout, "X", close);
    main.Attach(which, *panel, &screen);
}

}  // namespace

void BuildGameScene(const GameSceneSettings& /*settings*/) {
    PlayerTargetBehaviour& player = BuildSeaAndShark();

    const UiLayout ui = UiLayout::Build("game_scene");
    GameObject& canvas = ui.root() != nullptr ? *ui.root() : GameObject::Create("GameCanvas");
    GameObject* found = ui.FindObject("UI");
    GameObject& container = found != nullptr ? *found : canvas;
    Main& main = canvas.AddComponent<Main>();
    main.Player = &player;
    main.MainContainer = container.GetComponent<RectTransform>();
    main.Mask = ui.FindObject("Mask");
    if (GameObject* vignette = ui.FindObject("Vignette")) {
        main.PostEffect = &vignette->AddComponent<Vignette>();
        main.PostEffect->Build();
    }
    // The next level's map: the fish go first, then the cells are made again.
    main.regenerateMap = [] {
        GameFishes::RemoveAll();
        FillTank();
        GameMap::Init();
    };
    GameHooks hooks = GameHooks::Current();
    hooks.screenRoot = &canvas.transform();
    GameHooks::Install(hooks);

    // Attach point: the HUD widgets' coin flight (UICoinCollection) replaces this timed one.
    ICoinFlight& flight = canvas.AddComponent<TimedCoinFlight>();

    BuildMenu(main, container);
    BuildHud(main, container);
    BuildEnd(main, container, flight);
    BuildOffline(main, container, flight);
    BuildQuitTip(main, container);
    // Attach points: each stand-in below gives way to its own screen with one line.
    BuildPlaceholder(main, container, MainPanel::Shop, "皮肤商店", [&main] { main.OnShopClose(); });
    BuildPlaceholder(main, container, MainPanel::Shop2, "鱼缸", [&main] { main.OnShop2Close(); });
    BuildPlaceholder(main, container, MainPanel::Options, "设置", [&main] { main.OnOptionsClose(); });
    BuildPlaceholder(main, container, MainPanel::Achievement, "成就", [&main] { main.OnCloseAchievement(); });
    BuildPlaceholder(main, container, MainPanel::NewSkinUnlock, "新皮肤", [&main] { main.OnNewSkinClose(); });
    if (UIEnviroment* journey = UIEnviroment::Build(container, [&main] { main.OnEnviromentClose(); })) {
        main.Attach(MainPanel::Enviroment, *journey->panel(), journey);
    }
    BuildPlaceholder(main, container, MainPanel::IceTips, "鱼群被冻住了", [&main] { main.OnCloseIceTip(); });
}

}  // namespace shoal
