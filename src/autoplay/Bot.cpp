#include "autoplay/Bot.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "actors/Creature.h"
#include "actors/PlayerTargetBehaviour.h"
#include "actors/Shark.h"
#include "flock/BoidComponents.h"
#include "flock/FishKind.h"
#include "flock/FlockWorld.h"
#include "flow/GameBase.h"
#include "missions/GameMissions.h"
#include "platform/Log.h"
#include "platform/ecs/TransformComponents.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Panel.h"
#include "platform/ui/UiSystem.h"
#include "progression/GameOptions.h"
#include "screens/UIUpgradeButton.h"
#include "world/GlobeControl.h"

namespace shoal {
namespace {

// What a screen's answer may depend on.
struct ScreenContext {
    bool adsOn = false;        // an ad offer is likely to pay (--ads)
    bool mayRevive = false;    // not yet revived in this level
    int menuVisit = 0;         // how many times the menu has been shown, 1 for the first
    int purchases = 0;         // upgrades bought on this visit
    bool detourTaken = false;  // the shop or the achievements were opened on this visit
    int pressesHere = 0;       // presses made on the panel shown now
};

// Buttons to try, best first. A button is a path of layout names looked up under the panel
// ("Upgrades/UpgradeEnergy"); one that starts with '/' is looked up anywhere ("/MissionBar/Finish").
using Buttons = std::vector<std::string>;
using Chooser = Buttons (*)(const ScreenContext&);

// The upgrade buttons of the menu, in the order power, fish tank, coin bonus.
constexpr std::array<const char*, 3> kUpgradeButtons{"UpgradeEnergy", "UpgradeShoal", "UpgradeBonus"};
constexpr std::array<UpgradeType, 3> kUpgradeTypes{UpgradeType::Power, UpgradeType::Fish, UpgradeType::Bonus};
constexpr int kPurchasesPerVisit = 3;  // a fourth in a row is offered for an ad, not for coins
constexpr int kShopEveryVisits = 7;
constexpr int kAchievementsEveryVisits = 5;
constexpr int kTrySkinEveryVisits = 3;

std::string PathOf(const std::string& panel, const std::string& button) {
    return button.starts_with('/') ? button.substr(1) : panel + "/" + button;
}

bool Pressable(const std::string& panel, const std::string& button) {
    return UiSystem::FindPressable(PathOf(panel, button)) != nullptr;
}

Buttons ChooseMenu(const ScreenContext& c) {
    // A gold level: play it for an ad when ads come, otherwise pass it.
    if (Pressable("Menu", "BonusStart") || Pressable("Menu", "BonusSkip")) {
        return c.adsOn ? Buttons{"BonusStart", "BonusSkip"} : Buttons{"BonusSkip", "BonusStart"};
    }
    // The cheapest upgrade the wallet covers.
    if (c.purchases < kPurchasesPerVisit) {
        int best = -1;
        int bestPrice = 0;
        for (size_t i = 0; i < kUpgradeTypes.size(); ++i) {
            const int level = UpgradeLevel(kUpgradeTypes[i]);
            if (level + 1 >= UIUpgradeButton::kTopLevel) continue;
            const int price = UpgradePrice(kUpgradeTypes[i], level + 1);
            if (price > GameOptions::Coins() || (best >= 0 && price >= bestPrice)) continue;
            best = static_cast<int>(i);
            bestPrice = price;
        }
        if (best >= 0 && Pressable("Menu", kUpgradeButtons[static_cast<size_t>(best)]))
            return {kUpgradeButtons[static_cast<size_t>(best)]};
    }
    // Now and then a look into the shop or at the achievements' rewards.
    if (!c.detourTaken && c.menuVisit % kShopEveryVisits == 0) return {"ShopButton", "Start", "StartButton"};
    if (!c.detourTaken && c.menuVisit % kAchievementsEveryVisits == 0) return {"Achievement", "Start", "StartButton"};
    // A skin trial on offer: taken every third visit when ads come.
    if (c.adsOn && c.menuVisit % kTrySkinEveryVisits == 0 && Pressable("Menu", "TrySkin")) return {"TrySkin"};
    return {"Start", "StartButton"};
}

Buttons ChooseEnd(const ScreenContext& c) {
    Buttons b;
    if (c.mayRevive && c.adsOn) b.push_back("Revive");
    if (c.adsOn) b.push_back("ClaimMore");
    b.insert(b.end(), {"Claim", "Skip"});
    return b;
}

Buttons ChooseWelcomeBack(const ScreenContext& c) {
    Buttons b;
    if (c.adsOn) b.push_back("ClaimMore");
    b.insert(b.end(), {"Claim", "ClaimSimple"});
    return b;
}

Buttons ChooseNewSkin(const ScreenContext&) {
    return {"Claim", "Skip"};
}

// The shop: one try at unlocking the skin shown (it answers only when the coins or the ad are there).
Buttons ChooseShop(const ScreenContext& c) {
    if (c.pressesHere == 0) return c.adsOn ? Buttons{"Unlock", "UnlockAds", "Close"} : Buttons{"Unlock", "Close"};
    return {"Close", "X"};
}

// The achievements: every reward that can be claimed, then back.
Buttons ChooseAchievements(const ScreenContext&) {
    return {"RewardBtn", "Close", "X"};
}

Buttons ChooseClose(const ScreenContext&) {
    return {"Resume", "Close", "X"};
}

// During play: offers that come up over the HUD. The stick keeps steering.
Buttons ChoosePlay(const ScreenContext& c) {
    Buttons b{"/MissionBar/Finish", "/MissionIcon/Finish", "Guide1Close", "Guide2Close"};
    b.push_back(c.adsOn ? "SignAccept" : "SignClose");
    b.push_back("SignClose");
    if (c.adsOn) b.push_back("AdsForLife");
    return b;
}

// The screen table: a panel's layout name and what the bot presses there. A panel not listed is
// not a screen the bot answers. Rows higher up win when two panels show at once.
struct ScreenRow {
    std::string_view panel;
    Chooser choose;
};
const ScreenRow kScreens[] = {
    {"QuitTips", ChooseClose},         // the back key's question: play on
    {"IceTips", ChooseClose},          // the fish-stop booster's note
    {"End", ChooseEnd},                // revive once, claim (x 3 with ads), go on
    {"NewSkinUnlock", ChooseNewSkin},  // a new skin: take it
    {"Back", ChooseWelcomeBack},       // welcome back: the offline coins
    {"OfflineTips", ChooseClose},
    {"Shop", ChooseShop},
    {"Shop2", ChooseClose},
    {"Options", ChooseClose},
    {"Enviroment", ChooseClose},
    {"Achievement", ChooseAchievements},
    {"Menu", ChooseMenu},
    {"InGame", ChoosePlay},
};

const ScreenRow* FindRow(std::string_view panel) {
    for (const ScreenRow& row : kScreens) {
        if (row.panel == panel) return &row;
    }
    return nullptr;
}

constexpr int kDecideEvery = 6;       // frames between steering decisions
constexpr int kLookEvery = 10;        // frames between looks at the UI
constexpr int kPressPause = 24;       // frames between two presses: the panel's fade settles
constexpr int kStuckFrames = 8 * 60;  // a panel that does not go away after this long
constexpr float kFishReach = 160;     // plane units the bot looks for fish
constexpr float kCell = 32;           // the grid it counts fish in
constexpr int kCells = 11;            // cells across
constexpr float kFleeRadius = 70;
constexpr float kChaseRadius = 90;
constexpr float kCreatureSight = 240;  // about as far as the view reaches
constexpr float kCruise = 1.0f;        // full stick: the boost catches fish, and they pay back the health it costs

// What the level's mission asks the bot to go after, read from its counter's name.
struct Wish {
    int kind = -1;              // a fish kind worth many plain fish; -1: any fish
    bool travel = false;        // distance or a creature to find: cover ground, eat on the way
    bool sharks = false;        // sharks to eat: chase from further away
    std::string_view creature;  // a creature to find (its counter): swim into it once seen
};

Wish MissionWish() {
    Wish wish;
    if (GameOptions::Mission() < 0) return wish;
    const std::string& name = GameMissions::Mission().ename;
    static constexpr std::pair<std::string_view, FishKind> kKinds[] = {
        {"gold", FishKind::Gold},     {"power", FishKind::Power},    {"eel", FishKind::Eel},
        {"puffer", FishKind::Puffer}, {"cresc", FishKind::Crescent}, {"flounder", FishKind::Flounder}};
    for (const auto& [counter, kind] : kKinds) {
        if (name == counter) wish.kind = static_cast<int>(kind);
    }
    const auto& creatures = GameMissions::CreatureCounters;
    const auto creature = std::find(creatures.begin(), creatures.end(), name);
    if (creature != creatures.end()) wish.creature = *creature;
    wish.travel = name == GameMissions::KeyDistance || creature != creatures.end();
    wish.sharks = name == GameMissions::KeySharks;
    return wish;
}

constexpr float kWantedWeight = 25;  // one fish of the mission's kind counts as this many

float2 Quantize(float2 v) {
    return float2(std::round(v.x * 100.0f) / 100.0f, std::round(v.y * 100.0f) / 100.0f);
}

float2 Rotate(float2 v, float degrees) {
    const float r = glm::radians(degrees);
    return float2(v.x * std::cos(r) - v.y * std::sin(r), v.x * std::sin(r) + v.y * std::cos(r));
}

bool FullyShown(const GameObject& object) {
    return object.activeInHierarchy() && InheritedAlpha(object) >= 0.99f;
}

}  // namespace

Bot::Bot(BotSettings settings)
    : _settings(settings), _random(static_cast<uint32_t>(settings.seed * 2654435761u) | 1u) {}

uint32_t Bot::NextRandom() {
    _random ^= _random << 13;
    _random ^= _random >> 17;
    _random ^= _random << 5;
    return _random;
}

std::string Bot::ShownPanel() {
    std::vector<Canvas*> canvases;
    UiSystem::Canvases(canvases);
    std::vector<Panel*> panels;
    const ScreenRow* best = nullptr;
    // Modal panels come first in the table; a panel higher in the table wins over one lower.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        panels.clear();
        (*it)->gameObject().GetComponentsInChildren<Panel>(panels);
        for (const Panel* panel : panels) {
            const ScreenRow* row = FindRow(panel->gameObject().name());
            if (row == nullptr || !FullyShown(panel->gameObject())) continue;
            if (best == nullptr || row < best) best = row;
        }
    }
    return best ? std::string(best->panel) : std::string();
}

