/*
 * Derives a distinct named class from the ComponentDataProxyOf template for each wrapped
 * component; the classes add nothing of their own, so their behaviour comes from that template and
 * a new wrapper takes one line.
 */
#pragma once

#include "flock/BoidComponents.h"
#include "flock/ComponentDataProxy.h"
#include "render/SpriteComponents.h"

namespace shoal {

// The authoring wrappers of the flock's components, one per component.
class BoidProxy : public ComponentDataProxyOf<Boid> {};
class BoidTargetProxy : public ComponentDataProxyOf<BoidTarget> {};
class BoidObstacleProxy : public ComponentDataProxyOf<BoidObstacle> {};
class LifetimeProxy : public ComponentDataProxyOf<Lifetime> {};
class ProjectileProxy : public ComponentDataProxyOf<SpawnProjectile> {};
class SpawnRandomInSphereProxy : public ComponentDataProxyOf<SpawnRandomInSphere> {};
class SpriteDataProxy : public ComponentDataProxyOf<Sprite_Data> {};

}  // namespace shoal
