#include "actors/SkinModels.h"

#include <string>

#include "actors/SharkDirection.h"
#include "actors/SharkHead.h"
#include "platform/Resources.h"
#include "platform/scene/GameObject.h"
#include "render/SpriteRenderer.h"

namespace shoal::SkinModels {
namespace {

constexpr std::string_view kIds[] = {
    "shark",   "megalodon",     "hammerhead", "bonnethead", "tigershark",  "whaleshark", "foxshark",
    "sawfish", "threshershark", "seal",       "seal_baby",  "croco",       "dyno",       "crescshark",
    "worca",   "ancient",       "dragon",     "silver",     "bonus_coins", "bonus_stop", "bonus_fat"};

// The body as the fish atlas draws a large fish, until each skin has its own picture.
void BuildModel(GameObject& root) {
    GameObject& body = GameObject::Create("Body", &root.transform());
    SpriteRenderer& sprite = body.AddComponent<SpriteRenderer>();
    sprite.SetSprite("simple_0");
    sprite.size = float2(8, 8);
    GameObject& jaw = GameObject::Create("Jaw", &root.transform());
    jaw.transform().localPosition = float3(0, 0, 3);
    jaw.AddComponent<SharkHead>();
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
        model.build = [](GameObject& root) { BuildModel(root); };
        Resources::RegisterTemplate("Prefab/fishes/" + std::string(id), std::move(model));
    }
}

}  // namespace shoal::SkinModels
