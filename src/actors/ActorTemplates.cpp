/*
 * Registers builder functions under resource paths; a creature, the submarine or an effect is put
 * together only when its builder runs on a root object. Creature builders look the picture up in
 * CreatureCatalogue, lay out body, fins and tail as children, then give the root its collider,
 * roaming and mission counter. Effect builders set up one particle system and a timer that
 * destroys the root. The public Register also sets off the registration of the shark and
 * environment templates.
 */
#include "actors/ActorTemplates.h"

#include <optional>
#include <string>
#include <vector>

#include "actors/Creature.h"
#include "actors/EnvTemplates.h"
#include "actors/ModelParts.h"
#include "actors/MoveToRandom.h"
#include "actors/SharkTemplates.h"
#include "actors/Submarine.h"
#include "platform/Resources.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"
#include "progression/GameColors.h"
#include "render/ParticleSystem.h"
#include "render/SkinArt.h"
#include "render/SpriteRenderer.h"

namespace shoal::ActorTemplates {
namespace {

constexpr float kCreatureScale = 6.0f;  // world units per model unit: creatures are bigger than sharks

struct CreatureEntry {
    const char* id;
    std::optional<CreatureType> counts;  // the mission counter it raises, if any
    float speed;
};

constexpr CreatureEntry kCreatures[] = {
    {"Stingray", CreatureType::Stingray, 6}, {"Turtle0", CreatureType::Turtle, 4},
    {"Squid0", CreatureType::Manta, 5},  // the mobula the "manta" goal asks for
    {"Orca", CreatureType::Orca, 9},         {"Whale", CreatureType::Whale, 5},
    {"Buterfly", CreatureType::Buterfly, 4}, {"Jelly", CreatureType::Jelly, 2},
};

float3 OnWater(const float2& p) {
    return ModelParts::OnWater(p, kCreatureScale);
}

void Sprite(GameObject& object, const SkinPart& part, int order) {
    ModelParts::Sprite(object, part, kCreatureScale, order);
}

// The body, its fins under it and its tail chained joint to joint with a wave.
void BuildBody(GameObject& root, const CreatureArt& art) {
    for (size_t i = 0; i < art.fins.size(); ++i) {
        GameObject& fin = GameObject::Create("Fin" + std::to_string(i), &root.transform());
        fin.transform().localPosition = OnWater(art.fins[i].offset);
        Sprite(fin, art.fins[i], 4);
    }
    GameObject& body = GameObject::Create("Body", &root.transform());
    body.transform().localPosition = OnWater(art.body.offset);
    Sprite(body, art.body, 6);
    ModelParts::ChainTail(root, art.tail, kCreatureScale, 5);
}

void BuildCreature(GameObject& root, const CreatureEntry& entry) {
    const CreatureArt* art = CreatureCatalogue::Find(entry.id);
    if (art) BuildBody(root, *art);
    // A missing picture still leaves a roaming, touchable creature: 20 units stand in for the
    // length, so the radius is 10. A picture of length 3 gives 18 units and a radius of 9.
    const float length = art ? art->length * kCreatureScale : 20.0f;
    root.AddComponent<SphereCollider>(0.5f * length);
    MoveToRandom& roam = root.AddComponent<MoveToRandom>();
    roam.AutoCenter = true;
    roam.MoveSpeed = entry.speed;
    roam.RotateSpeed = 0.6f;
    if (entry.counts) root.AddComponent<Creature>().Type = *entry.counts;
}

// A burst of particles that lets its object go once the last one has faded.
class Burst final : public Component {
public:
    // Must outlast the startLifetime of 0.9 set in BuildEffect, or the object would go with
    // particles still showing.
    float seconds = 1.5f;

protected:
    void Start() override {
        Invoke(seconds, [this] { GameObject::Destroy(gameObject()); });
    }
};

void BuildEffect(GameObject& root, const Color& color, int count, float speed, float size) {
    ParticleSystem& fx = root.AddComponent<ParticleSystem>();
    fx.SetSprite("d_6");
    fx.SetStartColor(color);
    fx.burstCount = count;
    fx.startLifetime = 0.9f;
    // Speeds spread from half to full: 40 for the gold effect gives 20 to 40.
    fx.startSpeed = float2(0.5f * speed, speed);
    fx.startSize = size;
    fx.endSize = 0.3f * size;
    fx.endTint = Color(1, 1, 1, 0);
    fx.sortingOrder = 20;
    root.AddComponent<Burst>();
}

void Register(std::string path, std::function<void(GameObject&)> build) {
    ObjectTemplate t;
    // The name is what follows the last slash, "fx_bonus" for "Prefab/FX/fx_bonus". Without a
    // slash, npos + 1 wraps to 0 and the whole path is kept. This has to come before path is moved
    // from below.
    t.name = path.substr(path.rfind('/') + 1);
    t.build = std::move(build);
    Resources::RegisterTemplate(std::move(path), std::move(t));
}

}  // namespace

void Register() {
    for (const CreatureEntry& entry : kCreatures) {
        // The captured reference stays valid because kCreatures has static storage; entries of a
        // local table would dangle by the time the builder runs.
        Register(std::string("Prefab/") + entry.id, [&entry](GameObject& root) { BuildCreature(root, entry); });
    }
    Register("Prefab/Submarine", [](GameObject& root) {
        GameObject& model = GameObject::Create("Model", &root.transform());
        if (const CreatureArt* art = CreatureCatalogue::Find("Submarine")) BuildBody(model, *art);
        root.AddComponent<Submarine>();
    });
    Register(kBonusEffect, [](GameObject& root) { BuildEffect(root, GameColors::Gold(), 14, 40, 4); });
    Register(kPowerEffect, [](GameObject& root) { BuildEffect(root, GameColors::Power(), 18, 50, 5); });
    Register("Prefab/FX/fx_buble_blast", [](GameObject& root) { BuildEffect(root, Color(1, 1, 1, 0.9f), 24, 35, 3); });
    SharkTemplates::Register();
    EnvTemplates::Register();
}

}  // namespace shoal::ActorTemplates
