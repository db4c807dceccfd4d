#include "render/SpriteSheetRenderer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>

#include "platform/jobs/JobSystem.h"
#include "platform/jobs/RadixSort.h"
#include "render/GameUtils.h"

namespace shoal {
namespace {

using SortKey = SpriteSheetRenderer::SortKey;
using SortBuffers = SpriteSheetRenderer::SortBuffers;

constexpr size_t kMinStretch = 2048;   // entities per cull task, at least
constexpr size_t kMinPart = 2048;      // sprites per sort-and-fill task, at least
constexpr size_t kMaxTasks = 64;       // parts are numbered in a byte
constexpr size_t kPartsPerThread = 4;  // so a held-up thread leaves its share to the others
constexpr uint32_t kBins = 2048;

size_t TaskCount(size_t items, size_t minItems, size_t perThread) {
    const size_t threads = static_cast<size_t>(std::max(1, jobs::ThreadCount()));
    return std::clamp<size_t>(items / minItems, 1, std::min(threads * perThread, kMaxTasks));
}

float OrderOfKey(uint32_t key) {
    const uint32_t ascending = ~key;
    return std::bit_cast<float>((ascending & 0x80000000u) ? ascending ^ 0x80000000u : ~ascending);
}

// The bin of a sprite with this key and order: monotonic in the key, so a bin's keys all sort
// after the previous bin's. The orders past either end of the view, and any NaN, go by their key.
uint32_t BinOf(uint32_t key, float order, const SortBuffers& b) {
    constexpr float kLast = static_cast<float>(kBins - 1);
    float t = (b.nearOrder - order) * b.binsPerOrder;
    t = t > 0.0f ? t : 0.0f;
    t = t < kLast ? t : kLast;
    const uint32_t bin = static_cast<uint32_t>(t);
    return key <= b.nearKey ? 0 : key >= b.farKey ? kBins - 1 : bin;
}

// Sorts a part's keys on just the bits in which they differ; stable, so equal keys stay in the order they came.
// Returns where the sorted keys ended up.
SortKey* SortPart(SortKey* keys, SortKey* scratch, size_t count) {
    if (count < 2) return keys;
    auto keyOf = [](const SortKey& k) { return k.key; };
    const auto [lo, hi] = jobs::KeyRange(keys, count, keyOf);
    return jobs::RadixSort(keys, scratch, count, lo, hi, keyOf);
}

// Instance data for the sorted keys, written from place `at` on.
void FillSorted(const SortKey* sorted, size_t count, size_t at, std::span<const ecs::LocalToWorld> localToWorld,
                std::span<const Sprite_Data> sprites, float scale, SpriteSheetRenderer::InstanceArrays& out) {
    float4x4* matrices = out.matrices.data() + at;
    float4* uvs = out.uvs.data() + at;
    float4* colors = out.colors.data() + at;
    int32_t* materials = out.materials.data() + at;
    for (size_t k = 0; k < count; ++k) {
        // The sorted order reads the entities' arrays at random: ask for them a little ahead.
        if (k + 8 < count) {
            const uint32_t ahead = sorted[k + 8].index;
            __builtin_prefetch(&localToWorld[ahead]);
            __builtin_prefetch(&sprites[ahead]);
            __builtin_prefetch(reinterpret_cast<const char*>(&sprites[ahead]) + 64);
        }
        const uint32_t e = sorted[k].index;
        const Sprite_Data& sprite = sprites[e];
        matrices[k] = SpriteSheetRenderer::SpriteMatrix(localToWorld[e], sprite.scale * scale);
        uvs[k] = sprite.uv;
        colors[k] = sprite.color;
        materials[k] = sprite.material;
    }
}

// Deals the bins out to `parts` parts in key order, each part about the same number of sprites.
void ChooseParts(SortBuffers& b, size_t parts) {
    b.totals.assign(kBins, 0);
    for (size_t s = 0; s < b.stretches; ++s) {
        const uint32_t* h = b.binCounts.data() + s * kBins;
        for (uint32_t bin = 0; bin < kBins; ++bin) b.totals[bin] += h[bin];
    }
    b.partOfBin.resize(kBins);
    b.partStart.assign(parts + 1, 0);
    size_t before = 0;
    size_t part = 0;
    for (uint32_t bin = 0; bin < kBins; ++bin) {
        // The part where the sprites before this bin end: floor(before × parts / kept), without a division per bin.
        while (part + 1 < parts && before * parts >= (part + 1) * b.kept) ++part;
        b.partOfBin[bin] = static_cast<uint8_t>(part);
        before += b.totals[bin];
        b.partStart[part + 1] += b.totals[bin];
    }
    for (size_t t = 0; t < parts; ++t) b.partStart[t + 1] += b.partStart[t];
}

// Moves each stretch's kept sprites from `front` into `back`, grouped by part and in entity
// order within a group.
void GroupByPart(SortBuffers& b, size_t parts) {
    b.partCounts.assign(b.stretches * parts, 0);
    jobs::ParallelFor(0, static_cast<int64_t>(b.stretches), 1, [&](int64_t begin, int64_t end) {
        for (auto s = static_cast<size_t>(begin); s < static_cast<size_t>(end); ++s) {
            const uint32_t* h = b.binCounts.data() + s * kBins;
            uint32_t* counts = b.partCounts.data() + s * parts;
            for (uint32_t bin = 0; bin < kBins; ++bin) counts[b.partOfBin[bin]] += h[bin];
            std::array<uint32_t, kMaxTasks> next;
            uint32_t running = 0;
            for (size_t t = 0; t < parts; ++t) {
                next[t] = running;
                running += counts[t];
            }
            const SortKey* from = b.front.data() + s * b.stretch;
            SortKey* to = b.back.data() + s * b.stretch;
            for (uint32_t i = 0; i < b.keptCounts[s]; ++i) {
                const SortKey k = from[i];
                to[next[b.partOfBin[BinOf(k.key, OrderOfKey(k.key), b)]]++] = k;
            }
        }
    });
}

}  // namespace

float SpriteSheetRenderer::Yaw(const ecs::LocalToWorld& m) {
    return std::atan2(m.Right.z, m.Forward.z);
}

float SpriteSheetRenderer::Order(const float3& p) {
    return -(0.5f * p.z + std::abs(0.1f * p.y));
}

uint32_t SpriteSheetRenderer::OrderKey(float order) {
    // +0 and −0 are the same order. Negative floats flip all bits, positive ones the sign bit,
    // then all is flipped once more for descending order; done with masks, not a branch.
    const auto bits = std::bit_cast<uint32_t>(order + 0.0f);
    const uint32_t flip = static_cast<uint32_t>(static_cast<int32_t>(bits) >> 31) | 0x80000000u;
    return ~(bits ^ flip);
}

float4x4 SpriteSheetRenderer::SpriteMatrix(const ecs::LocalToWorld& m, const float3& scale) {
    // Rotation by 90° about x, then by −yaw about the vertical: flat, facing up, its top edge
    // along the heading. cos and sin of the yaw come straight from the matrix, without atan2.
    const float cz = m.Forward.z;
    const float sz = m.Right.z;
    const float length = std::sqrt(cz * cz + sz * sz);
    const float c = length > 0 ? cz / length : 1.0f;   // cos(yaw)
    const float s = length > 0 ? -sz / length : 0.0f;  // sin(−yaw)
    float4x4 out(0.0f);
    out[0] = float4(c * scale.x, 0, -s * scale.x, 0);
    out[1] = float4(s * scale.y, 0, c * scale.y, 0);
    out[2] = float4(0, -scale.z, 0, 0);
    out[3] = float4(m.Position, 1);
    return out;
}

void SpriteSheetRenderer::Cull(std::span<const ecs::LocalToWorld> localToWorld, const ViewRect& rect,
                               SortBuffers& buffers) {
    // Entity indices travel as 32 bits.
    const size_t n = std::min<size_t>(localToWorld.size(), std::numeric_limits<uint32_t>::max());
    SortBuffers& b = buffers;
    b.kept = 0;
    b.stretches = 0;
    if (n == 0) return;
    b.front.resize(n);
    b.back.resize(n);
    b.third.resize(n);
    b.stretches = TaskCount(n, kMinStretch, 1);
    b.stretch = (n + b.stretches - 1) / b.stretches;
    b.binCounts.resize(b.stretches * kBins);
    b.keptCounts.resize(b.stretches);
    // Sprites in view at height 0 have keys from the nearest edge's to the farthest edge's.
    b.nearOrder = -(0.5f * rect.zMin);
    const float farOrder = -(0.5f * rect.zMax);
    b.nearKey = OrderKey(b.nearOrder);
    b.farKey = OrderKey(farOrder);
    const float perOrder = static_cast<float>(kBins) / (b.nearOrder - farOrder);
    b.binsPerOrder = std::isfinite(perOrder) && perOrder > 0 ? perOrder : 0.0f;

    jobs::ParallelFor(0, static_cast<int64_t>(b.stretches), 1, [&](int64_t begin, int64_t end) {
        for (auto s = static_cast<size_t>(begin); s < static_cast<size_t>(end); ++s) {
            const size_t first = std::min(n, s * b.stretch);
            const size_t last = std::min(n, first + b.stretch);
            SortKey* out = b.front.data() + first;
            uint32_t* bins = b.binCounts.data() + s * kBins;
            std::fill_n(bins, kBins, 0u);
            uint32_t kept = 0;
            for (size_t i = first; i < last; ++i) {
                const float3& p = localToWorld[i].Position;
                // Branch-free: a sprite's side of the border is as unpredictable as its order's sign.
                const uint32_t inside = static_cast<uint32_t>(rect.xMin < p.x) &
                                        static_cast<uint32_t>(p.x < rect.xMax) &
                                        static_cast<uint32_t>(rect.zMin < p.z) & static_cast<uint32_t>(p.z < rect.zMax);
                const float order = Order(p);
                const uint32_t key = OrderKey(order);
                out[kept] = {key, static_cast<uint32_t>(i)};
                bins[BinOf(key, order, b)] += inside;
                kept += inside;
            }
            b.keptCounts[s] = kept;
        }
    });
    for (size_t s = 0; s < b.stretches; ++s) b.kept += b.keptCounts[s];
}

void SpriteSheetRenderer::SortAndFill(SortBuffers& buffers, std::span<const ecs::LocalToWorld> localToWorld,
                                      std::span<const Sprite_Data> sprites, InstanceArrays& out) {
    SortBuffers& b = buffers;
    const size_t total = b.kept;
    out.matrices.resize(total);
    out.uvs.resize(total);
    out.colors.resize(total);
    out.materials.resize(total);
    if (total == 0) return;

    const size_t parts = TaskCount(total, kMinPart, kPartsPerThread);
    if (parts > 1) {
        ChooseParts(b, parts);
        GroupByPart(b, parts);
    } else {
        b.partStart = {0, total};
    }

    const float scale = Scale;
    jobs::ParallelFor(0, static_cast<int64_t>(parts), 1, [&](int64_t begin, int64_t end) {
        for (auto t = static_cast<size_t>(begin); t < static_cast<size_t>(end); ++t) {
            const size_t at = b.partStart[t];
            const size_t count = b.partStart[t + 1] - at;
            if (count == 0) continue;
            // The part's sprites of every stretch, in stretch order: entity order.
            std::array<std::pair<SortKey*, uint32_t>, kMaxTasks> pieces;
            size_t pieceCount = 0;
            for (size_t s = 0; s < b.stretches; ++s) {
                SortKey* from = (parts > 1 ? b.back.data() : b.front.data()) + s * b.stretch;
                uint32_t size = b.keptCounts[s];
                if (parts > 1) {
                    const uint32_t* counts = b.partCounts.data() + s * parts;
                    for (size_t u = 0; u < t; ++u) from += counts[u];
                    size = counts[t];
                }
                if (size > 0) pieces[pieceCount++] = {from, size};
            }
            SortKey* keys = pieces[0].first;
            SortKey* scratch = b.third.data() + at;
            if (pieceCount > 1) {
                keys = b.third.data() + at;
                scratch = (parts > 1 ? b.front.data() : b.back.data()) + at;
                SortKey* to = keys;
                for (size_t p = 0; p < pieceCount; ++p) to = std::copy_n(pieces[p].first, pieces[p].second, to);
            }
            FillSorted(SortPart(keys, scratch, count), count, at, localToWorld, sprites, scale, out);
        }
    });
}

int SpriteSheetRenderer::DrawSlices(IRenderer& renderer, MeshId mesh, TextureId texture, const std::string& shader,
                                    const InstanceArrays& instances) {
    int draws = 0;
    const size_t n = instances.size();
    for (size_t first = 0; first < n; first += DRAW_MESH_INSTANCED_SLICE_COUNT) {
        const size_t k = std::min<size_t>(DRAW_MESH_INSTANCED_SLICE_COUNT, n - first);
        InstancedDraw draw;
        draw.mesh = mesh;
        draw.texture = texture;
        draw.shader = shader;
        draw.matrices = std::span<const float4x4>(instances.matrices).subspan(first, k);
        draw.uvs = std::span<const float4>(instances.uvs).subspan(first, k);
        draw.colors = std::span<const float4>(instances.colors).subspan(first, k);
        renderer.DrawMeshInstanced(draw);
        ++draws;
    }
    return draws;
}

MeshId SpriteSheetRenderer::QuadMesh(IRenderer& renderer) {
    if (_meshRenderer != &renderer || _quad == 0) {
        _quad = renderer.CreateMesh(GameUtils::GenerateQuadMesh(1, 1));
        _meshRenderer = &renderer;
    }
    return _quad;
}

void SpriteSheetRenderer::Prepare(const ViewRect& rect, std::span<const ecs::LocalToWorld> localToWorld,
                                  std::span<const Sprite_Data> sprites) {
    const auto count = std::min(localToWorld.size(), sprites.size());
    Cull(localToWorld.first(count), rect, _sort);
    SortAndFill(_sort, localToWorld, sprites, _instances);
}

int SpriteSheetRenderer::DrawPrepared(IRenderer& renderer, AtlasMaterial& material) {
    if (_instances.size() == 0) return 0;
    return DrawSlices(renderer, QuadMesh(renderer), material.Texture(renderer), material.shader(), _instances);
}

int SpriteSheetRenderer::Draw(IRenderer& renderer, AtlasMaterial& material, const ViewRect& rect,
                              std::span<const ecs::LocalToWorld> localToWorld, std::span<const Sprite_Data> sprites) {
    Prepare(rect, localToWorld, sprites);
    return DrawPrepared(renderer, material);
}

}  // namespace shoal
