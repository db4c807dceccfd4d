#pragma once

#include <cstdint>
#include <functional>

#include "platform/scene/Routine.h"

namespace shoal {

class GameObject;
class SphereCollider;
class Transform;
struct TriggerCalls;

// Behaviour attached to a scene object. The world calls the lifecycle methods; components never
// call each other's. Order: Awake when the object is first active, OnEnable, Start before the
// first Update, then Update and LateUpdate every frame, OnDisable, OnDestroy.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *_owner; }
    Transform& transform() const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool destroyed() const { return _destroyed; }

    template <typename T>
    T* GetComponent() const;

    // A routine owned by this component: it stops when the component is destroyed or its object
    // is deactivated.
    RoutineId StartRoutine(Routine routine);
    void StopAllRoutines();
    // A delayed call owned by this component (cancelled with it).
    uint64_t Invoke(double seconds, std::function<void()> call);

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Contacts of a sphere trigger on this object with `other` (see TriggerSystem).
    virtual void OnTriggerEnter(SphereCollider& /*other*/) {}
    virtual void OnTriggerStay(SphereCollider& /*other*/) {}
    virtual void OnTriggerExit(SphereCollider& /*other*/) {}

private:
    friend class GameObject;
    friend struct TriggerCalls;
    friend class World;

    GameObject* _owner = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _live = false;  // OnEnable ran without a matching OnDisable
    bool _destroyed = false;
    bool _ended = false;  // OnDestroy has run
};

}  // namespace shoal
