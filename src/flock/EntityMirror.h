#pragma once

#include <vector>

#include "platform/ecs/Entity.h"
#include "platform/scene/Component.h"

namespace shoal {

class FlockWorld;
class ComponentDataProxy;

// Gives a scene object an entity in the flock world: every step, before the simulation, the object's
// transform and its proxies' values are copied into it. Switched off (or with the object inactive) the
// entity is Disabled, so it is neither target nor obstacle. Add it before the object's proxies.
class EntityMirror : public Component {
public:
    EntityMirror() = default;
    // Objects may go without OnDestroy (a whole scene dropped): unhook from the world and the proxies.
    ~EntityMirror() override;

    ecs::Entity MirrorEntity() const { return _entity; }
    // The mirror's own switch, independent of the component's enabled flag.
    void SetMirrorActive(bool active);
    bool MirrorActive() const { return _mirrorActive; }

    void AddProxy(ComponentDataProxy* proxy);
    void RemoveProxy(ComponentDataProxy* proxy);
    void ForgetProxy(ComponentDataProxy* proxy);

    // Called by the world.
    void Sync();
    void Detach();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ApplyActive();

    FlockWorld* _world = nullptr;
    ecs::Entity _entity{};
    bool _mirrorActive = true;
    bool _componentLive = false;
    std::vector<ComponentDataProxy*> _proxies;
};

}  // namespace shoal