BotInput Bot::Decide() {
    ++_frame;
    BotInput input;
    // A revived level plays on in the ended state.
    const DriverState state = GameBase::State();
    const bool playing = (state == DriverState::Playing || state == DriverState::LevelEnded) && !GameCore::Pause;
    if (playing && !_wasPlaying && !GameOptions::LevelRevived) _revivedThisLevel = false;
    _wasPlaying = playing;

    // Looking for the shown panel walks the UI: a few times a second is enough.
    const std::string panel = _frame % kLookEvery == 0 || _frame < 3 ? ShownPanel() : _lastPanel;
    if (panel != _lastPanel) {
        if (panel == "Menu") {
            ++_menuVisits;
            _purchasesThisVisit = 0;
            _detourTaken = false;
        }
        _pressesHere = 0;
        _lastPanel = panel;
        _panelSince = _frame;
        _stuckLogged = false;
        // A panel that has just come up gets a moment before the first press.
        _nextPressFrame = std::max(_nextPressFrame, _frame + kPressPause);
    }
    if (playing && (panel.empty() || panel == "InGame")) {
        _answering = false;
        Steer(input);
        if (_frame >= _nextPressFrame && _frame % kLookEvery == 0) {
            ScreenContext context;
            context.adsOn = _settings.ads.mode != AdsMode::Never;
            Press("InGame", ChoosePlay(context), input);
        }
        return input;
    }
    // The time a panel has been waiting for an answer counts from when play stopped for it.
    if (!_answering) {
        _answering = true;
        _panelSince = _frame;
        _stuckLogged = false;
    }
    _stick = float2(0, 0);
    input.stick = _stick;
    if (!panel.empty() && _frame >= _nextPressFrame) AnswerScreen(panel, input);
    return input;
}

