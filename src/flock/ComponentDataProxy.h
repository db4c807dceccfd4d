#pragma once

#include "flock/EntityMirror.h"
#include "platform/Log.h"
#include "platform/ecs/EntityManager.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace shoal {

// An authoring wrapper: lets a scene object carry one entity component. Holds nothing but the value;
// the object's EntityMirror copies it into the mirror entity each step while the wrapper is enabled
// and takes it off while it is disabled.
class ComponentDataProxy : public Component {
public:
    ~ComponentDataProxy() override {
        if (_mirror) _mirror->ForgetProxy(this);
    }
    void ForgetMirror() { _mirror = nullptr; }
    virtual void WriteTo(ecs::EntityManager& entities, ecs::Entity e) const = 0;
    virtual void RemoveFrom(ecs::EntityManager& entities, ecs::Entity e) const = 0;

protected:
    void Awake() override {
        _mirror = GetComponent<EntityMirror>();
        if (_mirror) {
            _mirror->AddProxy(this);
        } else {
            Log::Warning("[flock] proxy without EntityMirror on its object");
        }
    }
    void OnDestroy() override {
        if (_mirror) _mirror->RemoveProxy(this);
        _mirror = nullptr;
    }

private:
    EntityMirror* _mirror = nullptr;
};

template <typename T>
class ComponentDataProxyOf : public ComponentDataProxy {
public:
    T Value{};

    void WriteTo(ecs::EntityManager& entities, ecs::Entity e) const override { entities.AddComponent(e, Value); }
    void RemoveFrom(ecs::EntityManager& entities, ecs::Entity e) const override { entities.RemoveComponent<T>(e); }
};

}  // namespace shoal
