/*
 * Advances sprite colours, particle countdowns and animation frames chunk by chunk, then prepares
 * the instance arrays that a later draw call sends to the renderer. Entity destruction and the
 * finished tag are recorded in a command buffer instead of being applied while chunks are walked.
 * On steps that draw, transforms and sprites are copied into two arrays where one index means the
 * same entity, which the cull and sort rely on.
 */
#include "render/SpriteSheetRendererGroup.h"

#include <cstring>

#include "platform/Engine.h"
#include "platform/ecs/CommandBufferSystem.h"
#include "platform/ecs/EntityCommandBuffer.h"
#include "platform/ecs/EntityManager.h"
#include "platform/ecs/ParallelForEachChunk.h"
#include "platform/jobs/JobSystem.h"
#include "render/Atlas.h"
#include "render/Camera.h"
#include "render/LifetimeAlphaSystem.h"
#include "render/ParticleLifetimeSystem.h"
#include "render/SpriteSheetAnimation_Animate.h"
#include "render/UvFrames.h"

namespace shoal {

// The default rectangle has every edge at 0, and the cull compares strictly, so no position can
// pass 0 < x < 0.
ViewRect SpriteSheetRendererGroup::CurrentView() const {
    if (_hasFixedView) return _fixedView;
    const Camera* camera = Camera::main();
    // No camera: nothing is in view.
    return camera ? camera->VisibleRect(camera->aspect()) : ViewRect{};
}

void SpriteSheetRendererGroup::Update(ecs::EntityManager& entities, ecs::CommandBufferSystem& endSimulation,
                                      float deltaTime) {
    // Colour first and animation next, so the cull below sees this frame's values.
    entities.Query<LifetimeAlpha, Sprite_Data, ParticleLifetime>().ForEachChunk([](const ecs::ChunkView& c) {
        LifetimeAlphaSystem::Run(c.Span<LifetimeAlpha>(), c.Span<ParticleLifetime>(), c.Span<Sprite_Data>());
    });

    ecs::EntityCommandBuffer& commands = endSimulation.CreateCommandBuffer();
    entities.Query<ParticleLifetime>().ForEachChunk([&](const ecs::ChunkView& c) {
        ParticleLifetimeSystem::Run(c.Span<ParticleLifetime>(), deltaTime, _expired);
        // Rows count from the start of their chunk, so BaseIndex() is added to get the place in
        // the whole query: row 5 of a chunk based at 300 gives 305.
        for (const uint32_t row : _expired) {
            commands.DestroyEntity(c.BaseIndex() + row, c.EntityAt(static_cast<int>(row)));
        }
    });

    // TimeScale slows only the animation; the particle countdown above takes the unscaled
    // deltaTime.
    const float dt = deltaTime * SpriteSheetRenderer::TimeScale;
    auto animated = entities.Query<SpriteSheetAnimation_Data, Sprite_Data, UvFrames>();
    // Entities that already carry the finished tag are not stepped again, though the gathering
    // query below still includes them, so they stay drawn.
    animated.Without<SpriteSheetAnimationFinished>();
    for (const ecs::ChunkView& c : animated.Chunks()) {
        auto* animations = c.Column<SpriteSheetAnimation_Data>();
        auto* sprites = c.Column<Sprite_Data>();
        auto* frames = c.Column<UvFrames>();
        jobs::ParallelFor(0, c.Count(), 1024, [&](int64_t begin, int64_t end) {
            for (int64_t row = begin; row < end; ++row) {
                const UvFrames& list = frames[row];
                const auto result = SpriteSheetAnimation_Animate::Step(
                    animations[row], sprites[row],
                    std::span<const UvFrame>(list.data(), static_cast<size_t>(list.Length())), dt);
                if (result == SpriteSheetAnimation_Animate::StepResult::Finished) {
                    commands.AddComponent(c.BaseIndex() + row, c.EntityAt(static_cast<int>(row)),
                                          SpriteSheetAnimationFinished{});
                }
            }
        });
    }

    // Gather the drawn entities into plain arrays, chunk by chunk at their query index; culled and
    // sorted only for a step that draws (a window runs several steps a picture, headless runs more).
    if (!Engine::StepDraws()) return;
    const auto drawn = entities.Query<ecs::LocalToWorld, Sprite_Data>();
    const std::vector<ecs::ChunkView> chunks = drawn.Chunks();
    int64_t total = 0;
    for (const auto& c : chunks) total += c.Count();
    // Both arrays get their full size before the parallel copy, since growing them there would
    // move storage under other workers. Each chunk then writes its own range: after a chunk of
    // 100, the next starts at 100.
    _positions.resize(static_cast<size_t>(total));
    _sprites.resize(static_cast<size_t>(total));
    ecs::ParallelForEachChunk(chunks, [&](const ecs::ChunkView& c) {
        const auto at = static_cast<size_t>(c.BaseIndex());
        const auto n = static_cast<size_t>(c.Count());
        std::memcpy(static_cast<void*>(&_positions[at]), c.Column<ecs::LocalToWorld>(), n * sizeof(ecs::LocalToWorld));
        std::memcpy(static_cast<void*>(&_sprites[at]), c.Column<Sprite_Data>(), n * sizeof(Sprite_Data));
    });
    _renderer.Prepare(CurrentView(), _positions, _sprites);
}

// On a step that skipped Prepare, this repeats the arrays of the last one that ran it.
int SpriteSheetRendererGroup::Draw(IRenderer& renderer) {
    return _renderer.DrawPrepared(renderer, Atlas::Instance().GetMaterial(0));
}

}  // namespace shoal