bool Bot::Press(const std::string& panel, const std::vector<std::string>& buttons, BotInput& input) {
    for (const std::string& button : buttons) {
        const std::string path = PathOf(panel, button);
        if (UiSystem::FindPressable(path) == nullptr) continue;
        input.presses.push_back(path);
        _nextPressFrame = _frame + kPressPause;
        ++_pressesHere;
        if (button.starts_with("Upgrade")) ++_purchasesThisVisit;
        if (button == "ShopButton" || button == "Achievement") _detourTaken = true;
        if (button == "Revive") _revivedThisLevel = true;
        return true;
    }
    return false;
}

void Bot::AnswerScreen(const std::string& panel, BotInput& input) {
    const ScreenRow* row = FindRow(panel);
    if (row == nullptr) return;
    ScreenContext context;
    context.adsOn = _settings.ads.mode != AdsMode::Never;
    context.mayRevive = !_revivedThisLevel;
    context.menuVisit = _menuVisits;
    context.purchases = _purchasesThisVisit;
    context.detourTaken = _detourTaken;
    context.pressesHere = _pressesHere;
    const Buttons buttons = row->choose(context);
    if (buttons.empty()) return;
    if (_frame - _panelSince < kStuckFrames) {
        if (Press(panel, buttons, input)) return;
    }
    // Nothing it knows can be pressed, or the panel stays whatever it presses: any button of it.
    if (_frame - _panelSince >= kStuckFrames) PressAnything(panel, input);
}

