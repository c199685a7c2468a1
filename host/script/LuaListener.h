// script: the click bridge a script attaches to a UI element: script functions for its start,
// its clicks and its destruction, with a piece of script data handed back to each.
#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/DocText.h"
#include "engine/core/GameObject.h"
#include "engine/lua/LuaFunction.h"
#include "engine/lua/LuaRef.h"
#include "engine/ui/EventHandlers.h"

namespace lumen {

class LuaListener : public engine::Behaviour, public engine::ui::IPointerClickHandler {
public:
    static void Describe(auto& t) {
        t.Doc("The click bridge of a UI element: script functions for its start, clicks and destruction, with its data.")
            .Base(engine::As<engine::Behaviour>);
    }

    using Handle = std::shared_ptr<engine::lua::LuaFunction>;

    // onStart(data) once at the start; onDestroy(data) at the destruction; onClick(element,
    // data) on every click. A handle counts as set while it is present and alive.
    Handle onStart;
    Handle onDestroy;
    Handle onClick;
    engine::lua::LuaRef data;

    // The element's listener, added when it has none. Throws std::invalid_argument without one.
    static LuaListener* Get(engine::GameObject* go);
    static LuaListener* Get(engine::Transform* trans);
    static LuaListener* Get(engine::Component* com);
    static LuaListener* GetSceneObject(engine::GameObject* go) { return Get(go); }
    // The same, then `data` replaces the listener's data (nil clears it).
    static LuaListener* Get(engine::GameObject* go, engine::lua::LuaRef value);
    static LuaListener* Get(engine::Transform* trans, engine::lua::LuaRef value);
    static LuaListener* Get(engine::Component* com, engine::lua::LuaRef value);

    void OnPointerClick(engine::ui::PointerEventData& eventData) override;

    static bool IsSet(const Handle& h) { return h && h->IsAlive(); }

protected:
    void Start() override;
    void OnDestroy() override;
};

}  // namespace lumen
