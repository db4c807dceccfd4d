/*
 * Keeps a list of the enabled sprite renderers and turns it into instanced draws, one sheet per
 * call. Enabling adds a renderer to the list; disabling, destroying or destructing it takes it
 * out. A draw call has Collect pick and sort the sheet's sprites in view, then copies the records
 * into instance arrays and hands them to the fish's slice drawing. The list holds plain pointers
 * and has no lock.
 */
#include "render/SpriteRenderer.h"

#include <algorithm>

#include "platform/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "render/ActorAtlas.h"
#include "render/Atlas.h"
#include "render/EnvAtlas.h"
#include "render/GameUtils.h"
#include "render/SpriteSheetRenderer.h"
#include "render/ViewRect.h"

namespace shoal {
namespace {

std::vector<SpriteRenderer*>& registry() {
    static std::vector<SpriteRenderer*> all;
    return all;
}

// Does nothing for a renderer not in the list, so disable, destroy and the destructor may all call
// it in turn. The others keep their order.
void Forget(SpriteRenderer* renderer) {
    auto& all = registry();
    all.erase(std::remove(all.begin(), all.end(), renderer), all.end());
}

// Carries the sorting order beside the record only for the sort; Collect strips it afterwards.
struct SortedRecord {
    int sortingOrder;
    RenderData data;
};

// Kept between calls so the arrays reuse their memory. `quad` is valid only for the `renderer`
// that made it.
struct DrawBuffers {
    std::vector<RenderData> records;
    SpriteSheetRenderer::InstanceArrays instances;
    IRenderer* renderer = nullptr;
    MeshId quad = 0;
};

}  // namespace

void SpriteRenderer::SetSprite(const std::string& spriteName, Sheet from) {
    sheet = from;
    Atlas& atlas = from == Sheet::Actors                          ? ActorAtlas::Instance()
                   : from == Sheet::Floor || from == Sheet::Marks ? EnvAtlas::Instance()
                                                                  : Atlas::Instance();
    region = atlas.GetUnitsUv(spriteName);
}

const std::vector<SpriteRenderer*>& SpriteRenderer::All() {
    return registry();
}

// Forgetting first keeps the list free of duplicates and moves a renderer enabled again to the
// end.
void SpriteRenderer::OnEnable() {
    Forget(this);
    registry().push_back(this);
}
SpriteRenderer::~SpriteRenderer() {
    Forget(this);
}
void SpriteRenderer::OnDisable() {
    Forget(this);
}
void SpriteRenderer::OnDestroy() {
    Forget(this);
}

void SpriteRenderer::Collect(const ViewRect& rect, std::vector<RenderData>& out, Sheet sheet) {
    std::vector<SortedRecord> records;
    // The fat booster swells what swims, not the ground under it.
    const float spriteScale = sheet == Sheet::Floor ? 1.0f : SpriteSheetRenderer::Scale;
    for (SpriteRenderer* sprite : registry()) {
        if (sprite->sheet != sheet) continue;
        const Transform& t = sprite->transform();
        const ecs::LocalToWorld localToWorld = ecs::LocalToWorld::FromMatrix(t.LocalToWorld());
        const float3 p = localToWorld.Position;
        if (!rect.Contains(p.x, p.z)) continue;
        const float3 lossy = t.lossyScale();
        // The quad lies flat, so its height runs along the object's z: size (2, 3) under scale
        // (1.5, 1, 2) gives (3, 6) before spriteScale.
        const float3 scale = float3(sprite->size.x * lossy.x, sprite->size.y * lossy.z, 1.0f) * spriteScale;
        RenderData data;
        data.order = SpriteSheetRenderer::Order(p);
        data.matrix = SpriteSheetRenderer::SpriteMatrix(localToWorld, scale);
        data.uv = sprite->region;
        data.color = sprite->color;
        records.push_back({sprite->sortingOrder, data});
    }
    // Full ties keep enabling order, so overlapping sprites don't swap from frame to frame.
    std::stable_sort(records.begin(), records.end(), [](const SortedRecord& a, const SortedRecord& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return PositionComparer{}(a.data, b.data);
    });
    out.clear();
    out.reserve(records.size());
    for (const SortedRecord& r : records) out.push_back(r.data);
}

namespace {

// One sheet's visible sprites in slices of at most 1023 with `shader`; every colour replaced by
// `color` when one is given.
int DrawSheet(IRenderer& renderer, AtlasMaterial& material, const ViewRect& rect, SpriteRenderer::Sheet sheet,
              const char* shader, const Color* color) {
    // Shared by every sheet and refilled on each call, so two calls must not overlap.
    static DrawBuffers buffers;
    SpriteRenderer::Collect(rect, buffers.records, sheet);
    if (buffers.records.empty()) return 0;
    auto& inst = buffers.instances;
    inst.matrices.clear();
    inst.uvs.clear();
    inst.colors.clear();
    inst.materials.clear();
    for (const RenderData& r : buffers.records) {
        inst.matrices.push_back(r.matrix);
        inst.uvs.push_back(r.uv);
        inst.colors.push_back(color ? *color : r.color);
        inst.materials.push_back(r.material);
    }
    // Made on the first draw with something to show, and again when another renderer is passed.
    if (buffers.renderer != &renderer || buffers.quad == 0) {
        buffers.quad = renderer.CreateMesh(GameUtils::GenerateQuadMesh(1, 1));
        buffers.renderer = &renderer;
    }
    // 2000 sprites make two draws, of 1023 and 977.
    return SpriteSheetRenderer::DrawSlices(renderer, buffers.quad, material.Texture(renderer), shader, inst);
}

}  // namespace

int SpriteRenderer::DrawAll(IRenderer& renderer, AtlasMaterial& material, const ViewRect& rect, Sheet sheet) {
    return DrawSheet(renderer, material, rect, sheet, kShaderName, nullptr);
}

// The water travels in the instance colour, so a floor sprite's own colour has no effect here.
int SpriteRenderer::DrawFloor(IRenderer& renderer, AtlasMaterial& material, const ViewRect& rect, const Color& water) {
    return DrawSheet(renderer, material, rect, Sheet::Floor, kFloorShaderName, &water);
}

}  // namespace shoal
