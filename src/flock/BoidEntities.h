#pragma once

#include <cstdint>

#include "platform/Math.h"
#include "platform/scene/Component.h"

namespace shoal {

class FlockWorld;

// A scene-placed swarm of drawn-only fish: when its object wakes it makes spriteCount sprite entities
// scattered over [-300, 300) in x and z, wherever the object stands. They carry no school data, so
// they neither swim, nor take colours, nor leave with a school.
class BoidEntities : public Component {
public:
    int Type = 0;  // 1: bubbles, 2: marlins, anything else: plain fish
    int spriteCount = 500;
    float2 spawnArea{100, 100};  // outlines the area in an editor; not read

    static constexpr float kHalfSide = 300;
    static inline const Color kColor{0.5f, 0.3f, 0.6f, 1.0f};

    // The swarm itself, in `world` (nullptr: the school factory's world); returns the entities made.
    static int Create(FlockWorld* world, int type, int count);

protected:
    void Awake() override;
};

}  // namespace shoal
