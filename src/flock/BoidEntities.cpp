/*
 * Turns a type number and a count into sprite entities. Create settles the world and draws one
 * seed from the game's random source, the type picks one of three fixed rows, and the swarm maker
 * prepares the row's look once and then scatters copies with a generator of its own. No world, a
 * count below one, a look that cannot be prepared or an exception each give 0.
 */
#include "flock/BoidEntities.h"

#include <fmt/format.h>

#include <climits>
#include <exception>

#include "flock/BoidComponents.h"
#include "flock/FlockWorld.h"
#include "flock/GameFishes.h"
#include "flock/XorShift32.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace shoal {
namespace {

const GameFishes::Row kPlainRow{"fish", "simple_", 0, 7, 0.42f, 10, 1.0f, 5};
const GameFishes::Row kBubbleRow{"buble", "d_", 1, 6, 0.42f, 10, 1.0f, 5};
const GameFishes::Row kMarlinRow{"marlin", "marlin_", 7, 0, 0.75f, 20, 1.6f, 10};

const GameFishes::Row& SwarmRow(int type) {
    if (type == 1) return kBubbleRow;
    if (type == 2) return kMarlinRow;
    return kPlainRow;
}

int MakeSwarm(FlockWorld& world, const GameFishes::Row& row, int count, uint32_t seed) {
    detail::FishLook look;
    if (!detail::PrepareFishLook(row, look)) return 0;
    // One generator feeds the whole swarm in a fixed order, so adding or moving a draw changes the
    // fish that follow even with the same seed.
    XorShift32 random(seed);
    ecs::EntityManager& entities = world.Entities();
    constexpr float h = BoidEntities::kHalfSide;
    int made = 0;
    for (int i = 0; i < count; ++i) {
        const float x = -h + 2 * h * random.NextFloat();
        const float z = -h + 2 * h * random.NextFloat();
        const float3 position(x, 0, z);
        Sprite_Data sprite;
        sprite.uv = look.firstFrame.Uv;
        sprite.offsetX = -9;
        sprite.offsetY = 14;
        sprite.color = BoidEntities::kColor;
        // Sizes run from 0.75 up to 1.5 times the row's base scale.
        sprite.scale = float3(row.baseScale * (0.75f + 0.75f * random.NextFloat()));
        quaternion rotation;
        const ecs::LocalToWorld place = detail::RandomTransform(random, position, rotation);
        SpriteSheetAnimation_Data animation = look.animation;
        // A start frame drawn per fish keeps the swarm from animating in step.
        animation.currentFrame = random.NextInt(5);
        entities.CreateEntity(Boid{GameFishes::kFishBoid}, place, sprite, ecs::Translation{position},
                              ecs::Rotation{rotation}, animation, look.frames,
                              ecs::NonUniformScale{look.firstFrame.Size});
        ++made;
    }
    return made;
}

}  // namespace

int BoidEntities::Create(FlockWorld* world, int type, int count) {
    if (!world) world = GameFishes::World();
    if (!world || count < 1) return 0;
    const auto seed = static_cast<uint32_t>(Random::Range(0, INT_MAX));
    try {
        return MakeSwarm(*world, SwarmRow(type), count, seed);
    } catch (const std::exception&) {
        Log::Warning(fmt::format("[fish] create: {},{},0", type, count));
        return 0;
    }
}

void BoidEntities::Awake() {
    Create(nullptr, Type, spriteCount);
}

}  // namespace shoal
