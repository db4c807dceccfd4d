#pragma once

#include <functional>
#include <memory>

#include "flock/BoidSystem.h"
#include "flock/ECSController.h"
#include "flock/ECSFlockSettings.h"
#include "flock/LifeTimeBoidsSystem.h"
#include "flock/LifetimeSystem.h"
#include "flock/RemoveAllBoidsSystem.h"
#include "flock/RemoveGroupSystem.h"
#include "flock/SpawnRandomInSphereSystem.h"
#include "platform/ecs/CommandBufferSystem.h"
#include "platform/ecs/EntityManager.h"

namespace shoal {

class EntityMirror;

// The fish world: owns the entity store and runs the flock's simulation step in its fixed order.
// The frame function calls Step once a frame, after the components' updates.
class FlockWorld {
public:
    explicit FlockWorld(const ECSFlockSettings& settings = ECSFlockSettings::Shipped());
    ~FlockWorld();
    FlockWorld(const FlockWorld&) = delete;
    FlockWorld& operator=(const FlockWorld&) = delete;

    // The world scene components mirror into (the last one made).
    static FlockWorld* Current();

    // The simulation step, in order: scene mirrors copied in; controller; flocking and its events;
    // fade-out, countdown, sphere spawner; the renderer's group; deferred commands played back.
    void Step(float dt);  // t = Time::TimeSinceStart()
    void Step(float dt, double timeSinceStart);

    // The drawing systems' slot, run after the spawner and before playback.
    using GroupSlot = std::function<void(ecs::EntityManager&, ecs::CommandBufferSystem&, float dt)>;
    void SetRendererGroup(GroupSlot group) { _rendererGroup = std::move(group); }

    ecs::EntityManager& Entities() { return _entities; }
    ecs::CommandBufferSystem& EndSimulation() { return _barrier; }
    ECSFlockSettings& Settings() { return _settings; }
    ECSController& Controller() { return _controller; }
    BoidSystem& Boids() { return _boids; }
    RemoveGroupSystem& RemoveGroup() { return _removeGroup; }
    RemoveAllBoidsSystem& RemoveAllBoids() { return _removeAll; }
    SpawnRandomInSphereSystem& Spawner() { return _spawner; }

    // Scene objects' mirrors (see EntityMirror); they register themselves.
    void AddMirror(EntityMirror* mirror);
    void RemoveMirror(EntityMirror* mirror);

private:
    void SyncMirrors();

    ecs::EntityManager _entities;
    ecs::CommandBufferSystem _barrier;
    ECSFlockSettings _settings;
    ECSController _controller;
    BoidSystem _boids;
    LifeTimeBoidsSystem _lifeTimeBoids;
    LifetimeSystem _lifetime;
    RemoveGroupSystem _removeGroup;
    RemoveAllBoidsSystem _removeAll;
    SpawnRandomInSphereSystem _spawner;
    GroupSlot _rendererGroup;
    std::vector<EntityMirror*> _mirrors;
};

}  // namespace shoal
