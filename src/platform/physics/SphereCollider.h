#pragma once

#include <cstdint>

#include "platform/Math.h"
#include "platform/scene/Component.h"

namespace shoal {

// A sphere trigger volume on its object: contacts with other triggers raise OnTriggerEnter, Stay
// and Exit on the components of both objects, once a frame in the trigger phase (TriggerSystem).
// Disabling it, deactivating its object or destroying it ends its contacts at once, with Exit.
class SphereCollider : public Component {
public:
    explicit SphereCollider(float radius = 0.5f) : radius(radius) {}
    ~SphereCollider() override;

    float radius;
    float3 center{0, 0, 0};  // in the object's own space
    bool isTrigger = true;   // the game's colliders are all triggers

    // The sphere in world space: the centre moved with the object, the radius scaled by its
    // largest scale.
    float3 WorldCenter() const;
    float WorldRadius() const;
    // A body on this object or one above it.
    bool HasBody() const;

    uint64_t id() const { return _id; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t _id = 0;  // while taking part: its place in the trigger system's order
};

}  // namespace shoal
