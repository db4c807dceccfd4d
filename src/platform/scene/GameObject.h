#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace shoal {

// A scene object: a name, an active flag, a transform in the hierarchy and its components.
// Objects belong to the World; create them with GameObject::Create and end them with Destroy
// (removed at the end of the frame, children with them).
class GameObject {
public:
    // A new object under `parent` (nullptr: the scene root), active, at the parent's origin.
    static GameObject& Create(std::string name, Transform* parent = nullptr);
    // Deferred to the end of the frame; safe to call twice.
    static void Destroy(GameObject& object);
    static void Destroy(Component& component);

    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    bool destroyed() const { return _destroyed; }

    // Survives loading another scene.
    void SetDontDestroyOnLoad() { _sceneId = 0; }
    int sceneId() const { return _sceneId; }

    // Every component in the order added, destroyed ones included (callers check); index access,
    // because a call on one may add another.
    size_t ComponentCount() const { return _components.size(); }
    Component& ComponentAt(size_t index) const { return *_components[index]; }

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }

    template <typename T>
    T* GetComponent() const {
        for (const auto& c : _components) {
            if (c->_destroyed) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }

    // This object first, then its children depth-first; inactive objects only when asked.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : _transform.children()) {
            if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }

    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (const auto& c : _components) {
            if (c->_destroyed) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        for (Transform* child : _transform.children()) {
            child->gameObject().GetComponentsInChildren(out, includeInactive);
        }
    }

    // A descendant by a path of names ("Panel/Button"); nullptr when there is none.
    GameObject* Find(std::string_view path) const;

private:
    friend class World;
    friend class Transform;
    GameObject(std::string name, int sceneId);

    void Attach(std::unique_ptr<Component> component);
    // Runs OnEnable/OnDisable (and first Awake) where the hierarchy's activity changed.
    void PropagateActivity(bool wasActive);
    void MarkDestroyed();

    std::string _name;
    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
    bool _activeSelf = true;
    bool _destroyed = false;
    int _sceneId = 0;
};

template <typename T>
T* Component::GetComponent() const {
    return _owner->GetComponent<T>();
}

}  // namespace shoal
