/*
 * Repaints the fish of a flock world by kind, with a small random tint on some kinds. Run picks
 * the world, PrepareJob copies the colours, a seed and the marking into one job on the calling
 * thread, and Repaint hands that job to PaintChunk for each chunk in parallel. The workers only
 * read the job, so the palette's callbacks do not run on them. Palette and marking share one
 * ColorState; a job already prepared does not see later changes to it.
 */
#include "flock/UpdateBoidsColorSystem.h"

#include <climits>
#include <span>
#include <vector>

#include "flock/BoidComponents.h"
#include "flock/FishKind.h"
#include "flock/FlockWorld.h"
#include "flock/GameFishes.h"
#include "flock/XorShift32.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/ecs/ParallelForEachChunk.h"
#include "render/SpriteComponents.h"

namespace shoal {
namespace {

struct ColorState {
    FishPalette palette;
    bool signFish = false;
};

ColorState& updateBoidsColorSystemState() {
    return Locator<ColorState, ServiceTier::Game>::value();
}

// A chunk's own seed: the job's seed and the chunk's place mixed (murmur3's finaliser).
uint32_t ChunkSeed(uint32_t seed, size_t chunk) {
    // The + 1 lets chunk 0 contribute too; without it the product would be 0 there. The
    // multipliers are odd and each step can be undone in 32 bits, so different chunk numbers give
    // different seeds.
    uint32_t h = seed ^ (static_cast<uint32_t>(chunk) + 1u) * 0x9E3779B9u;
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

// Alpha comes from the base colour; tint.w has no effect.
Color Tinted(const Color& base, const float4& tint) {
    return Color(base.r * tint.x, base.g * tint.y, base.b * tint.z, base.a);
}

void PaintChunk(const ecs::ChunkView& chunk, size_t k, const UpdateBoidsColorSystem::UpdateColorJob& job) {
    const std::span<const BoidGroup> groups = chunk.Span<BoidGroup>();
    const std::span<Sprite_Data> sprites = chunk.Span<Sprite_Data>();
    XorShift32 random(ChunkSeed(job.Rand, k));
    float4 tint = job.R;
    for (size_t i = 0; i < sprites.size(); ++i) {
        const BoidGroup& g = groups[i];
        Sprite_Data& s = sprites[i];
        // Drawn before any branch, so a fish's tint depends on its place in the chunk and not on
        // the kinds or marks of the fish before it.
        const float u1 = random.NextFloat(), u2 = random.NextFloat(), u3 = random.NextFloat();
        // Each factor runs from 0.95 to about 1.05: a draw of 0 gives 0.95, a draw of 0.5 gives
        // 1.0.
        tint = float4(0.95f + 0.1f * u1, 0.95f + 0.1f * u2, 0.95f + 0.1f * u3, tint.w);
        // Tested before the kinds, so a marked fish turns white even if its kind is skipped below.
        if (job.Flag && g.name == g.target) {
            s.color = UpdateBoidsColorSystem::kMarkedColor;
            continue;
        }
        if (g.type == KindNumber(FishKind::RandomColour)) continue;
        if (g.type == KindNumber(FishKind::Power)) {
            s.color = UpdateBoidsColorSystem::kPowerColor;
        } else if (g.type == KindNumber(FishKind::Gold)) {
            s.color = Tinted(job.Gold, tint);
        } else {
            s.color = Tinted(job.Normal, tint);
        }
    }
}

}  // namespace

bool SignFish::IsSignFish() {
    return updateBoidsColorSystemState().signFish;
}

void SignFish::SetSignFish(bool on) {
    updateBoidsColorSystemState().signFish = on;
}

void UpdateBoidsColorSystem::SetPalette(FishPalette palette) {
    updateBoidsColorSystemState().palette = std::move(palette);
}

const FishPalette& UpdateBoidsColorSystem::Palette() {
    return updateBoidsColorSystemState().palette;
}

Color UpdateBoidsColorSystem::FishColor(int type) {
    const FishPalette& p = updateBoidsColorSystemState().palette;
    return p.fishColor ? p.fishColor(type) : Color(1, 1, 1, 1);
}

UpdateBoidsColorSystem::UpdateColorJob UpdateBoidsColorSystem::PrepareJob() {
    UpdateColorJob job;
    job.Rand = static_cast<uint32_t>(Random::Range(0, INT_MAX));
    job.Normal = FishColor(KindNumber(FishKind::Plain));
    job.Gold = FishColor(KindNumber(FishKind::Gold));
    job.Power = FishColor(KindNumber(FishKind::Power));
    const FishPalette& p = updateBoidsColorSystemState().palette;
    if (p.allGoldLevel && p.allGoldLevel()) {
        job.Normal = job.Gold;
        job.Power = job.Gold;
    }
    job.Flag = SignFish::IsSignFish();
    job.R = float4(1, 1, 1, 1);
    return job;
}

void UpdateBoidsColorSystem::Repaint(ecs::EntityManager& entities, const UpdateColorJob& job) {
    const std::vector<ecs::ChunkView> chunks = entities.Query<Sprite_Data, BoidGroup>().Chunks();
    if (chunks.empty()) return;
    // The job is captured by reference and must outlive the pass; k, the chunk's index in this
    // list, goes into its seed.
    ecs::ParallelForEachChunk(chunks, [&job](const ecs::ChunkView& chunk, size_t k) { PaintChunk(chunk, k, job); });
}

void UpdateBoidsColorSystem::Run(FlockWorld* world) {
    if (!world) world = GameFishes::World();
    if (!world) return;
    // Reached only with a world, so a call without one uses up no engine random number.
    Repaint(world->Entities(), PrepareJob());
}

void UpdateBoidsColorSystem::Reset() {
    updateBoidsColorSystemState() = ColorState{};
}

}  // namespace shoal
