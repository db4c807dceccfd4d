#pragma once

#include <cstdint>

#include "platform/Math.h"

namespace shoal {

// Drawing data of one sprite entity (every fish carries one).
struct Sprite_Data {
    float4 uv{1, 1, 0, 0};  // atlas rectangle: width, height, x offset, y offset as texture fractions
    float offsetX = 0;      // pivot offset, carried but not read when drawing
    float offsetY = 0;
    float offsetZ = 0;
    int32_t material = 0;
    float4 color{1, 1, 1, 1};
    float3 scale{1, 1, 1};  // quad size in world units per axis
    float scaleAnim = 0;    // > 0: the animation step pulses scale instead of advancing frames
    float scaleBase = 0;
    float scaleSpeed = 0;
};

enum class AnimationRepetition : int32_t { Once = 0, Loop = 1 };

struct SpriteSheetAnimation_Data {
    AnimationRepetition repetition = AnimationRepetition::Loop;
    int32_t currentFrame = 0;
    int32_t frameCount = 0;
    float frameTimer = 0;
    float frameTimerMax = 0;
    float4 uv{1, 1, 0, 0};
    int32_t material = 0;
};

// Tag: a Once animation has shown its last frame.
struct SpriteSheetAnimationFinished {};

// One element of an entity's list of animation frame rectangles (the store keeps 8 inline).
struct UvBuffer {
    float4 Uv{1, 1, 0, 0};
    UvBuffer() = default;
    UvBuffer(const float4& uv) : Uv(uv) {}  // NOLINT(google-explicit-constructor): converts like a float4
    operator float4() const { return Uv; }  // NOLINT(google-explicit-constructor)
};
inline constexpr int kUvBufferInlineCapacity = 8;

struct LifetimeAlpha {
    float Max = 1;
    float4 FromColor{1, 1, 1, 1};
    float4 ToColor{1, 1, 1, 0};
};

// Countdown of particle-kind sprites; destroyed when strictly below 0.
struct ParticleLifetime {
    float Value = 0;
};

}  // namespace shoal
