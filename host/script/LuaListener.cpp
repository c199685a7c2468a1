/*
 * Forwards an element's start, clicks and destruction to script functions, passing along the
 * script value kept in data. Get finds or adds the listener; handles set afterwards are called
 * while alive, and OnDestroy finally lets go of them all.
 */
#include "host/script/LuaListener.h"

#include <stdexcept>

#include "engine/ui/bind_ui_types.h"

namespace lumen {

namespace {

void Release(LuaListener::Handle& h) {
    if (LuaListener::IsSet(h)) h->Dispose();
    h.reset();
}

}  // namespace

LuaListener* LuaListener::Get(engine::GameObject* go) {
    if (!go) throw std::invalid_argument("LuaListener.Get: there is no scene object to listen on");
    if (auto* l = go->GetComponent<LuaListener>()) return l;
    return go->AddComponent<LuaListener>();
}

// The cast avoids endless recursion by choosing the Component overload, which also turns null into
// the exception.
LuaListener* LuaListener::Get(engine::Transform* trans) { return Get(static_cast<engine::Component*>(trans)); }

LuaListener* LuaListener::Get(engine::Component* com) { return Get(com ? com->gameObject() : nullptr); }

// An existing listener is reused, so its earlier data is lost while its handles stay.
LuaListener* LuaListener::Get(engine::GameObject* go, engine::lua::LuaRef value) {
    LuaListener* l = Get(go);
    l->data = std::move(value);
    return l;
}

LuaListener* LuaListener::Get(engine::Transform* trans, engine::lua::LuaRef value) {
    return Get(trans ? trans->gameObject() : nullptr, std::move(value));
}

LuaListener* LuaListener::Get(engine::Component* com, engine::lua::LuaRef value) {
    return Get(com ? com->gameObject() : nullptr, std::move(value));
}

void LuaListener::Start() {
    if (IsSet(onStart)) onStart->Call(data);
}

void LuaListener::OnPointerClick(engine::ui::PointerEventData&) {
    if (IsSet(onClick)) onClick->Call(gameObject(), data);
}

void LuaListener::OnDestroy() {
    // The script's last call must come first, while its handle and data still exist.
    if (IsSet(onDestroy)) onDestroy->Call(data);
    Release(onDestroy);
    Release(onStart);
    Release(onClick);
    data = {};
}

}  // namespace lumen
