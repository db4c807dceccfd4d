/*
 * Builds the playable scene: first the sea, globe, map and shark, then a canvas whose Main
 * component controls the screens. The layout-based builders hand a layout's named parts to a
 * screen component and attach its panel to Main under a MainPanel value. Clicks go back to Main
 * through lambdas that hold references to scene components, so they are valid just while those
 * objects live. A missing layout drops its screen and the build goes on. Order matters: the
 * achievement badge needs the menu's buttons, and the ice tip takes the HUD's booster.
 */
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
#include "screens/ScreenController.h"
#include "screens/ScreenParts.h"
#include "screens/Vignette.h"
#include "screens/end/UIEndGame.h"
#include "screens/globe/GlobeHud.h"
#include "screens/globe/UIEnviroment.h"
#include "screens/hud/UIGame.h"
#include "screens/missions/MissionTemplates.h"
#include "screens/missions/UIAchievement.h"
#include "screens/missions/UILevel.h"
#include "screens/missions/UILevels.h"
#include "screens/missions/UIMission.h"
#include "screens/offline/UIOfflineTips.h"
#include "screens/offline/UIWelcomeBack.h"
#include "screens/settings/UISettings.h"
#include "screens/shop/ShopTemplates.h"
#include "screens/shop/UINewSkinUnlock.h"
#include "screens/shop/UIShop.h"
#include "screens/widgets/Coins.h"
#include "screens/widgets/UIBooster.h"
#include "screens/widgets/UICoinCollection.h"
#include "screens/widgets/UIEnergy.h"
#include "screens/widgets/UIHealth.h"
#include "screens/widgets/UIIceTips.h"
#include "world/GlobeControl.h"

