#pragma once

#include <cstdint>
#include <functional>

#include "platform/Math.h"

namespace shoal {

class FlockWorld;

namespace ecs {
class EntityManager;
}

// The target-fish marking: while on, fish whose name id is the current mission's kind are drawn white.
class SignFish {
public:
    static bool IsSignFish();
    static void SetSignFish(bool on);
};

// Where the fish colours come from. The colour themes and the level type live above the flock, so
// their owner installs these; unset, every kind is white and no level is all gold.
struct FishPalette {
    std::function<Color(int type)> fishColor;  // the theme's colour of a kind
    std::function<bool()> allGoldLevel;        // plain and power fish are painted gold
};

// Repaints every fish (BoidGroup and Sprite_Data) in one parallel pass, with a small random tint per
// fish. Never runs by itself: only Run() paints.
class UpdateBoidsColorSystem {
public:
    static inline const Color kPowerColor{0.6f, 0.08f, 0.57f, 1.0f};
    static inline const Color kMarkedColor{1, 1, 1, 1};

    // The data of one repaint, picked on the main thread.
    struct UpdateColorJob {
        uint32_t Rand = 1;     // seeds the generators of the pass
        float4 R{1, 1, 1, 1};  // scratch tint
        bool Flag = false;     // the marking is on
        Color Normal{1, 1, 1, 1};
        Color Gold{1, 1, 1, 1};
        Color Power{1, 1, 1, 1};  // picked but unused: power fish keep their fixed colour
    };

    static void SetPalette(FishPalette palette);
    static const FishPalette& Palette();
    // The palette's colour of a kind (white without a palette).
    static Color FishColor(int type);

    // The job for a repaint now: engine-random seed, the palette's colours, the marking.
    static UpdateColorJob PrepareJob();
    // The pass itself. Each chunk of fish draws from its own generator, seeded from the job's seed and
    // the chunk's place, so the tints do not depend on the number of threads.
    static void Repaint(ecs::EntityManager& entities, const UpdateColorJob& job);
    // Runs the system once over the world (nullptr: the world the school factory uses). Returns when
    // the pass is done, so the frame's drawing reads the new colours.
    static void Run(FlockWorld* world = nullptr);

    static void Reset();  // no palette, marking off (tests)
};

}  // namespace shoal
