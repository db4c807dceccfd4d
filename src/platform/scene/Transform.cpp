/*
 * Stores placement relative to the parent and computes world values by recursing up the parent
 * chain on every request. Nothing is cached, so writing a local field moves the whole subtree at
 * once. SetParent and DetachFromParent keep the parent pointer and the parent's child list in
 * step; both hold plain pointers that own nothing.
 */
#include "platform/scene/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/GameObject.h"

namespace shoal {

float4x4 Transform::LocalToWorld() const {
    // translate × rotate × scale, written out: the same values without two matrix products a level.
    float4x4 local = glm::mat4_cast(localRotation);
    local[0] *= localScale.x;
    local[1] *= localScale.y;
    local[2] *= localScale.z;
    local[3] = float4(localPosition, 1.0f);
    return _parent ? _parent->LocalToWorld() * local : local;
}

// Needs a nonzero scale on each axis up the chain, since a zero makes the matrix singular.
// SetPosition under a parent has the same need.
float4x4 Transform::WorldToLocal() const {
    return glm::inverse(LocalToWorld());
}

float3 Transform::position() const {
    return _parent ? float3(_parent->LocalToWorld() * float4(localPosition, 1.0f)) : localPosition;
}

void Transform::SetPosition(const float3& world) {
    localPosition = _parent ? float3(_parent->WorldToLocal() * float4(world, 1.0f)) : world;
}

quaternion Transform::rotation() const {
    return _parent ? _parent->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(const quaternion& world) {
    localRotation = _parent ? glm::inverse(_parent->rotation()) * world : world;
}

// Multiplies per axis and ignores rotation: a child turned 90° about z under a parent scaled (2,
// 1, 1) reports 2 for x, though its x axis lies along the parent's unscaled y.
float3 Transform::lossyScale() const {
    return _parent ? _parent->lossyScale() * localScale : localScale;
}

void Transform::DetachFromParent() {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    _parent = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent || parent == this) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    const bool wasActive = _owner.activeInHierarchy();
    // World values are read while the old parent is still linked; after the relink the same calls
    // would answer for the new one.
    const float3 worldPos = position();
    const quaternion worldRot = rotation();
    const float3 worldScale = lossyScale();
    DetachFromParent();
    _parent = parent;
    if (parent) parent->_children.push_back(this);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const float3 parentScale = parent ? parent->lossyScale() : float3(1);
        // World scale 6 under a parent at -2 gives 6 / 2 * -1 = -3, and -3 * -2 is 6 again. On a
        // zero parent axis the floor avoids dividing by zero and the sign makes the result 0.
        localScale = worldScale / glm::max(glm::abs(parentScale), float3(1e-12f)) * glm::sign(parentScale);
    }
    _owner.PropagateActivity(wasActive);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return _children[static_cast<size_t>(index)];
}

// Each step takes the first child of that name not destroyed and never goes back: "a/b" fails when
// b sits under a second child named a. An empty path gives nullptr.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->_children) {
            if (!child->_owner.destroyed() && child->_owner.name() == name) {
                next = child;
                break;
            }
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent) {
        if (t == &ancestor) return true;
    }
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!_parent) return 0;
    const auto& siblings = _parent->_children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    // Removed before clamping, so index is the final position: with A, B, C, moving A to 2 leaves
    // B, C and then puts A last.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

}  // namespace shoal
