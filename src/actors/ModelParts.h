#pragma once

#include <vector>

#include "platform/Math.h"
#include "render/SkinArt.h"

namespace shoal {

class GameObject;
class SpriteRenderer;

// Building an art model (a skin or a creature) out of its parts, `scale` world units per art unit.
namespace ModelParts {

// An art point (x right, y forward) on the water plane.
float3 OnWater(const float2& p, float scale);
// A sprite of the actors atlas on `object`, sized for `scale`.
SpriteRenderer& Sprite(GameObject& object, const SkinPart& part, float scale, int order);
// Tail segments chained joint to joint under `root`, drawn from the last one under `firstOrder`,
// with a wave over them when there are any.
void ChainTail(GameObject& root, const std::vector<SkinPart>& tail, float scale, int firstOrder);

}  // namespace ModelParts
}  // namespace shoal
