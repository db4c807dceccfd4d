/*
 * Keeps one entity in step with a scene object. Awake creates the entity and registers with the
 * current world, Sync then copies the transform and the proxies' values into it, and OnDestroy
 * removes it. Without a world the methods still record flags and proxies but touch no entity.
 */
#include "flock/EntityMirror.h"

#include <algorithm>

#include "flock/ComponentDataProxy.h"
#include "flock/FlockWorld.h"
#include "platform/ecs/Disabled.h"
#include "platform/ecs/TransformComponents.h"
#include "platform/scene/Transform.h"

namespace shoal {

// Proxies may outlive the mirror, so they must drop their pointers before their own destructors
// use them.
EntityMirror::~EntityMirror() {
    if (_world) _world->RemoveMirror(this);
    for (ComponentDataProxy* p : _proxies) p->ForgetMirror();
}

void EntityMirror::ForgetProxy(ComponentDataProxy* proxy) {
    std::erase(_proxies, proxy);
}

void EntityMirror::Awake() {
    _world = FlockWorld::Current();
    if (!_world) return;
    _entity = _world->Entities().CreateEntity(ecs::LocalToWorld{});
    _world->AddMirror(this);
    Sync();
}

void EntityMirror::OnEnable() {
    _componentLive = true;
    ApplyActive();
}

void EntityMirror::OnDisable() {
    _componentLive = false;
    ApplyActive();
}

void EntityMirror::OnDestroy() {
    if (!_world) return;
    _world->RemoveMirror(this);
    _world->Entities().DestroyEntity(_entity);
    // Clearing the world last makes a later RemoveProxy or Sync skip the destroyed entity.
    Detach();
}

void EntityMirror::Detach() {
    _world = nullptr;
    _entity = {};
}

void EntityMirror::SetMirrorActive(bool active) {
    _mirrorActive = active;
    ApplyActive();
}

// Both flags must be set for the entity to be active, so enabling the component does not revive a
// mirror switched off through SetMirrorActive.
void EntityMirror::ApplyActive() {
    if (!_world) return;
    auto& em = _world->Entities();
    if (_mirrorActive && _componentLive) {
        em.RemoveComponent<ecs::Disabled>(_entity);
    } else {
        em.AddComponent(_entity, ecs::Disabled{});
    }
}

void EntityMirror::AddProxy(ComponentDataProxy* proxy) {
    // A repeated add is ignored; the value itself is written at the next Sync.
    if (std::find(_proxies.begin(), _proxies.end(), proxy) == _proxies.end()) _proxies.push_back(proxy);
}

void EntityMirror::RemoveProxy(ComponentDataProxy* proxy) {
    std::erase(_proxies, proxy);
    if (_world) proxy->RemoveFrom(_world->Entities(), _entity);
}

void EntityMirror::Sync() {
    if (!_world) return;
    auto& em = _world->Entities();
    const Transform& t = transform();
    em.SetComponent(_entity, ecs::LocalToWorld::FromTRS(t.position(), t.rotation(), t.lossyScale()));
    for (ComponentDataProxy* p : _proxies) {
        if (p->enabled()) {
            p->WriteTo(em, _entity);
        } else {
            p->RemoveFrom(em, _entity);
        }
    }
}

}  // namespace shoal
