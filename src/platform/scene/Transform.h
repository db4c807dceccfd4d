#pragma once

#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace shoal {

class GameObject;

// Position, rotation and scale of a scene object relative to its parent. World values are
// derived on request by walking the parents; scenes hold hundreds of objects, not thousands.
class Transform {
public:
    explicit Transform(GameObject& owner) : _owner(owner) {}

    GameObject& gameObject() const { return _owner; }

    // Local values.
    float3 localPosition{0, 0, 0};
    quaternion localRotation{1, 0, 0, 0};
    float3 localScale{1, 1, 1};
    // The local rotation as Euler angles in degrees.
    float3 localEulerAngles() const { return glm::degrees(glm::eulerAngles(localRotation)); }

    // World values.
    float3 position() const;
    void SetPosition(const float3& world);
    quaternion rotation() const;
    void SetRotation(const quaternion& world);
    float3 lossyScale() const;
    float4x4 LocalToWorld() const;
    float4x4 WorldToLocal() const;

    float3 forward() const { return rotation() * float3(0, 0, 1); }
    float3 right() const { return rotation() * float3(1, 0, 0); }
    float3 up() const { return rotation() * float3(0, 1, 0); }

    // Hierarchy.
    Transform* parent() const { return _parent; }
    // Keeps the world position, rotation and scale when worldPositionStays.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return _children; }
    int childCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    // A child by name, or a path of names separated by '/'; nullptr when there is none.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);

private:
    friend class GameObject;
    friend class World;
    void DetachFromParent();

    GameObject& _owner;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
};

}  // namespace shoal
