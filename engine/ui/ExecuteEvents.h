// ui: sends one event to the handlers of an object: on the object itself (Execute), or on the
// nearest object upward that has one (ExecuteHierarchy, GetEventHandler).
#pragma once
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine::ui {

class ExecuteEvents {
public:
    // The enabled, active components of `go` that implement T.
    template <class T>
    static std::vector<T*> GetHandlers(const GameObject* go) {
        std::vector<T*> out;
        if (!go || go->IsDestroyed() || !go->activeInHierarchy()) return out;
        for (auto& c : go->components()) {
            if (c->IsDestroyed()) continue;
            auto* handler = dynamic_cast<T*>(c.get());
            if (!handler) continue;
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->isActiveAndEnabled()) continue;
            out.push_back(handler);
        }
        return out;
    }
    template <class T>
    static bool CanHandle(const GameObject* go) {
        return !GetHandlers<T>(go).empty();
    }
    // Calls `fn` on every handler of `go`; answers whether there was one. Handlers may destroy
    // the object: each one is re-checked before its call.
    template <class T>
    static bool Execute(GameObject* go, const std::function<void(T&)>& fn) {
        auto handlers = GetHandlers<T>(go);
        std::vector<Ref<Component>> refs;
        for (T* h : handlers) refs.emplace_back(dynamic_cast<Component*>(h));
        for (size_t i = 0; i < handlers.size(); ++i)
            if (refs[i]) fn(*handlers[i]);
        return !handlers.empty();
    }
    // The first object from `go` upward with a handler of T, or null.
    template <class T>
    static GameObject* GetEventHandler(GameObject* go) {
        for (GameObject* g = go; g; g = g->ParentObject())
            if (CanHandle<T>(g)) return g;
        return nullptr;
    }
    // Executes on the first object upward that handles T; answers that object, or null when
    // there was none or a handler destroyed it.
    template <class T>
    static GameObject* ExecuteHierarchy(GameObject* go, const std::function<void(T&)>& fn) {
        GameObject* target = GetEventHandler<T>(go);
        if (!target) return nullptr;
        Ref<GameObject> alive(target);
        Execute<T>(target, fn);
        return alive.Get();
    }
};

}  // namespace engine::ui
