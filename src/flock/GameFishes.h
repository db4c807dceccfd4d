#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/ecs/TransformComponents.h"
#include "render/SpriteComponents.h"
#include "render/SpriteData.h"
#include "render/UvFrames.h"

namespace shoal {

class FlockWorld;
class XorShift32;

// The fish-school factory: every fish of the game is made and removed here. One CreateFish call is
// one school of one kind under the caller's school id. Fish live in the flock world's entity store
// (FlockWorld::Current() unless SetWorld chose another); the factory keeps no fish of its own.
class GameFishes {
public:
    static constexpr int kMaxCount = 5000;    // a school of more creates nothing
    static constexpr int32_t kFishBoid = 42;  // the flock set of every game fish
    static constexpr float kSquare = 80;      // default half-side of the square fish start in
    static constexpr int32_t kTankGroup = 1;  // school id of the fish tank around the origin

    // One row of the kind catalogue.
    struct Row {
        std::string_view animation;
        std::string_view framePrefix;
        int firstFrame = 0;
        int lastFrame = 0;  // inclusive; below firstFrame for frames that run downwards
        float cycle = 0;    // seconds for one pass over every frame
        int32_t nameId = 10;
        float speed = 1;
        float baseScale = 5;
    };
    // The row of a kind; any number outside 2...11 (and 0, 1, 5) is the plain "fish" row. The
    // catalogue is the built-in one retuned by data/fishes.json, read on first use.
    static const Row& RowOf(int type);
    // Replaces the catalogue by the built-in one retuned by this text (a bad entry keeps its defaults,
    // with a log line).
    static void LoadCatalogue(std::string_view json);
    static std::vector<std::string> Frames(const Row& row);

    // What the factory reads from the game above the flock; an unset hook reads 0.
    struct Hooks {
        std::function<int()> missionKind;  // `type` of the current mission record: each new fish's target
    };
    static Hooks& hooks();
    // Where fish are made and removed; nullptr: FlockWorld::Current().
    static void SetWorld(FlockWorld* world);
    static FlockWorld* World();

    // One school of Count fish of kind Type, started uniformly in a square of half-side areaSize
    // around (centerX, centerZ). Count < 1 or > 5000 makes nothing (the latter with a warning).
    // Returns the number of fish made.
    static int CreateFish(int Type, int Count, int group, float centerX, float centerZ, float centerArea,
                          float areaSize);
    // A school of an engine-random size in [From, To) in the default square; returns the size drawn.
    static int CreateRandomFish(int Type, int From, int To, int group, float centerX, float centerZ, float centerArea);
    // Fills one map spawner, chosen by chance and by the level index (0 = the first level); after a
    // plain school every fish is repainted once.
    static void SpawnAt(float centerX, float centerZ, float area, int group, int maxFishes, int level);
    // Tops the fish tank around the origin (school id 1) up to fishInTank fish, the fish-tank upgrade's
    // size, counting the fish alive at the last flock update; later levels add big kinds.
    static void Spawn(int fishInTank, int level);

    // Every fish goes at the end of this simulation step.
    static void RemoveAll();
    // The schools' fish start fading out.
    static void RemoveByGroup(int group);
    static void RemoveByGroups(std::span<const int32_t> groups);

    static void Reset();  // no hooks, the current world, the catalogue read again (tests)
};

namespace detail {

// What CreateFish and the scene swarm (BoidEntities) share: the animation a row draws with.
struct FishLook {
    SpriteSheetAnimation_Data animation;  // the template, at frame 0
    SpriteData firstFrame;                // the first frame's rectangle and pixel size
    UvFrames frames;                      // every frame's rectangle
};
// Registers the row's animation with the atlas (a name keeps its first registration) and reads it
// back; false when the atlas has no such animation.
bool PrepareFishLook(const GameFishes::Row& row, FishLook& look);
// A uniformly random rotation (three draws), then a per-axis scale of 10u (three draws), at P.
ecs::LocalToWorld RandomTransform(XorShift32& random, const float3& position, quaternion& rotation);

}  // namespace detail

}  // namespace shoal
