/*
 * Creates scene objects, works out whether they are active through their ancestors, and turns
 * changes of that state into component lifecycle calls. Attach and PropagateActivity share the
 * _awoken and _live flags, so whichever reaches a component first, Awake is not repeated and
 * OnEnable is not run twice in a row. Destroying only sets flags and raises the World's
 * _hasDestroyed; these methods free nothing.
 */
#include "platform/scene/GameObject.h"

#include "platform/scene/Scheduler.h"
#include "platform/scene/World.h"

namespace shoal {

GameObject::GameObject(std::string name, int sceneId) : _name(std::move(name)), _transform(*this), _sceneId(sceneId) {}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name, Transform* parent) {
    World& world = World::Current();
    GameObject& object =
        world.Add(std::unique_ptr<GameObject>(new GameObject(std::move(name), world.currentSceneId())));
    if (parent) object._transform.SetParent(parent, false);
    return object;
}

void GameObject::Destroy(GameObject& object) {
    object.MarkDestroyed();
}

void GameObject::Destroy(Component& component) {
    if (component._destroyed) return;
    component._destroyed = true;
    World::Current()._hasDestroyed = true;
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &_transform; t; t = t->parent()) {
        if (!t->gameObject()._activeSelf) return false;
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    // Read before the flag changes, because PropagateActivity compares it with the new state.
    // Toggling an object under an inactive parent therefore calls nothing.
    const bool wasActive = activeInHierarchy();
    _activeSelf = active;
    PropagateActivity(wasActive);
}

GameObject* GameObject::Find(std::string_view path) const {
    Transform* found = _transform.Find(path);
    return found ? &found->gameObject() : nullptr;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->_owner = this;
    _components.push_back(std::move(component));
    World::Current().Register(c);
    // A component added to an inactive object gets its Awake from PropagateActivity, when the
    // object first becomes active.
    if (_destroyed || !activeInHierarchy()) return;
    c->_awoken = true;
    c->Awake();
    // Checked afresh because Awake may have disabled or destroyed the component, or toggled it off
    // and on, which has already run OnEnable.
    if (c->_enabled && !c->_destroyed && !c->_live) {
        c->_live = true;
        c->OnEnable();
    }
}

void GameObject::PropagateActivity(bool wasActive) {
    const bool now = activeInHierarchy();
    if (now == wasActive || _destroyed) return;
    // Components of this object first, then children depth-first; index loops because a
    // lifecycle call may add components.
    for (size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (c->_destroyed) continue;
        if (now) {
            if (!c->_awoken) {
                c->_awoken = true;
                c->Awake();
            }
            if (c->_enabled && !c->_live && !c->_destroyed) {
                c->_live = true;
                c->OnEnable();
            }
        } else {
            if (c->_live) {
                c->_live = false;
                c->OnDisable();
            }
            // Done even when the component was not live, since a disabled one can still own
            // routines and delayed calls.
            Scheduler::CancelOwner(c);
        }
    }
    // A copy, because a lifecycle call may add or reparent children and so invalidate iterators
    // into the real list.
    const std::vector<Transform*> children = _transform.children();
    for (Transform* child : children) {
        GameObject& o = child->gameObject();
        // A child switched off by its own flag was inactive before and stays so, and its subtree
        // with it.
        if (o._activeSelf) o.PropagateActivity(wasActive);
    }
}

void GameObject::MarkDestroyed() {
    if (_destroyed) return;
    _destroyed = true;
    World::Current()._hasDestroyed = true;
    for (Transform* child : _transform.children()) child->gameObject().MarkDestroyed();
}

}  // namespace shoal
