#include "render/SpriteSheetRenderer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "platform/jobs/JobSystem.h"
#include "render/GameUtils.h"

namespace shoal {
namespace {

constexpr int64_t kCullChunk = 8192;
constexpr int64_t kFillBatch = 2048;
constexpr int kRadixBits = 11;  // three passes cover the 32-bit key
constexpr int kBuckets = 1 << kRadixBits;

// Chunks of a parallel pass over n items: enough to keep every thread busy, fixed per n and
// thread count so the pass is a plain function of its input.
int64_t ChunkCount(int64_t n, int64_t minChunk) {
    const int64_t byThreads = static_cast<int64_t>(jobs::ThreadCount()) * 2;
    return std::clamp<int64_t>(n / minChunk, 1, std::max<int64_t>(1, byThreads));
}

}  // namespace

float SpriteSheetRenderer::Yaw(const ecs::LocalToWorld& m) { return std::atan2(m.Right.z, m.Forward.z); }

float SpriteSheetRenderer::Order(const float3& p) { return -(0.5f * p.z + std::abs(0.1f * p.y)); }

uint32_t SpriteSheetRenderer::OrderKey(float order) {
    // +0 and −0 are the same order.
    const auto bits = std::bit_cast<uint32_t>(order + 0.0f);
    const uint32_t ascending = (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
    return ~ascending;
}

float4x4 SpriteSheetRenderer::SpriteMatrix(const ecs::LocalToWorld& m, const float3& scale) {
    // Rotation by 90° about x, then by −yaw about the vertical: flat, facing up, its top edge
    // along the heading. cos and sin of the yaw come straight from the matrix, without atan2.
    const float cz = m.Forward.z;
    const float sz = m.Right.z;
    const float length = std::sqrt(cz * cz + sz * sz);
    const float c = length > 0 ? cz / length : 1.0f;  // cos(yaw)
    const float s = length > 0 ? -sz / length : 0.0f; // sin(−yaw)
    float4x4 out(0.0f);
    out[0] = float4(c * scale.x, 0, -s * scale.x, 0);
    out[1] = float4(s * scale.y, 0, c * scale.y, 0);
    out[2] = float4(0, -scale.z, 0, 0);
    out[3] = float4(m.Position, 1);
    return out;
}

void SpriteSheetRenderer::Cull(std::span<const ecs::LocalToWorld> localToWorld, const ViewRect& rect,
                               std::vector<SortKey>& kept, std::vector<SortKey>& scratch) {
    const auto n = static_cast<int64_t>(localToWorld.size());
    kept.clear();
    if (n == 0) return;
    const int64_t chunks = ChunkCount(n, kCullChunk);
    const int64_t chunkSize = (n + chunks - 1) / chunks;
    scratch.resize(static_cast<size_t>(n));
    std::vector<int64_t> counts(static_cast<size_t>(chunks), 0);

    // Each chunk packs its survivors at the start of its own stretch of the scratch array.
    jobs::ParallelFor(0, chunks, 1, [&](int64_t begin, int64_t end) {
        for (int64_t c = begin; c < end; ++c) {
            const int64_t first = c * chunkSize;
            const int64_t last = std::min(n, first + chunkSize);
            SortKey* out = scratch.data() + first;
            int64_t count = 0;
            for (int64_t i = first; i < last; ++i) {
                const float3& p = localToWorld[static_cast<size_t>(i)].Position;
                const bool inside = rect.xMin < p.x && p.x < rect.xMax && rect.zMin < p.z && p.z < rect.zMax;
                out[count] = {OrderKey(Order(p)), static_cast<uint32_t>(i)};
                count += inside ? 1 : 0;
            }
            counts[static_cast<size_t>(c)] = count;
        }
    });

    std::vector<int64_t> offsets(static_cast<size_t>(chunks), 0);
    int64_t total = 0;
    for (int64_t c = 0; c < chunks; ++c) {
        offsets[static_cast<size_t>(c)] = total;
        total += counts[static_cast<size_t>(c)];
    }
    kept.resize(static_cast<size_t>(total));
    jobs::ParallelFor(0, chunks, 1, [&](int64_t begin, int64_t end) {
        for (int64_t c = begin; c < end; ++c) {
            const auto from = scratch.begin() + c * chunkSize;
            std::copy(from, from + counts[static_cast<size_t>(c)], kept.begin() + offsets[static_cast<size_t>(c)]);
        }
    });
}

void SpriteSheetRenderer::Sort(std::vector<SortKey>& keys, std::vector<SortKey>& scratch) {
    // Least-significant-digit radix sort: stable, so equal orders stay in entity order, and the
    // same for every thread count. Each pass: per-chunk histograms, offsets, scatter.
    const auto n = static_cast<int64_t>(keys.size());
    if (n < 2) return;
    scratch.resize(keys.size());
    // One chunk per thread: each pass is memory-bound, and fewer chunks mean fewer histograms.
    const int64_t chunks = std::clamp<int64_t>(n / 16384, 1, jobs::ThreadCount());
    const int64_t chunkSize = (n + chunks - 1) / chunks;
    std::vector<std::array<uint32_t, kBuckets>> histograms(static_cast<size_t>(chunks));

    SortKey* from = keys.data();
    SortKey* to = scratch.data();
    for (int shift = 0; shift < 32; shift += kRadixBits) {
        jobs::ParallelFor(0, chunks, 1, [&](int64_t begin, int64_t end) {
            for (int64_t c = begin; c < end; ++c) {
                auto& h = histograms[static_cast<size_t>(c)];
                h.fill(0);
                const int64_t last = std::min(n, (c + 1) * chunkSize);
                for (int64_t i = c * chunkSize; i < last; ++i) ++h[(from[i].key >> shift) & (kBuckets - 1)];
            }
        });
        // A digit every key shares moves nothing: skip the pass.
        std::array<uint32_t, kBuckets> totals{};
        for (const auto& h : histograms) {
            for (int b = 0; b < kBuckets; ++b) totals[static_cast<size_t>(b)] += h[static_cast<size_t>(b)];
        }
        if (std::any_of(totals.begin(), totals.end(), [n](uint32_t t) { return t == static_cast<uint32_t>(n); })) {
            continue;
        }
        uint32_t running = 0;
        for (int b = 0; b < kBuckets; ++b) {
            for (auto& h : histograms) {
                const uint32_t count = h[static_cast<size_t>(b)];
                h[static_cast<size_t>(b)] = running;
                running += count;
            }
        }
        jobs::ParallelFor(0, chunks, 1, [&](int64_t begin, int64_t end) {
            for (int64_t c = begin; c < end; ++c) {
                auto& h = histograms[static_cast<size_t>(c)];
                const int64_t last = std::min(n, (c + 1) * chunkSize);
                for (int64_t i = c * chunkSize; i < last; ++i) to[h[(from[i].key >> shift) & (kBuckets - 1)]++] = from[i];
            }
        });
        std::swap(from, to);
    }
    if (from != keys.data()) keys.swap(scratch);  // an odd number of passes ends in the scratch array
}

void SpriteSheetRenderer::Fill(std::span<const SortKey> sorted, std::span<const ecs::LocalToWorld> localToWorld,
                               std::span<const Sprite_Data> sprites, InstanceArrays& out) {
    const size_t n = sorted.size();
    out.matrices.resize(n);
    out.uvs.resize(n);
    out.colors.resize(n);
    out.materials.resize(n);
    const float scale = Scale;
    jobs::ParallelFor(0, static_cast<int64_t>(n), kFillBatch, [&](int64_t begin, int64_t end) {
        for (int64_t i = begin; i < end; ++i) {
            const auto k = static_cast<size_t>(i);
            // The sorted order reads the entities' arrays at random: ask for them a little ahead.
            if (k + 8 < n) {
                const uint32_t ahead = sorted[k + 8].index;
                __builtin_prefetch(&localToWorld[ahead]);
                __builtin_prefetch(&sprites[ahead]);
                __builtin_prefetch(reinterpret_cast<const char*>(&sprites[ahead]) + 64);
            }
            const uint32_t e = sorted[k].index;
            const Sprite_Data& sprite = sprites[e];
            out.matrices[k] = SpriteMatrix(localToWorld[e], sprite.scale * scale);
            out.uvs[k] = sprite.uv;
            out.colors[k] = sprite.color;
            out.materials[k] = sprite.material;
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
    Cull(localToWorld.first(count), rect, _kept, _scratch);
    Sort(_kept, _scratch);
    Fill(_kept, localToWorld, sprites, _instances);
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
