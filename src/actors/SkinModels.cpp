#include "actors/SkinModels.h"

#include <string>
#include <vector>

#include "actors/ModelParts.h"
#include "actors/SharkDirection.h"
#include "actors/SharkHead.h"
#include "platform/Resources.h"
#include "platform/scene/GameObject.h"
#include "render/SkinArt.h"
#include "render/SpriteRenderer.h"

namespace shoal::SkinModels {
namespace {

constexpr std::string_view kIds[] = {
    "shark",   "megalodon",     "hammerhead", "bonnethead", "tigershark",  "whaleshark", "foxshark",
    "sawfish", "threshershark", "seal",       "seal_baby",  "croco",       "dyno",       "crescshark",
    "worca",   "ancient",       "dragon",     "silver",     "bonus_coins", "bonus_stop", "bonus_fat"};

// World units per model unit at scale 1: at the start size (2.8) the default shark is about 24
// units long, a few times the fish around it.
constexpr float kModelScale = 3.5f;

float3 OnWater(const float2& p) {
    return ModelParts::OnWater(p, kModelScale);
}

SpriteRenderer& Part(GameObject& object, const SkinPart& part, int order) {
    return ModelParts::Sprite(object, part, kModelScale, order);
}

// Tail segments chained joint to joint, drawn under the body from the last one; the body; the
// jaw over them on its hinge.
void BuildModel(GameObject& root, const SkinArt& art) {
    GameObject& body = GameObject::Create("Body", &root.transform());
    body.transform().localPosition = OnWater(art.body.offset);
    Part(body, art.body, 11);

    ModelParts::ChainTail(root, art.tail, kModelScale, 10);

    // The jaw turns about its hinge's local z, which here stands upright, so the bite shows as a
    // swing over the water.
    GameObject& hinge = GameObject::Create("Jaw", &root.transform());
    hinge.transform().localPosition = OnWater(art.jawPivot);
    hinge.transform().localRotation = glm::angleAxis(glm::radians(-90.0f), float3(1, 0, 0));
    hinge.AddComponent<SharkHead>();
    if (!art.jaw.sprite.empty()) {
        GameObject& jaw = GameObject::Create("Sprite", &hinge.transform());
        jaw.transform().localRotation = glm::angleAxis(glm::radians(90.0f), float3(1, 0, 0));
        jaw.transform().localPosition =
            glm::angleAxis(glm::radians(90.0f), float3(1, 0, 0)) * OnWater(art.jaw.offset - art.jawPivot);
        Part(jaw, art.jaw, 12);
    }
    GameObject::Create("Direction", &root.transform()).AddComponent<SharkDirection>();
}

}  // namespace

std::span<const std::string_view> Ids() {
    return kIds;
}

void Register() {
    for (std::string_view id : kIds) {
        ObjectTemplate model;
        model.name = std::string(id);
        const std::string key(id);
        model.build = [key](GameObject& root) {
            const SkinArt* art = SkinCatalogue::Find(key);
            BuildModel(root, art ? *art : SkinCatalogue::Fallback());
        };
        Resources::RegisterTemplate("Prefab/fishes/" + key, std::move(model));
    }
}

}  // namespace shoal::SkinModels
