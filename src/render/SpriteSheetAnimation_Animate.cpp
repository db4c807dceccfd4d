/*
 * Steps frame animations and size pulses for whole arrays of entities in parallel. Run scales the
 * time step and passes each unfinished entity to Step, which takes the timing from Advance and
 * copies the due frame's rectangle into the sprite. Run only reports finished entities: until the
 * caller marks them in `finished`, they are stepped and reported again.
 */
#include "render/SpriteSheetAnimation_Animate.h"

#include <algorithm>
#include <cmath>

#include "platform/jobs/JobSystem.h"
#include "platform/jobs/ParallelQueue.h"
#include "render/SpriteSheetRenderer.h"

namespace shoal {

SpriteSheetAnimation_Animate::StepResult SpriteSheetAnimation_Animate::Advance(SpriteSheetAnimation_Data& animation,
                                                                               Sprite_Data& sprite, float dt,
                                                                               bool& advanced) {
    advanced = false;
    // Also keeps the modulo below from dividing by zero.
    if (animation.frameCount < 1) return StepResult::Running;
    animation.frameTimer += dt;

    // The timer is never wound back here, as it is the sine's phase. Base 1 with scaleAnim 0.2
    // swings between 0.8 and 1.2.
    if (sprite.scaleAnim > 0) {
        // A pulsing sprite: its size breathes and its frame never moves.
        const double s = static_cast<double>(sprite.scaleBase) +
                         static_cast<double>(sprite.scaleAnim) * std::sin(static_cast<double>(animation.frameTimer) *
                                                                          static_cast<double>(sprite.scaleSpeed));
        sprite.scale = float3(static_cast<float>(s));
        return StepResult::Running;
    }

    if (animation.frameTimer < animation.frameTimerMax) return StepResult::Running;
    // The remainder carries over: 0.12 against a limit of 0.1 leaves 0.02.
    animation.frameTimer -= animation.frameTimerMax;  // at most one frame per step

    StepResult result = StepResult::Running;
    // The frame index stays on the last frame, and `advanced` still has its rectangle written.
    if (animation.repetition == AnimationRepetition::Once && animation.currentFrame + 1 >= animation.frameCount) {
        result = StepResult::Finished;
    } else {
        // Fish start on a random frame that may lie beyond a short animation: wrap into range.
        const int64_t next = (static_cast<int64_t>(animation.currentFrame) + 1) % animation.frameCount;
        animation.currentFrame = static_cast<int32_t>(next < 0 ? next + animation.frameCount : next);
    }

    advanced = true;
    return result;
}

void SpriteSheetAnimation_Animate::Run(std::span<SpriteSheetAnimation_Data> animations, std::span<Sprite_Data> sprites,
                                       std::span<const FrameList> frameLists, std::span<const UvBuffer> frames,
                                       std::span<const uint8_t> finished, float deltaTime,
                                       std::vector<uint32_t>& newlyFinished) {
    newlyFinished.clear();
    const float dt = deltaTime * SpriteSheetRenderer::TimeScale;
    const auto count = static_cast<int64_t>(std::min({animations.size(), sprites.size(), frameLists.size()}));
    jobs::ParallelQueue<uint32_t> done;
    jobs::ParallelFor(0, count, 2048, [&](int64_t begin, int64_t end) {
        for (int64_t i = begin; i < end; ++i) {
            const auto k = static_cast<size_t>(i);
            // Entities past the end of `finished` count as unfinished.
            if (k < finished.size() && finished[k] != 0) continue;
            const FrameList list = frameLists[k];
            std::span<const UvBuffer> own;
            // A list reaching past `frames` stays empty: the timing runs on, but the sprite keeps
            // its rectangle.
            if (static_cast<size_t>(list.first) + list.count <= frames.size())
                own = frames.subspan(list.first, list.count);
            if (Step<UvBuffer>(animations[k], sprites[k], own, dt) == StepResult::Finished)
                done.Enqueue(i, static_cast<uint32_t>(i));
        }
    });
    if (!done.Empty()) newlyFinished = done.Drain();
}

}  // namespace shoal
