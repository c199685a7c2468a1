/*
 * Carries std::any values over the script boundary in both directions. Going in, the exact C++
 * type held by the any picks a push function from one shared map, which is filled on first use and
 * extended by Register. Coming back, the Lua type alone decides what the any holds, so a round
 * trip may change the C++ type.
 */
#include "engine/lua/LuaAny.h"

#include <map>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine::lua {
namespace {

std::map<std::type_index, LuaAny::Pusher>& Pushers() {
    static std::map<std::type_index, LuaAny::Pusher> pushers = [] {
        std::map<std::type_index, LuaAny::Pusher> p;
        // The pointer argument only carries T, so a null one will do. The inner lambda captures
        // nothing, which lets it turn into a plain Pusher function pointer.
        auto add = [&p]<class T>(T*) {
            p[typeid(T)] = [](lua_State* L, const std::any& v) { LuaStack<T>::Push(L, std::any_cast<const T&>(v)); };
        };
        add(static_cast<bool*>(nullptr));
        add(static_cast<int*>(nullptr));
        add(static_cast<unsigned*>(nullptr));
        add(static_cast<long*>(nullptr));
        add(static_cast<unsigned long*>(nullptr));
        add(static_cast<long long*>(nullptr));
        add(static_cast<float*>(nullptr));
        add(static_cast<double*>(nullptr));
        add(static_cast<std::string*>(nullptr));
        add(static_cast<const char**>(nullptr));
        add(static_cast<LuaRef*>(nullptr));
        add(static_cast<std::shared_ptr<LuaFunction>*>(nullptr));
        add(static_cast<Vector2*>(nullptr));
        add(static_cast<Vector3*>(nullptr));
        add(static_cast<Vector4*>(nullptr));
        add(static_cast<Quaternion*>(nullptr));
        add(static_cast<Color*>(nullptr));
        add(static_cast<Rect*>(nullptr));
        // The lookup is by exact type: a pointer to some other derived class matches none of these
        // unless it is registered or cast first.
        add(static_cast<Object**>(nullptr));
        add(static_cast<GameObject**>(nullptr));
        add(static_cast<Component**>(nullptr));
        add(static_cast<Transform**>(nullptr));
        return p;
    }();
    return pushers;
}

}  // namespace

void LuaAny::Register(std::type_index type, Pusher pusher) { Pushers()[type] = pusher; }

void LuaAny::Push(lua_State* L, const std::any& value) {
    if (!value.has_value()) return lua_pushnil(L);
    auto it = Pushers().find(value.type());
    if (it == Pushers().end()) {
        Debug::LogError(std::string("A value of type '") + value.type().name() +
                        "' cannot be given to a script; it goes as nil");
        return lua_pushnil(L);
    }
    it->second(L, value);
}

std::any LuaAny::Get(lua_State* L, int index) {
    switch (lua_type(L, index)) {
        case LUA_TNONE:
        case LUA_TNIL: return {};
        case LUA_TBOOLEAN: return lua_toboolean(L, index) != 0;
        // An int pushed earlier comes back as double, so any_cast<int> on the result fails.
        case LUA_TNUMBER: return static_cast<double>(lua_tonumber(L, index));
        case LUA_TSTRING: {
            size_t n = 0;
            const char* s = lua_tolstring(L, index, &n);
            // Built with the length from Lua, so zero bytes inside the text survive.
            return std::string(s, n);
        }
        default:
            // Boxes of another kind fall through and are kept as a LuaRef, like tables and
            // functions.
            if (LuaBox* box = LuaBox::At(L, index); box && box->kind == LuaBox::Kind::Object) return box->object();
            return LuaRef(L, index);
    }
}

void LuaStack<std::any>::Push(lua_State* L, const std::any& v) { LuaAny::Push(L, v); }
std::any LuaStack<std::any>::Check(lua_State* L, int i) { return LuaAny::Get(L, i); }

}  // namespace engine::lua