void Bot::PressAnything(const std::string& panel, BotInput& input) {
    std::vector<Canvas*> canvases;
    UiSystem::Canvases(canvases);
    std::vector<Button*> buttons;
    for (Canvas* canvas : canvases) {
        std::vector<Panel*> panels;
        canvas->gameObject().GetComponentsInChildren<Panel>(panels);
        for (Panel* p : panels) {
            if (p->gameObject().name() == panel && FullyShown(p->gameObject()))
                p->gameObject().GetComponentsInChildren<Button>(buttons);
        }
    }
    // Never the ones that leave the game, the level or the run's settings.
    static constexpr std::array<std::string_view, 16> kNever{
        "Quit",   "BackMenu",    "Menu",  "Debug",         "CoinUp",          "CoinDown", "DayUp",       "DayDown",
        "RateUs", "Leaderboard", "Terms", "PrivacyPolicy", "PrivacySettings", "FeedBack", "MoreGameBtn", "LangEn"};
    std::erase_if(buttons, [](Button* b) {
        return !b->IsInteractable() || std::find(kNever.begin(), kNever.end(), b->gameObject().name()) != kNever.end();
    });
    if (buttons.empty()) return;
    Button* button = buttons[static_cast<size_t>(_anythingIndex++) % buttons.size()];
    const std::string path = panel + "/" + button->gameObject().name();
    if (!_stuckLogged) {
        Log::Message(fmt::format("[autoplay] {} does not go away; pressing {}", panel, path));
        _stuckLogged = true;
    }
    input.presses.push_back(path);
    _nextPressFrame = _frame + 2 * kPressPause;
}

// ---- Play ----------------------------------------------------------------------------------

bool Bot::LandAhead(float2 at, float2 heading) const {
    for (float reach : {20.0f, 45.0f}) {
        const float2 p = at + heading * reach;
        if (GlobeControl::InsideLand(p.y / 100.0f + GameOptions::Latitude(), p.x / 100.0f + GameOptions::Longitude()))
            return true;
    }
    return false;
}

