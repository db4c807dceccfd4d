#pragma once

#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/scene/Component.h"
#include "render/RenderData.h"

namespace shoal {

class AtlasMaterial;
class IRenderer;
struct ViewRect;

// A flat atlas sprite on a scene object (decorations, markers, shark shadows): it lies on the
// water under its object, turned with the object's heading, and is drawn with the fish's
// instanced quad, batched by sorting order.
class SpriteRenderer : public Component {
public:
    // Which atlas the region is in and when it is drawn: the fish's "Atlas/Units", the actors'
    // "Atlas/Actors", or "Atlas/Env" as the floor (under everything, seen through the water, not
    // grown by the fish's sprite scale) or as the map's markers (over everything, as drawn).
    enum class Sheet { Units, Actors, Floor, Marks };
    Sheet sheet = Sheet::Units;
    float4 region{1, 1, 0, 0};  // atlas rectangle
    Color color{1, 1, 1, 1};
    float2 size{1, 1};     // world units, times the object's scale
    int sortingOrder = 0;  // higher draws later, over lower

    // Sets the region from the atlas by sprite name (the whole picture for an unknown name).
    void SetSprite(const std::string& spriteName, Sheet from = Sheet::Units);

    // Every enabled sprite renderer on an active object, in enabling order.
    static const std::vector<SpriteRenderer*>& All();
    // Builds the visible sprites' records in drawing order: ascending sortingOrder, then descending
    // order as the fish are sorted.
    static void Collect(const ViewRect& rect, std::vector<RenderData>& out, Sheet sheet = Sheet::Units);
    // Draws one sheet's sprites in slices of at most 1023 with the sprite shader; returns the number
    // of draws.
    static int DrawAll(IRenderer& renderer, AtlasMaterial& material, const ViewRect& rect, Sheet sheet = Sheet::Units);
    // Draws the floor's sprites with the floor shader, each seen through `water`: its colour
    // (rgb) and how much of it lies between the eye and the floor (alpha).
    static int DrawFloor(IRenderer& renderer, AtlasMaterial& material, const ViewRect& rect, const Color& water);

    static constexpr const char* kShaderName = "Sprite";
    static constexpr const char* kFloorShaderName = "Floor";

    // Leaves the registry even when the world is torn down without lifecycle calls.
    ~SpriteRenderer() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace shoal
