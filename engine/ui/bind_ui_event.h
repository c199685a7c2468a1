// ui: a control's event (button.onClick, ...) as scripts see it: an object that names the
// control, so a script that keeps it after the control is gone gets a clear error instead of a
// dangling list. Shared by the binding files of the control families.
#pragma once
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Ref.h"
#include "engine/lua/LuaBinder.h"
#include "engine/ui/UIEvent.h"

namespace engine::lua {

template <class Owner, class... Args>
struct LuaUIEvent {
    Ref<Owner> owner;
    ui::UIEvent<Args...> Owner::*member = nullptr;

    ui::UIEvent<Args...>& Get() const {
        Owner* o = owner.Get();
        if (!o) throw std::runtime_error("the control of this event has been destroyed");
        return o->*member;
    }
};

// Binds the event type E (a LuaUIEvent with LuaStack<E> : LuaCopyStack<E>) under `name`, with
// `doc` as the class's one-line description.
template <class E, class Owner, class... Args>
void BindUIEvent(LuaBinder& b, const std::string& name, LuaDocText doc) {
    using Listener = typename ui::UIEvent<Args...>::Listener;
    b.Class<E>(name)
        .Doc(doc)
        .Method("AddListener", [](const E& e, Listener l) { return e.Get().AddListener(std::move(l)); }, {"call"})
        .template Callback<void(Args...)>(sizeof...(Args) == 1 ? LuaParamNames{"value"} : LuaParamNames{})
        .Doc("Adds a function called on each event; answers a token for RemoveListener.")
        .Method("RemoveListener", [](const E& e, int token) { e.Get().RemoveListener(token); }, {"token"})
        .Doc("Removes the listener that AddListener answered token for; other tokens do nothing.")
        .Method("RemoveAllListeners", [](const E& e) { e.Get().RemoveAllListeners(); })
        .Doc("Removes every listener.")
        .ReadOnly("listenerCount", [](const E& e) { return e.Get().listenerCount(); })
        .Doc("The number of listeners added and not removed.")
        .Method("Invoke", [](const E& e, std::decay_t<Args>... args) { e.Get().Invoke(args...); })
        .Doc("Calls every listener now, in the order added, with the given values.");
}

// A getter of the event `member` of a control, for ReadOnly.
template <class E, class Owner, class Member>
auto UIEventOf(Member member) {
    return [member](Owner& o) { return E{Ref<Owner>(&o), member}; };
}

}  // namespace engine::lua
