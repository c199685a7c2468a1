/*
 * Builds scene objects, attaches their components and drives their activation steps. A change of
 * active state runs in two phases: MarkActive flips mActiveInHierarchy down a subtree and lists
 * what changed, then RunStepsInOrder calls RunActivationSteps on each listed object that still
 * exists. AttachComponent runs the same Awake, OnEnable, QueueStart order for a component joining
 * an active object. The component flags mAwoken and mLive record which steps were taken, so nested
 * calls from inside a step do not repeat them.
 */
#include "engine/core/GameObject.h"

#include <functional>
#include <stdexcept>

#include "engine/core/Behaviour.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneChanges.h"
#include "engine/core/Transform.h"

namespace engine {

GameObject::GameObject(const std::string& name) : Object(name) {}

GameObject::~GameObject() {
    // Components go in reverse order so the Transform, which others may read, goes last.
    while (!mComponents.empty()) mComponents.pop_back();
}

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    return Create(name, parent, std::make_unique<Transform>());
}

GameObject* GameObject::Create(const std::string& name, Transform* parent, std::unique_ptr<Transform> transform) {
    Runtime& rt = Runtime::Current();
    // Its teardown would never reach the new child (see Transform::SetParent).
    if (parent && parent->gameObject()->mDestroying)
        throw std::logic_error("GameObject.Create: the parent '" + parent->gameObject()->name() + "' of '" + name +
                               "' is being destroyed");
    if (!transform) transform = std::make_unique<Transform>();
    auto* go = new GameObject(name);
    transform->mGameObject = go;
    // The transform skips AttachComponent, so it is marked here; otherwise RunActivationSteps
    // would call its Awake on a later activation.
    transform->mAwoken = true;
    // A plain pointer to the transform that mComponents owns, read before the move below empties
    // the unique_ptr.
    go->mTransform = transform.get();
    go->mComponents.push_back(std::move(transform));
    if (parent) {
        go->mTransform->mParent = parent;
        parent->mChildren.push_back(go->mTransform);
        // Under an inactive parent the new object starts inactive although mActiveSelf is true, so
        // components added to it wait for their Awake until the parent is activated.
        go->mActiveInHierarchy = parent->gameObject()->activeInHierarchy();
        go->mTransform->OnTransformParentChanged();
    } else {
        rt.AddRoot(go);
    }
    SceneChanges::Note();
    return go;
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    if (!component) throw std::invalid_argument("AddComponent: no component");
    if (dynamic_cast<Transform*>(component.get()))
        throw std::invalid_argument("AddComponent: an object has exactly one Transform");
    Component* c = component.get();
    c->mGameObject = this;
    mComponents.push_back(std::move(component));
    SceneChanges::Note();
    auto* b = dynamic_cast<Behaviour*>(c);
    if (b) Runtime::Current().Register(b);
    if (mActiveInHierarchy) {
        // Set before the call: if Awake switches this object off and on again, the nested
        // RunActivationSteps must not call Awake a second time.
        c->mAwoken = true;
        SafeStep(c, "Awake", [&] { c->Awake(); });
        // Awake may have disabled or destroyed the component or switched the object off, so all of
        // this is read after it. mLive is already true when a nested activation has run OnEnable
        // and queued the start.
        if (b && b->mEnabled && !b->IsDestroyed() && mActiveInHierarchy && !b->mLive) {
            b->mLive = true;
            SafeStep(c, "OnEnable", [&] { b->OnEnable(); });
            Runtime::Current().QueueStart(b);
        }
    }
    return c;
}

void GameObject::SetActive(bool value) {
    if (mActiveSelf == value) return;
    mActiveSelf = value;
    Transform* p = mTransform->parent();
    // A root counts as having an active parent. Under an inactive parent, SetActive(true) only
    // records mActiveSelf: MarkActive finds the hierarchy state still false and no step runs.
    RefreshActive(p ? p->gameObject()->activeInHierarchy() : true);
}

void GameObject::RefreshActive(bool parentActive) {
    // The whole subtree takes its new state first, then the steps run top-down: an Awake or
    // OnEnable sees the rest of the tree already active, an OnDisable sees it inactive.
    std::vector<GameObject*> changed;
    MarkActive(parentActive, changed);
    RunStepsInOrder(changed);
}

// Every root is marked before any step runs, so an Awake under the first root already sees the
// last one active.
void GameObject::ActivateTogether(const std::vector<GameObject*>& roots) {
    std::vector<GameObject*> changed;
    for (GameObject* g : roots) {
        g->mActiveSelf = true;
        Transform* p = g->mTransform->parent();
        g->MarkActive(p ? p->gameObject()->activeInHierarchy() : true, changed);
    }
    RunStepsInOrder(changed);
}

