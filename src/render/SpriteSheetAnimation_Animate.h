#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "render/SpriteComponents.h"

namespace shoal {

// Steps sprite-sheet animations and size pulses.
class SpriteSheetAnimation_Animate {
public:
    // Where each entity's frame rectangles sit in a shared array of UvBuffer elements.
    struct FrameList {
        uint32_t first = 0;
        uint32_t count = 0;
    };

    enum class StepResult { Running, Finished };

    // One entity, dt already scaled; `frames` is its frame list (UvBuffer or UvFrame elements).
    // Finished: a Once animation showed its last frame; the caller tags the entity (through its
    // deferred commands) and stops animating it.
    template <typename Frame>
    static StepResult Step(SpriteSheetAnimation_Data& animation, Sprite_Data& sprite, std::span<const Frame> frames,
                           float dt) {
        bool advanced = false;
        const StepResult result = Advance(animation, sprite, dt, advanced);
        const auto frame = static_cast<size_t>(animation.currentFrame);
        if (advanced && animation.currentFrame >= 0 && frame < frames.size())
            sprite.uv = static_cast<float4>(frames[frame]);
        return result;
    }
    // The timing part of Step: `advanced` when the frame's rectangle is due to be shown again.
    static StepResult Advance(SpriteSheetAnimation_Data& animation, Sprite_Data& sprite, float dt, bool& advanced);

    // Every entity not yet finished (finished[i] == 0), with dt = deltaTime × SpriteSheetRenderer::TimeScale.
    // `newlyFinished` receives the indices (ascending) that finished in this step.
    static void Run(std::span<SpriteSheetAnimation_Data> animations, std::span<Sprite_Data> sprites,
                    std::span<const FrameList> frameLists, std::span<const UvBuffer> frames,
                    std::span<const uint8_t> finished, float deltaTime, std::vector<uint32_t>& newlyFinished);
};

}  // namespace shoal
