#pragma once

#include <memory>
#include <vector>

#include "platform/scene/GameObject.h"

namespace shoal {

// The scene runtime: every live object and component of the run. One instance; the frame
// function drives its phases, tests reset it.
class World {
public:
    static World& Current();
    // Destroys everything at once, without lifecycle calls (tests, shutdown).
    static void Reset();

    // The first active object carrying T, in creation order.
    template <typename T>
    static T* FindObjectOfType(bool includeInactive = false) {
        for (const auto& object : Current()._objects) {
            if (object->_destroyed) continue;
            if (!includeInactive && !object->activeInHierarchy()) continue;
            if (auto* t = object->GetComponent<T>()) return t;
        }
        return nullptr;
    }

    World() = default;
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Root objects in creation order.
    std::vector<GameObject*> Roots() const;
    size_t ObjectCount() const { return _objects.size(); }

    // Scene id given to new objects (the scene being built).
    int currentSceneId() const { return _currentSceneId; }
    void SetCurrentSceneId(int id) { _currentSceneId = id; }
    // Destroys every object of scene `id` (deferred, like Destroy).
    void DestroyScene(int id);

    // Frame phases.
    void RunStarts();        // first activation of components that have not started yet
    void RunUpdates();       // every-frame calls, in creation order
    void RunLateUpdates();   // after-frame calls
    void RemoveDestroyed();  // end of frame

private:
    // Started, enabled in an active hierarchy and not on its way out: its Update and LateUpdate run.
    static bool Runs(const Component* c);
    friend class GameObject;
    friend class Component;

    GameObject& Add(std::unique_ptr<GameObject> object);
    void Clear();
    void Register(Component* component) { _components.push_back(component); }

    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<Component*> _components;  // creation order; nullptr once removed
    bool _hasDestroyed = false;
    int _currentSceneId = 1;
};

}  // namespace shoal
