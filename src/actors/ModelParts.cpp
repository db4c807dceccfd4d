/*
 * Turns the parts of an art model into scene objects; ChainTail builds nested joints from the
 * other two helpers and hands them to a TailMotion on the root.
 */
#include "actors/ModelParts.h"

#include <string>

#include "platform/scene/GameObject.h"
#include "render/SpriteRenderer.h"
#include "render/TailMotion.h"

namespace shoal::ModelParts {

float3 OnWater(const float2& p, float scale) {
    return float3(p.x, 0, p.y) * scale;
}

SpriteRenderer& Sprite(GameObject& object, const SkinPart& part, float scale, int order) {
    SpriteRenderer& sprite = object.AddComponent<SpriteRenderer>();
    sprite.SetSprite(part.sprite, SpriteRenderer::Sheet::Actors);
    sprite.size = part.size * scale;
    sprite.sortingOrder = order;
    return sprite;
}

void ChainTail(GameObject& root, const std::vector<SkinPart>& tail, float scale, int firstOrder) {
    std::vector<Transform*> segments;
    Transform* parent = &root.transform();
    float2 parentPivot{0, 0};
    for (size_t i = 0; i < tail.size(); ++i) {
        const SkinPart& part = tail[i];
        GameObject& joint = GameObject::Create("Tail" + std::to_string(i), parent);
        // Pivots share the model's coordinates, but each joint hangs under the previous one, so
        // only the difference counts: pivots at y -2 and -5 put the second joint at -3 for scale
        // 1.
        joint.transform().localPosition = OnWater(part.pivot - parentPivot, scale);
        GameObject& quad = GameObject::Create("Sprite", &joint.transform());
        // The picture sits off its joint by the same reasoning, so turning the joint swings it
        // about the pivot.
        quad.transform().localPosition = OnWater(part.offset - part.pivot, scale);
        Sprite(quad, part, scale, firstOrder - static_cast<int>(i));
        segments.push_back(&joint.transform());
        parent = &joint.transform();
        parentPivot = part.pivot;
    }
    if (!segments.empty()) root.AddComponent<TailMotion>().SetSegments(segments);
}

}  // namespace shoal::ModelParts
