#include "actors/SharkTemplates.h"

#include <fmt/format.h>

#include <string>

#include "actors/Boss.h"
#include "actors/Hunter.h"
#include "actors/UIBonus.h"
#include "flock/BoidProxies.h"
#include "flock/EntityMirror.h"
#include "platform/JsonRead.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Services.h"
#include "platform/scene/GameObject.h"
#include "progression/GameColors.h"
#include "render/ParticleSystem.h"

namespace shoal::SharkTemplates {
namespace {

constexpr const char* kTag = "[sharks]";

struct Values {
    bool loaded = false;
    HunterValues hunter;
    BossValues boss;
};

// A value the file gives, when it is a positive number; otherwise the default with one line.
float Positive(const JsonFields& fields, const char* key, float fallback, const std::string& where) {
    const float v = fields.Require<float>(key, fallback);
    if (v > 0) return v;
    Log::Warning(fmt::format("{}: {} must be above 0, using {}", where, key, fallback));
    return fallback;
}

void Parse(Values& values, const nlohmann::json& json) {
    // The fields read from these records, which must outlive them.
    const nlohmann::json hunterJson = json.value("hunter", nlohmann::json::object());
    const nlohmann::json bossJson = json.value("boss", nlohmann::json::object());
    const std::string hw = std::string(kTag) + " hunter";
    const JsonFields hunter(hunterJson, hw);
    HunterValues& h = values.hunter;
    h.TargetDistance = Positive(hunter, "TargetDistance", h.TargetDistance, hw);
    h.BitePower = Positive(hunter, "BitePower", h.BitePower, hw);
    h.Price = Positive(hunter, "Price", h.Price, hw);

    const std::string bw = std::string(kTag) + " boss";
    const JsonFields boss(bossJson, bw);
    BossValues& b = values.boss;
    b.Size = Positive(boss, "Size", b.Size, bw);
    b.MoveSpeed = Positive(boss, "MoveSpeed", b.MoveSpeed, bw);
    b.RotateSpeed = Positive(boss, "RotateSpeed", b.RotateSpeed, bw);
    b.TargetDistance = Positive(boss, "TargetDistance", b.TargetDistance, bw);
    b.BiteDistance = Positive(boss, "BiteDistance", b.BiteDistance, bw);
    b.BitePower = Positive(boss, "BitePower", b.BitePower, bw);
    b.MoveRadius = Positive(boss, "MoveRadius", b.MoveRadius, bw);
    b.StartDistance = boss.Require<float>("StartDistance", b.StartDistance);
    // 0 is a choice here: the boss then changes its wandering target only on arrival.
    b.timerSpeed = boss.Require<float>("timerSpeed", b.timerSpeed);
    if (b.timerSpeed < 0) {
        Log::Warning(fmt::format("{}: timerSpeed must not be negative, using 0", bw));
        b.timerSpeed = 0;
    }
}

const Values& Loaded() {
    Values& values = Locator<Values>::value();
    if (values.loaded) return values;
    values.loaded = true;
    const auto text = Resources::LoadText("sharks");
    const auto json = text ? Json::Parse(text->text) : std::nullopt;
    if (!json || !json->is_object()) {
        Log::Warning(fmt::format("{}: cannot read sharks, using the built-in values", kTag));
        return values;
    }
    Parse(values, *json);
    return values;
}

// The particles of a shark's bites and of its being eaten, under the shark.
ParticleSystem& EatEffect(GameObject& root) {
    ParticleSystem& eat = GameObject::Create("EatEffect", &root.transform()).AddComponent<ParticleSystem>();
    eat.playOnAwake = false;
    eat.SetSprite("d_6");
    eat.startLifetime = 0.6f;
    eat.startSpeed = float2(10, 25);
    eat.startSize = 3;
    eat.endSize = 1;
    eat.endTint = Color(1, 1, 1, 0);
    eat.sortingOrder = 20;
    return eat;
}

// Lets its object go after a while (the eaten hunter's label).
class Expire final : public Component {
public:
    float seconds = 1.5f;

protected:
    void Start() override {
        Invoke(seconds, [this] { GameObject::Destroy(gameObject()); });
    }
};

// The values come first and the object wakes after them, as a designer's template does.
void BuildHunter(GameObject& root) {
    root.SetActive(false);
    const HunterValues& v = Hunter();
    root.AddComponent<EntityMirror>();
    root.AddComponent<BoidObstacleProxy>();  // the flock sees it as an obstacle: it eats fish
    shoal::Hunter& hunter = root.AddComponent<shoal::Hunter>();
    hunter.TargetDistance = v.TargetDistance;
    hunter.BitePower = v.BitePower;
    hunter.Price = v.Price;
    hunter.EatEffect = &EatEffect(root);
    root.SetActive(true);
}

void BuildBoss(GameObject& root) {
    root.SetActive(false);
    const BossValues& v = Boss();
    shoal::Boss& boss = root.AddComponent<shoal::Boss>();
    boss.Size = v.Size;
    boss.MoveSpeed = v.MoveSpeed;
    boss.RotateSpeed = v.RotateSpeed;
    boss.TargetDistance = v.TargetDistance;
    boss.BiteDistance = v.BiteDistance;
    boss.BitePower = v.BitePower;
    boss.MoveRadius = v.MoveRadius;
    boss._timerSpeed = v.timerSpeed;
    root.SetActive(true);
}

void BuildHunterLabel(GameObject& root) {
    ParticleSystem& fx = root.AddComponent<ParticleSystem>();
    fx.SetSprite("d_6");
    fx.SetStartColor(GameColors::Gold());
    fx.burstCount = 16;
    fx.startLifetime = 0.9f;
    fx.startSpeed = float2(20, 45);
    fx.startSize = 4;
    fx.endSize = 1.2f;
    fx.endTint = Color(1, 1, 1, 0);
    fx.sortingOrder = 20;
    root.AddComponent<UIBonus>();
    root.AddComponent<Expire>();
}

void Register(std::string path, void (*build)(GameObject&), float3 position = float3(0)) {
    ObjectTemplate t;
    t.name = path.substr(path.rfind('/') + 1);
    t.position = position;
    t.build = build;
    Resources::RegisterTemplate(std::move(path), std::move(t));
}

}  // namespace

const HunterValues& Hunter() {
    return Loaded().hunter;
}

const BossValues& Boss() {
    return Loaded().boss;
}

void Register() {
    Register("Prefab/Hunter", &BuildHunter);
    // The boss comes from ahead of the player, who starts at the origin.
    Register("Prefab/Boss", &BuildBoss, float3(0, 0, Boss().StartDistance));
    Register("Prefab/FX/fx_fish_hunter", &BuildHunterLabel);
}

}  // namespace shoal::SharkTemplates