namespace shoal {

// Registers skins, actors and mission templates before creating the objects, since the shark names
// its effects by template and puts on its skin at the end. The component returned is owned by the
// Player object.
PlayerTargetBehaviour& BuildSeaAndShark() {
    SkinModels::Register();
    ActorTemplates::Register();
    MissionTemplates::Register();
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
    // These fields are filled after AddComponent has returned, so the component cannot count on
    // them while it is being added. UpdateFishSkin is therefore called by hand below, once Model
    // is set.
    player.Model = &model;
    player.CameraRig = &camera;
    player.BonusPrefab = ActorTemplates::kBonusEffect;
    player.PowerPrefab = ActorTemplates::kPowerEffect;
    // A few bubbles at every bite, in the colour of what was eaten.
    ParticleSystem& eat = GameObject::Create("EatEffect", &sharkObject.transform()).AddComponent<ParticleSystem>();
    // Keeps the effect from bursting when the object is created. At speeds from 10 to 25 over a
    // life of 0.6, a bubble covers about 6 to 15 units while it shrinks from 3 to 1 and fades to
    // zero alpha.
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

// The HUD widgets' coin flight as the end and welcome-back screens start it: each Spawn's two
// calls are heard once, then let go.
class CoinCollectionFlight final : public Component, public ICoinFlight {
public:
    // Borrowed, and set by WalletFlight right after the component is added.
    UICoinCollection* flight = nullptr;

    void Spawn(int coins, std::function<void()> onCoinsTrack, std::function<void()> onComplete) override {
        // Without a flight both calls are made at once, track before complete, so a screen waiting
        // for the end is not left hanging.
        if (flight == nullptr) {
            if (onCoinsTrack) onCoinsTrack();
            if (onComplete) onComplete();
            return;
        }
        // Drops whatever an earlier Spawn still waits for, uncalled, so the old callbacks do not
        // fire for the new coins.
        Release();
        _track = std::move(onCoinsTrack);
        _complete = std::move(onComplete);
        // The callback is moved out and cleared before it runs, so later OnCoinsTrack events of
        // the same flight find nothing to call. The explicit nullptr is needed because a
        // moved-from std::function is left in an unspecified state.
        _trackToken = flight->OnCoinsTrack.Subscribe([this] {
            auto call = std::move(_track);
            _track = nullptr;
            if (call) call();
        });
        // Releases before calling, so the callback can start another Spawn without losing its new
        // subscriptions afterwards. After Release just the local is used, as Unsubscribe may
        // destroy the lambda that is running.
        _completeToken = flight->OnComplete.Subscribe([this] {
            auto call = std::move(_complete);
            Release();
            if (call) call();
        });
        // The count and both subscriptions are in place before Spawn, so an event raised during
        // that call is heard.
        flight->Count = coins;
        flight->Spawn();
    }

protected:
    // The handlers capture this, so they must leave the events before the component goes.
    void OnDestroy() override { Release(); }

private:
    // Token 0 means not subscribed, so a second call in a row finds nothing to unsubscribe. Stored
    // callbacks are dropped without being called.
    void Release() {
        if (flight != nullptr && _trackToken != 0) flight->OnCoinsTrack.Unsubscribe(_trackToken);
        if (flight != nullptr && _completeToken != 0) flight->OnComplete.Unsubscribe(_completeToken);
        _trackToken = _completeToken = 0;
        _track = nullptr;
        _complete = nullptr;
    }

    std::function<void()> _track;
    std::function<void()> _complete;
    EventToken _trackToken = 0;
    EventToken _completeToken = 0;
};

// A flight from `from` into a wallet display built in `wallet` (either missing: none).
ICoinFlight* WalletFlight(GameObject* from, GameObject* wallet) {
    // Null is a normal answer here: BuildEnd and BuildOffline then use the shared timed flight.
    // The wallet display is built first because the coin collection takes its address.
    if (from == nullptr || wallet == nullptr) return nullptr;
    Coins& display = Coins::Build(*wallet, CoinType::Coins, true);
    CoinCollectionFlight& flight = from->AddComponent<CoinCollectionFlight>();
    flight.flight = &UICoinCollection::Build(*from, &display);
    return &flight;
}

// The panel on a screen's root (added when its layout has none), attached to the controller.
void AttachScreen(Main& main, MainPanel which, GameObject& root, IScreen* screen) {
    Panel* panel = root.GetComponent<Panel>();
    if (panel == nullptr) panel = &root.AddComponent<Panel>();
    main.Attach(which, *panel, screen);
}

// Tells the achievements screen to refresh whenever it is shown.
class AchievementScreen final : public Component, public IScreen {
public:
    UIAchievement* list = nullptr;
    void Show() override {
        if (list != nullptr) list->UpdateUi();
    }
};

// Panels that register themselves with a screen list of their own find it here.
class PanelRegistry final : public Component {
public:
    // Held by a component on the canvas, so the list lives as long as the canvas does and not just
    // for the build.
    ScreenController screens;
};

// A button the layout lacks is skipped, so a layout may leave one out.
void OnClick(const UiLayout& layout, std::string_view name, std::function<void()> call) {
    if (auto* button = layout.Find<Button>(name)) button->SetOnClick(std::move(call));
}

// A panel of `layout` under the container, its texts in the player's language; nullptr when the
// layout is missing (logged by the layout).
Panel* BuildPanel(const UiLayout& layout) {
    // A root without a Panel component also gives nullptr. Callers then skip the attach, though
    // the layout's objects stay under the container.
    if (layout.root() == nullptr) return nullptr;
    TranslateTexts(*layout.root());
    return layout.root()->GetComponent<Panel>();
}

// Hands parts to Main as pointers, null where the layout has no such name. The panel is attached
// without an IScreen, so the menu has no Show of its own.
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
    // The wallet (the HUD widgets' display) in place of the slot's own picture.
    if (GameObject* slot = menu.FindObject("TopBar/CoinsSlot")) {
        // The slot's own parts are hidden, not removed, and before Coins::Build: a part the widget
        // made under the same name could otherwise be found and switched off.
        for (std::string_view part : {"CoinsBg", "CoinsIcon", "Value"}) {
            if (GameObject* own = slot->Find(part)) own->SetActive(false);
        }
        Coins::Build(*slot, CoinType::Coins, true);
    }
    UILevels::Build(*menu.root());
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

// The HUD; its booster widget for the ice tip (none without the HUD).
UIBooster* BuildHud(Main& main, GameObject& container) {
    // Collects the layout's parts into UIGame, puts live widgets in place of some of the drawn
    // ones, and adds closures through which UIGame can reset those widgets and fill mission
    // windows.
    const UiLayout hud = UiLayout::Build("hud_game", &container);
    Panel* panel = BuildPanel(hud);
    if (panel == nullptr) return nullptr;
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
    // The HUD widgets: the level's coins, the health bar, the energy glow, the level bar and the
    // booster ring; the mission windows' goals and tips.
    Coins* levelCoins = nullptr;
    // levelCoins stays null without this slot, and the mission closures below pass that null on.
    if (GameObject* coins = hud.FindObject("Top/Coins")) {
        for (std::string_view part : {"CoinsBg", "CoinsIcon", "Value"}) {
            if (GameObject* own = coins->Find(part)) own->SetActive(false);
        }
        levelCoins = &Coins::Build(*coins, CoinType::LevelCoins);
    }
    if (GameObject* bar = hud.FindObject("Top/HealthBar")) {
        for (std::string_view part : {"Track", "Fill", "Heart"}) {
            if (GameObject* own = bar->Find(part)) own->SetActive(false);
        }
        UIHealth& health = UIHealth::Build(*bar);
        // health is itself a reference, so the capture binds to the widget and not to the local
        // name. It holds after this function returns, as long as the widget exists.
        game.resetHealthBar = [&health] { health.Reset(); };
    }
    if (game.Energy != nullptr) UIEnergy::Build(*game.Energy);
    // The level bar at the bottom: the top belongs to the mission window.
    UILevel& level = UILevel::Build(panel->gameObject());
    // Anchor and pivot are both the bottom centre, so 60 is the gap between the HUD's lower edge
    // and the bar's.
    if (auto* rect = level.gameObject().GetComponent<RectTransform>()) {
        rect->SetAnchors({0.5f, 0}, {0.5f, 0});
        rect->pivot = {0.5f, 0};
        rect->anchoredPosition = {0, 60};
    }
    // Replaces the layout's Level object assigned above, so UIGame holds the built bar from here
    // on.
    game.Level = &level.gameObject();
    game.resetLevel = [&level] { level.Reset(); };
    UIBooster& booster = UIBooster::Build(panel->gameObject());
    game.startBooster = [](int kind, float seconds) { UIBooster::Start(kind, seconds); };
    Transform* coinTarget = game.MissionCoinsTarget != nullptr ? &game.MissionCoinsTarget->transform() : nullptr;
    // A window that is not a UIMission passes through untouched. coinTarget and levelCoins are
    // captured by value because they are locals of this function.
    game.bonusGoal = [coinTarget, levelCoins](IMissionWindow& window) {
        if (auto* mission = dynamic_cast<UIMission*>(&window)) {
            mission->SetRandom();
            mission->SetMissionTarget(coinTarget, levelCoins);
        }
    };
    game.achievementDue = [] {
        const AchievementJson* kind = nullptr;
        // CheckReachAch fills kind by reference. It stands left of the &&, so it has run before
        // kind is tested; with the operands swapped the test would see the initial null and the
        // answer would always be false.
        return UIAchievement::CheckReachAch(kind).target != -1 && kind != nullptr;
    };
    game.achievementTip = [coinTarget, levelCoins](IMissionWindow& window) {
        const AchievementJson* kind = nullptr;
        // Asked again instead of kept from achievementDue, so the tip uses the rank found at this
        // moment. If kind stays null, or the window is not a UIMission, it falls back to the
        // window's own ShowWindow.
        const AchievementItem rank = UIAchievement::CheckReachAch(kind);
        auto* mission = dynamic_cast<UIMission*>(&window);
        if (mission == nullptr || kind == nullptr) {
            window.ShowWindow(1);
            return;
        }
        mission->SetAchTips(*kind, rank);
        mission->SetMissionTarget(coinTarget, levelCoins);
        mission->SetAchWindow(1);
    };
    // Comes after the fields and closures above, so Bind finds them filled.
    game.Bind();
    OnClick(hud, "BackMenu", [&main] { main.OnShowQuitTip(); });
    OnClick(hud, "Pause", [&main] { main.OnShowQuitTip(); });
    main.Attach(MainPanel::InGame, *panel, &game);
    return &booster;
}

// The flight passed in must outlive the screen, which may keep its address; BuildGameScene puts it
// on the canvas for that.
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
    // The coins start at the card and end in a wallet on this same screen. If the layout lacks
    // either part the shared flight takes over, so CoinCollection is set in both cases.
    ICoinFlight* own = WalletFlight(layout.FindObject("Card/Coins"), layout.FindObject("Wallet"));
    end.CoinCollection = own != nullptr ? own : &flight;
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

// Builds two independent screens, each under its own test, so a missing layout for one leaves the
// other in place. The tips screen pays out no coins through a flight and so gets none.
void BuildOffline(Main& main, GameObject& container, ICoinFlight& flight) {
    const UiLayout back = UiLayout::Build("offline_back", &container);
    if (Panel* panel = BuildPanel(back)) {
        UIWelcomeBack& screen = panel->gameObject().AddComponent<UIWelcomeBack>();
        ICoinFlight* own = WalletFlight(back.FindObject("Card/Amount"), back.FindObject("Wallet"));
        screen.CoinCollection = own != nullptr ? own : &flight;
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

// Resume and Close share one handler, so dismissing the panel counts as resuming.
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
            // Read at each Show, because the panel is built once and then reused both inside and
            // outside a level.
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
    // Each call builds its own copy of the same layout, which is why the copy is renamed after the
    // panel it fills.
    const UiLayout layout = UiLayout::Build("tips_placeholder", &container);
    Panel* panel = BuildPanel(layout);
    if (panel == nullptr) return;
    panel->gameObject().SetName(MainPanelName(which));
    PlaceholderScreen& screen = panel->gameObject().AddComponent<PlaceholderScreen>();
    screen.Title = layout.Find<Text>("Title");
    screen.Body = layout.Find<Text>("Body");
    // The Chinese text is what Lang::Tr is given to translate; the body's reads "coming soon".
    screen.title = Lang::Tr(title);
    screen.body = Lang::Tr("即将推出");
    // OnClick takes its function by value, so close is copied here and can still be handed to the
    // second button.
    OnClick(layout, "Close", close);
    OnClick(layout, "X", close);
    main.Attach(which, *panel, &screen);
}

}  // namespace

// The steps follow what they need: the shark for Main's Player, the canvas and Main for the
// builders, then the screens. The click lambdas keep a reference to Main, so it has to stay on the
// canvas for as long as the buttons can be pressed.
void BuildGameScene(const GameSceneSettings& /*settings*/) {
    PlayerTargetBehaviour& player = BuildSeaAndShark();
    ShopTemplates::Register();

    const UiLayout ui = UiLayout::Build("game_scene");
    // Without the layout a bare GameCanvas stands in, and without a UI object the canvas itself is
    // the container, so the builders below have a parent in each case. MainContainer is null if
    // that object has no RectTransform.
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
    // The next level's map: the fish go first, then the cells are made again; the map brings the
    // tank's school around the start itself (from the second level on).
    main.regenerateMap = [] {
        GameFishes::RemoveAll();
        GameMap::Init();
    };
    GameHooks hooks = GameHooks::Current();
    hooks.screenRoot = &canvas.transform();
    GameHooks::Install(hooks);

    // Attach point: the HUD widgets' coin flight (UICoinCollection) replaces this timed one.
    ICoinFlight& flight = canvas.AddComponent<TimedCoinFlight>();

    BuildMenu(main, container);
    UIBooster* booster = BuildHud(main, container);
    BuildEnd(main, container, flight);
    BuildOffline(main, container, flight);
    BuildQuitTip(main, container);
    // The screens of the other parts of the game, each behind its one line; the second shop has
    // none yet and keeps its stand-in.
    UIShop& shop = UIShop::Build(container, &main, "Shop");
    // No wallet flight is tried for the shop, so it takes the timed one directly.
    shop.CoinCollection = &flight;
    AttachScreen(main, MainPanel::Shop, shop.gameObject(), &shop);
    BuildPlaceholder(main, container, MainPanel::Shop2, "鱼缸", [&main] { main.OnShop2Close(); });
    UISettings& settings = UISettings::Build(container, &main);
    AttachScreen(main, MainPanel::Options, settings.gameObject(), &settings);
    UIAchievement& achievements = UIAchievement::Build(container);
    achievements.onClose = [&main] { main.OnCloseAchievement(); };
    AchievementScreen& achievementScreen = achievements.gameObject().AddComponent<AchievementScreen>();
    achievementScreen.list = &achievements;
    AttachScreen(main, MainPanel::Achievement, achievements.gameObject(), &achievementScreen);
    // Finds the button through main.Buttons, which BuildMenu fills, so the menu has to be built
    // first. Without the button the achievements screen is still attached, just with no badge.
    if (GameObject* button = main.Buttons != nullptr ? main.Buttons->Find("Achievement") : nullptr) {
        achievements.MenuRed = &UIAchievement::BuildMenuBadge(*button);
    }
    // Lets Main refresh the list at other times than Show, through the same UpdateUi.
    main.upDateAchievements = [&achievements] { achievements.UpdateUi(); };
    UINewSkinUnlock& newSkin = UINewSkinUnlock::Build(container, &main);
    AttachScreen(main, MainPanel::NewSkinUnlock, newSkin.gameObject(), &newSkin);
    PanelRegistry& registry = canvas.AddComponent<PanelRegistry>();
    if (UIEnviroment* journey =
            UIEnviroment::Attach(container, registry.screens, [&main] { main.OnEnviromentClose(); })) {
        AttachScreen(main, MainPanel::Enviroment, journey->gameObject(), journey);
    } else {
        BuildPlaceholder(main, container, MainPanel::Enviroment, "旅程", [&main] { main.OnEnviromentClose(); });
    }
    // booster is null when the HUD could not be built; the ice tip is built and attached all the
    // same.
    UIIceTips& ice = UIIceTips::Build(container, booster);
    AttachScreen(main, MainPanel::IceTips, ice.gameObject(), &ice);
}

}  // namespace shoal
