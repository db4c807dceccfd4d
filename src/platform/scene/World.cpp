#include "platform/scene/World.h"

#include <algorithm>

#include "platform/Services.h"
#include "platform/scene/Scheduler.h"

namespace shoal {

// One world for the whole run, emptied in place by a reset: components that go with it may
// still ask for it.
World& World::Current() {
    static World world;
    static const bool registered = Services::Register("World", &World::Reset, ServiceTier::Objects);
    (void)registered;
    return world;
}

void World::Reset() {
    Current().Clear();
}

World::~World() {
    Clear();
}

void World::Clear() {
    // Children first is not needed: every object goes, and no lifecycle call runs. A component's
    // destructor may still ask for the world, so the lists empty before the objects go.
    std::vector<std::unique_ptr<GameObject>> objects;
    objects.swap(_objects);
    _components.clear();
    objects.clear();
    _hasDestroyed = false;
    _currentSceneId = 1;
}

GameObject& World::Add(std::unique_ptr<GameObject> object) {
    _objects.push_back(std::move(object));
    return *_objects.back();
}

std::vector<GameObject*> World::Roots() const {
    std::vector<GameObject*> roots;
    for (const auto& o : _objects) {
        if (!o->_destroyed && !o->_transform.parent()) roots.push_back(o.get());
    }
    return roots;
}

void World::DestroyScene(int id) {
    for (const auto& o : _objects) {
        if (o->_sceneId == id && !o->_transform.parent()) GameObject::Destroy(*o);
    }
}

void World::RunStarts() {
    const size_t count = _components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = _components[i];
        // Not live: no OnEnable yet (an inactive panel's parts), so nothing to start; skips the walk up.
        if (c && !c->_started && c->_live && c->isActiveAndEnabled()) {
            c->_started = true;
            c->Start();
        }
    }
}

// The lifecycle keeps `_live` (OnEnable called, OnDisable not yet) in step with the hierarchy, so no
// walk up the parents each call.
bool World::Runs(const Component* c) {
    return c != nullptr && c->_started && c->_live && !c->_destroyed && !c->_owner->destroyed();
}

void World::RunUpdates() {
    const size_t count = _components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = _components[i];
        if (Runs(c)) c->Update();
    }
}

void World::RunLateUpdates() {
    const size_t count = _components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = _components[i];
        if (Runs(c)) c->LateUpdate();
    }
}

void World::RemoveDestroyed() {
    // OnDestroy may destroy more; repeat until a pass finds nothing new.
    while (_hasDestroyed) {
        _hasDestroyed = false;
        std::vector<Component*> ending;
        for (const auto& o : _objects) {
            for (const auto& c : o->_components) {
                if ((o->_destroyed || c->_destroyed) && !c->_ended) ending.push_back(c.get());
            }
        }
        for (Component* c : ending) {
            c->_destroyed = true;
            c->_ended = true;
            if (c->_live) {
                c->_live = false;
                c->OnDisable();
            }
            if (c->_awoken) c->OnDestroy();
            Scheduler::CancelOwner(c);
        }
        if (_hasDestroyed) continue;  // handle objects destroyed by OnDestroy before freeing anything
        std::erase_if(_components, [](Component* c) { return c == nullptr || c->_destroyed; });
        for (const auto& o : _objects) {
            if (o->_destroyed) {
                o->_transform.DetachFromParent();
                for (Transform* child : o->_transform._children) child->_parent = nullptr;
                o->_transform._children.clear();
            } else {
                std::erase_if(o->_components, [](const auto& c) { return c->_destroyed; });
            }
        }
        std::erase_if(_objects, [](const auto& o) { return o->_destroyed; });
    }
}

}  // namespace shoal