float2 Bot::ChooseHeading(float2 at, float mySize) {
    // Fish counted on a grid around the shark; the best cell is many fish not far away.
    // Fish weighted by what the mission wants, with where they are in each cell.
    const Wish wish = MissionWish();
    std::array<float, kCells * kCells> counts{};
    std::array<float2, kCells * kCells> sums{};
    if (FlockWorld* world = FlockWorld::Current()) {
        world->Entities().Query<ecs::LocalToWorld, BoidGroup>().ForEachChunk([&](const ecs::ChunkView& chunk) {
            const ecs::LocalToWorld* t = chunk.Column<ecs::LocalToWorld>();
            const BoidGroup* g = chunk.Column<BoidGroup>();
            for (int i = 0; i < chunk.Count(); ++i) {
                const float2 d = float2(t[i].Position.x, t[i].Position.z) - at;
                const int cx = static_cast<int>(std::floor(d.x / kCell + kCells / 2.0f));
                const int cy = static_cast<int>(std::floor(d.y / kCell + kCells / 2.0f));
                if (cx < 0 || cy < 0 || cx >= kCells || cy >= kCells) continue;
                const float weight = g[i].type == wish.kind ? kWantedWeight : 1.0f;
                counts[static_cast<size_t>(cy * kCells + cx)] += weight;
                sums[static_cast<size_t>(cy * kCells + cx)] += d * weight;
            }
        });
    }
    float2 target{0, 0};
    float bestScore = 0;
    for (int cy = 0; cy < kCells; ++cy) {
        for (int cx = 0; cx < kCells; ++cx) {
            const float n = counts[static_cast<size_t>(cy * kCells + cx)];
            if (n <= 0) continue;
            // Where the cell's fish are, not the cell's middle: the shark may sit in it.
            const float2 centre = sums[static_cast<size_t>(cy * kCells + cx)] / n;
            const float d = glm::length(centre);
            // Travelling, only what lies ahead on the way.
            if (d > (wish.travel ? kFishReach / 3 : kFishReach)) continue;
            if (wish.travel && d > 1 && glm::dot(centre / d, _heading) < 0.3f) continue;
            // Ahead is cheaper than behind: turning round costs time.
            const float ahead = d > 1 ? glm::dot(centre / d, _heading) : 1.0f;
            const float score = n / (1.0f + d / 60.0f) * (1.25f + 0.25f * ahead);
            if (score > bestScore) {
                bestScore = score;
                target = centre;
            }
        }
    }

    // Sharks: away from the bigger ones, after the smaller ones.
    float2 flee{0, 0};
    float2 prey{0, 0};
    float preyDistance = wish.sharks ? 2 * kChaseRadius : kChaseRadius;
    std::vector<Shark*> sharks;
    for (GameObject* root : World::Current().Roots()) root->GetComponentsInChildren<Shark>(sharks);
    for (const Shark* s : sharks) {
        if (!s->AI || !s->enabled()) continue;
        const float3 p3 = s->transform().position();
        const float2 d = float2(p3.x, p3.z) - at;
        const float distance = glm::length(d);
        if (distance < 1e-3f) continue;
        if (s->Size > mySize * 1.05f) {
            if (distance < kFleeRadius) flee -= d / distance * (kFleeRadius - distance) / kFleeRadius;
        } else if (s->Size < mySize * 0.9f && distance < preyDistance) {
            prey = d;
            preyDistance = distance;
        }
    }

    // The mission's creature, once in sight, before any fish.
    float2 creature{0, 0};
    if (!wish.creature.empty()) {
        float nearest = kCreatureSight;
        std::vector<Creature*> creatures;
        for (GameObject* root : World::Current().Roots()) root->GetComponentsInChildren<Creature>(creatures);
        for (const Creature* c : creatures) {
            if (!c->isActiveAndEnabled() || CreatureCounter(c->Type) != wish.creature) continue;
            const float3 p3 = c->transform().position();
            const float2 d = float2(p3.x, p3.z) - at;
            const float distance = glm::length(d);
            if (distance > 1e-3f && distance < nearest) {
                nearest = distance;
                creature = d;
            }
        }
    }

    float2 want = _heading;
    if (glm::length(creature) > 0 && glm::length(flee) < 0.2f) {
        want = glm::normalize(creature);
    } else if (glm::length(prey) > 0 && glm::length(flee) < 0.2f) {
        want = glm::normalize(prey);
    } else if (bestScore > 0 && glm::length(target) > 6) {
        want = glm::normalize(target);
    } else if (!wish.travel && NextRandom() % 20 == 0) {
        want = Rotate(_heading, static_cast<float>(static_cast<int>(NextRandom() % 91) - 45));
    }
    if (glm::length(flee) > 0.05f) {
        want = glm::normalize(want + flee * 3.0f);
    }
    // Back to sea from a coast: the first free turn, nearest first.
    if (LandAhead(at, want)) {
        for (float turn : {45.0f, -45.0f, 90.0f, -90.0f, 135.0f, -135.0f, 180.0f}) {
            const float2 tried = Rotate(want, turn);
            if (!LandAhead(at, tried)) {
                want = tried;
                break;
            }
        }
    }
    return want;
}

void Bot::Steer(BotInput& input) {
    const PlayerTargetBehaviour* player = PlayerTargetBehaviour::Instance();
    if (player == nullptr) return;
    if (_frame % kDecideEvery == 0) {
        const float3 p = player->transform().position();
        _heading = ChooseHeading(float2(p.x, p.z), player->Size);
        _stick = Quantize(_heading * kCruise);
    }
    input.stick = _stick;
}

}  // namespace shoal
