/*
 * Runs one frame of the fish simulation over a single entity store. The constructor hands that
 * store to the systems working on it and makes the new world current. In Step the destroys of the
 * fade-out and the countdown are only recorded in _barrier, so those fish still exist until the
 * closing playback.
 */
#include "flock/FlockWorld.h"

#include <algorithm>

#include "flock/EntityMirror.h"
#include "platform/Time.h"

namespace shoal {
namespace {
FlockWorld* g_current = nullptr;
}  // namespace

FlockWorld::FlockWorld(const ECSFlockSettings& settings)
    : _settings(settings),
      _controller(&_settings),
      _boids(_entities, _barrier),
      _lifeTimeBoids(_entities),
      _lifetime(_entities),
      _removeGroup(_entities),
      _removeAll(_entities),
      _spawner(_entities) {
    _controller.Start();
    g_current = this;
}

FlockWorld::~FlockWorld() {
    // Mirrors can outlive the world. The loop walks _mirrors itself, so Detach must not call
    // RemoveMirror.
    for (EntityMirror* m : _mirrors) m->Detach();
    if (g_current == this) g_current = nullptr;
}

FlockWorld* FlockWorld::Current() {
    return g_current;
}

void FlockWorld::AddMirror(EntityMirror* mirror) {
    _mirrors.push_back(mirror);
}

void FlockWorld::RemoveMirror(EntityMirror* mirror) {
    std::erase(_mirrors, mirror);
}

void FlockWorld::SyncMirrors() {
    for (EntityMirror* m : _mirrors) m->Sync();
}

void FlockWorld::Step(float dt) {
    Step(dt, Time::TimeSinceStart());
}

void FlockWorld::Step(float dt, double timeSinceStart) {
    SyncMirrors();
    _controller.Update(timeSinceStart);
    _boids.Update(_settings, _controller, dt);
    _lifeTimeBoids.Update(dt, _barrier);
    _lifetime.Update(dt, _barrier);
    _spawner.Update();
    if (_rendererGroup) _rendererGroup(_entities, _barrier, dt);
    _barrier.Playback(_entities);
}

}  // namespace shoal
