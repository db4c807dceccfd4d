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

    // One entity, dt already scaled. Finished: a Once animation showed its last frame; the caller
    // tags the entity (through its deferred commands) and stops animating it.
    static StepResult Step(SpriteSheetAnimation_Data& animation, Sprite_Data& sprite, std::span<const UvBuffer> frames,
                           float dt);

    // Every entity not yet finished (finished[i] == 0), with dt = deltaTime × SpriteSheetRenderer::TimeScale.
    // `newlyFinished` receives the indices (ascending) that finished in this step.
    static void Run(std::span<SpriteSheetAnimation_Data> animations, std::span<Sprite_Data> sprites,
                    std::span<const FrameList> frameLists, std::span<const UvBuffer> frames,
                    std::span<const uint8_t> finished, float deltaTime, std::vector<uint32_t>& newlyFinished);
};

}  // namespace shoal