void GameObject::RunStepsInOrder(const std::vector<GameObject*>& changed) {
    // Refs: a step may destroy objects further down the list.
    std::vector<Ref<GameObject>> order(changed.begin(), changed.end());
    for (auto& ref : order)
        if (GameObject* g = ref.Get()) g->RunActivationSteps();
}

void GameObject::MarkActive(bool parentActive, std::vector<GameObject*>& changed) {
    bool now = parentActive && mActiveSelf;
    // Descendants depend only on this value and their own mActiveSelf, so an unchanged object ends
    // the walk. When a parent turns on, a child with mActiveSelf false gets true && false = false,
    // as before, and its subtree is skipped.
    if (now == mActiveInHierarchy) return;
    mActiveInHierarchy = now;
    SceneChanges::Note();
    // Added before the children, which gives RunStepsInOrder its top-down order.
    changed.push_back(this);
    for (Transform* child : mTransform->children()) child->gameObject()->MarkActive(now, changed);
}

void GameObject::RunActivationSteps() {
    // Brings the components in line with the object's state as it is now: a step may have
    // changed it again, or added or removed components, so walk by index and re-check.
    for (size_t i = 0; i < mComponents.size(); ++i) {
        Component* c = mComponents[i].get();
        auto* b = dynamic_cast<Behaviour*>(c);
        if (mActiveInHierarchy) {
            if (!c->mAwoken) {
                c->mAwoken = true;
                SafeStep(c, "Awake", [&] { c->Awake(); });
            }
            // The active state is tested again because the Awake just above may have switched the
            // object off.
            if (b && b->mEnabled && !b->mLive && mActiveInHierarchy) {
                b->mLive = true;
                SafeStep(c, "OnEnable", [&] { b->OnEnable(); });
                // A component that has already started gets OnEnable on each reactivation but is
                // not queued for another start.
                if (!b->mStarted) Runtime::Current().QueueStart(b);
            }
        } else if (b && b->mLive) {
            // Cleared before the call, so a nested pass started by OnDisable does not run it
            // twice.
            b->mLive = false;
            SafeStep(c, "OnDisable", [&] { b->OnDisable(); });
            // A deactivated object's tasks stop, as game developers expect.
            Runtime::Current().scheduler().StopAll(b);
        }
    }
}

void GameObject::CollectComponents(std::vector<Component*>& out, bool includeInactive) const {
    // Stopping here drops the whole subtree, since nothing below an inactive object is active in
    // the hierarchy.
    if (!includeInactive && !mActiveInHierarchy) return;
    for (auto& c : mComponents)
        if (!c->IsDestroyed()) out.push_back(c.get());
    for (Transform* child : mTransform->children()) child->gameObject()->CollectComponents(out, includeInactive);
}

GameObject* GameObject::ParentObject() const {
    Transform* p = mTransform->parent();
    return p ? p->gameObject() : nullptr;
}

int GameObject::scene() const {
    const GameObject* g = this;
    while (GameObject* p = g->ParentObject()) g = p;
    return g->mScene;
}

GameObject* GameObject::Find(const std::string& nameOrPath) {
    if (!Runtime::HasCurrent() || nameOrPath.empty()) return nullptr;
    const auto& roots = Runtime::Current().roots();
    if (nameOrPath.find('/') != std::string::npos) {
        std::string path = nameOrPath[0] == '/' ? nameOrPath.substr(1) : nameOrPath;
        auto slash = path.find('/');
        std::string first = path.substr(0, slash);
        // "Canvas/Panel/Title" splits into "Canvas" and "Panel/Title". "/Canvas" leaves an empty
        // rest, which means the root itself.
        std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
        for (GameObject* r : roots) {
            if (r->name() != first || !r->activeInHierarchy() || r->IsDestroyed()) continue;
            Transform* t = rest.empty() ? r->transform() : r->transform()->Find(rest);
            // A root without an active match does not end the search, as another root may share
            // its name.
            if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
        }
        return nullptr;
    }
    // A std::function rather than auto, so that the lambda can call itself. It goes depth-first
    // and skips everything below an inactive or destroyed object.
    std::function<GameObject*(GameObject*)> search = [&](GameObject* g) -> GameObject* {
        if (!g->activeInHierarchy() || g->IsDestroyed()) return nullptr;
        if (g->name() == nameOrPath) return g;
        for (Transform* c : g->transform()->children())
            if (GameObject* hit = search(c->gameObject())) return hit;
        return nullptr;
    };
    for (GameObject* r : roots)
        if (GameObject* hit = search(r)) return hit;
    return nullptr;
}

}  // namespace engine
