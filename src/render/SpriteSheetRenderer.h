#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Renderer.h"
#include "platform/ecs/TransformComponents.h"
#include "render/AtlasMaterial.h"
#include "render/RenderData.h"
#include "render/SpriteComponents.h"
#include "render/ViewRect.h"

namespace shoal {

// Draws every sprite entity as an instanced, atlas-textured quad lying flat on the water:
// cull to the camera's rectangle, sort into drawing order, fill the instance arrays, draw in
// slices of at most 1023.
class SpriteSheetRenderer {
public:
    static constexpr int DRAW_MESH_INSTANCED_SLICE_COUNT = kMaxInstancesPerDraw;

    // Animation time scale (boosters slow fish down) and sprite size factor (the size booster).
    static inline float TimeScale = 1.0f;
    static inline float Scale = 1.0f;

    // A sprite that survived the cull: its drawing order and the entity it came from.
    struct SortKey {
        uint32_t key = 0;  // the order as an unsigned number that sorts ascending for descending order
        uint32_t index = 0;
    };

    // The instance arrays of one frame, in drawing order.
    struct InstanceArrays {
        std::vector<float4x4> matrices;
        std::vector<float4> uvs;
        std::vector<float4> colors;
        std::vector<int32_t> materials;
        size_t size() const { return matrices.size(); }
    };

    // Working memory of the cull and sort, kept from frame to frame. The kept sprites of each
    // stretch of entities are binned by key; bins are dealt out to parts of about equal size,
    // and each part is sorted and filled on its own.
    struct SortBuffers {
        std::vector<SortKey> front, back, third;
        std::vector<uint32_t> binCounts;   // per stretch, per bin
        std::vector<uint32_t> totals;      // per bin, all stretches
        std::vector<uint32_t> keptCounts;  // per stretch
        std::vector<uint32_t> partCounts;  // per stretch, per part
        std::vector<uint8_t> partOfBin;
        std::vector<size_t> partStart;  // first place of each part in the output, and the end
        size_t stretch = 0;             // entities per stretch
        size_t stretches = 0;
        size_t kept = 0;
        // Bins split the orders of sprites in view at height 0 evenly; orders beyond share the
        // first or the last bin.
        uint32_t nearKey = 0, farKey = 0;
        float nearOrder = 0, binsPerOrder = 0;
    };
    // Drawing pieces, each a function over the entities' arrays (one entry per entity).
    static float Yaw(const ecs::LocalToWorld& localToWorld);
    static float Order(const float3& position);
    static uint32_t OrderKey(float order);
    // Translation × rotation (90° about x, then −yaw about the vertical) × scale.
    static float4x4 SpriteMatrix(const ecs::LocalToWorld& localToWorld, const float3& scale);
    // Keeps the entities strictly inside `rect`, in entity order, with their keys; in parallel
    // over stretches of entities.
    static void Cull(std::span<const ecs::LocalToWorld> localToWorld, const ViewRect& rect, SortBuffers& buffers);
    // Sorts what Cull kept into descending order (equal orders in entity order) and fills the
    // instance arrays in that order, in parallel over parts of the output. The result does not
    // depend on the thread count.
    static void SortAndFill(SortBuffers& buffers, std::span<const ecs::LocalToWorld> localToWorld,
                            std::span<const Sprite_Data> sprites, InstanceArrays& out);
    // One draw per slice of at most 1023; returns the number of draws.
    static int DrawSlices(IRenderer& renderer, MeshId mesh, TextureId texture, const std::string& shader,
                          const InstanceArrays& instances);

    // The 1 × 1 quad, made once per renderer.
    MeshId QuadMesh(IRenderer& renderer);

    // The frame's instance arrays for these entities: cull, sort, fill.
    void Prepare(const ViewRect& rect, std::span<const ecs::LocalToWorld> localToWorld,
                 std::span<const Sprite_Data> sprites);
    // Draws what Prepare left with the atlas material; returns the number of draws.
    int DrawPrepared(IRenderer& renderer, AtlasMaterial& material);
    // Both at once.
    int Draw(IRenderer& renderer, AtlasMaterial& material, const ViewRect& rect,
             std::span<const ecs::LocalToWorld> localToWorld, std::span<const Sprite_Data> sprites);

    const InstanceArrays& LastInstances() const { return _instances; }

private:
    SortBuffers _sort;
    InstanceArrays _instances;
    IRenderer* _meshRenderer = nullptr;
    MeshId _quad = 0;
};

}  // namespace shoal
