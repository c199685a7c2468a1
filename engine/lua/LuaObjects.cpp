/*
 * Turns host pointers into script userdata and back. Both push paths pick a bound class, look in a
 * registry cache for a box already made for the object, and make and store a new one only when
 * none fits, so repeated pushes give the same userdata. Engine objects are keyed and compared by
 * instance id, other pointers by address. Values coming back are recognised by LuaBox::At, which
 * the checks, the error texts and the metamethods go through before they touch a box.
 */
#include "engine/lua/LuaObjects.h"

#include <cstdio>
#include <new>

#include <lua.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/lua/LuaBinder.h"
#include "engine/lua/LuaState.h"

namespace engine::lua {
namespace {

const LuaClassInfo* ClassFor(lua_State* L, std::type_index dynamicType, std::type_index staticType) {
    LuaState* state = LuaState::From(L);
    if (!state) return nullptr;
    // A class whose description is not finished counts as unbound, so an object of such a type is
    // pushed under its static type's class, or as nil.
    const LuaClassInfo* cls = state->binder().Find(dynamicType);
    if (!cls || !cls->finished) cls = state->binder().Find(staticType);
    if (!cls || !cls->finished) return nullptr;
    // An object is how a script may first reach its class.
    if (!cls->built) state->binder().Ensure(L, *cls);
    return cls;
}

void SetClassMetatable(lua_State* L, const LuaClassInfo* cls) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls->metatableRef);
    lua_setmetatable(L, -2);
}

LuaBox* NewBox(lua_State* L, const LuaClassInfo* cls) {
    // The box is built inside memory Lua owns, so nothing here deletes it; BoxGc runs the
    // destructor.
    auto* box = new (lua_newuserdata(L, sizeof(LuaBox))) LuaBox();
    box->cls = cls;
    SetClassMetatable(L, cls);
    return box;
}

// Reuses the cached box when it still names the same object, upgrading its class when the
// object is now seen as a more derived type; answers false (nothing pushed) otherwise.
bool PushCached(lua_State* L, int cache, const LuaClassInfo* cls, bool (*same)(const LuaBox*, const void*),
                const void* key) {
    if (!lua_isuserdata(L, -1)) return false;
    LuaBox* box = LuaBox::At(L, -1);
    if (!box || !same(box, key)) return false;
    if (box->cls != cls) {
        // The box keeps the more derived of the two classes. One made as a base is switched to the
        // derived class in place, so tables keyed by it still find it; a push under a base leaves
        // a derived box alone.
        if (cls->IsA(box->cls->type)) {
            box->cls = cls;
            SetClassMetatable(L, cls);
        } else if (!box->cls->IsA(cls->type)) {
            return false;  // an unrelated type at the same address
        }
    }
    return true;
}

void Unbound(lua_State* L, std::type_index type) {
    Debug::LogError(std::string("The type '") + type.name() + "' is not bound to scripts; it reaches them as nil");
    lua_pushnil(L);
}

}  // namespace

LuaBox* LuaBox::At(lua_State* L, int index) {
    // The size is tested before the magic is read, as a smaller userdata of another library would
    // be read past its end; the magic then rules out one that happens to have the same size.
    if (lua_type(L, index) != LUA_TUSERDATA || lua_objlen(L, index) != sizeof(LuaBox)) return nullptr;
    auto* box = static_cast<LuaBox*>(lua_touserdata(L, index));
    return box->magic == MAGIC ? box : nullptr;
}

void LuaObjects::PushObject(lua_State* L, Object* object, std::type_index staticType) {
    // Comes before typeid(*object), which reads the object and must not run on a null or destroyed
    // one.
    if (IsNull(object)) return lua_pushnil(L);
    const LuaClassInfo* cls = ClassFor(L, typeid(*object), staticType);
    if (!cls) return Unbound(L, typeid(*object));
    // A component type without a class of its own is still a Behaviour to scripts when it is
    // one: it can be switched off (a gradient, an effect).
    if (cls->type == typeid(Component) && dynamic_cast<Behaviour*>(object))
        if (const LuaClassInfo* behaviour = ClassFor(L, typeid(Behaviour), typeid(Behaviour))) cls = behaviour;
    LuaState* state = LuaState::From(L);
    ObjectId id = object->GetInstanceID();
    lua_rawgeti(L, LUA_REGISTRYINDEX, state->objectCacheRef());
    int cache = lua_gettop(L);
    // Slots start at 1, so index 0 lives at 1 and index 41 at 42. The whole id is compared
    // afterwards, so a box left there under another id with the same index is not taken.
    lua_rawgeti(L, cache, static_cast<int>(id.index) + 1);
    auto same = [](const LuaBox* b, const void* k) {
        return b->kind == LuaBox::Kind::Object && b->id == *static_cast<const ObjectId*>(k);
    };
    if (!PushCached(L, cache, cls, same, &id)) {
        lua_pop(L, 1);
        LuaBox* box = NewBox(L, cls);
        box->kind = LuaBox::Kind::Object;
        box->id = id;
        lua_pushvalue(L, -1);
        lua_rawseti(L, cache, static_cast<int>(id.index) + 1);
    }
    lua_remove(L, cache);
}

void LuaObjects::PushPointer(lua_State* L, void* mostDerived, std::type_index dynamicType, void* asStatic,
                             std::type_index staticType, std::shared_ptr<void> owner) {
    if (!asStatic) return lua_pushnil(L);
    LuaState* state = LuaState::From(L);
    const LuaClassInfo* cls = state ? state->binder().Find(dynamicType) : nullptr;
    void* ptr = mostDerived;
    if (!cls || !cls->finished) {
        cls = state ? state->binder().Find(staticType) : nullptr;
        // Pointer and class change together: with several bases the static subobject may lie at
        // another address than the whole object, and a box must hold the address its class
        // expects.
        ptr = asStatic;
    }
    if (!cls || !cls->finished) return Unbound(L, dynamicType);
    if (!cls->built) state->binder().Ensure(L, *cls);
    lua_rawgeti(L, LUA_REGISTRYINDEX, state->pointerCacheRef());
    int cache = lua_gettop(L);
    lua_pushlightuserdata(L, ptr);
    lua_rawget(L, cache);
    auto same = [](const LuaBox* b, const void* k) { return b->kind != LuaBox::Kind::Object && b->ptr == k; };
    if (PushCached(L, cache, cls, same, ptr)) {
        LuaBox* box = LuaBox::At(L, -1);
        // A box first made without an owner takes the share offered now, so the object lives as
        // long as the box does; an owner already held is kept.
        if (owner && !box->owner) {
            box->owner = std::move(owner);
            box->kind = LuaBox::Kind::Shared;
        }
    } else {
        lua_pop(L, 1);
        LuaBox* box = NewBox(L, cls);
        // Decided before the move below empties owner.
        box->kind = owner ? LuaBox::Kind::Shared : LuaBox::Kind::Raw;
        box->ptr = ptr;
        box->owner = std::move(owner);
        lua_pushlightuserdata(L, ptr);
        lua_pushvalue(L, -2);
        lua_rawset(L, cache);
    }
    lua_remove(L, cache);
}

LuaBox* LuaObjects::CheckBox(lua_State* L, int index, std::type_index type) {
    if (lua_isnoneornil(L, index)) return nullptr;
    LuaBox* box = LuaBox::At(L, index);
    if (!box || !box->cls->IsA(type)) {
        std::string msg = NameOf(L, type) + " expected, got " + DescribeValue(L, index);
        // Does not return, so the box below is not null and is of the right type.
        luaL_argerror(L, index, msg.c_str());
    }
    if (box->IsNull()) luaL_error(L, "attempt to use a destroyed %s", box->cls->fullName.c_str());
    return box;
}

bool LuaObjects::IsBox(lua_State* L, int index, std::type_index type) {
    if (lua_isnoneornil(L, index)) return true;
    LuaBox* box = LuaBox::At(L, index);
    return box && box->cls->IsA(type);
}

std::string LuaObjects::NameOf(lua_State* L, std::type_index type) {
    if (LuaState* state = LuaState::From(L))
        if (const LuaClassInfo* cls = state->binder().Find(type)) return cls->fullName;
    return type.name();
}

std::string LuaObjects::DescribeValue(lua_State* L, int index) {
    if (LuaBox* box = LuaBox::At(L, index)) return box->IsNull() ? "destroyed " + box->cls->fullName : box->cls->fullName;
    if (lua_type(L, index) == LUA_TTABLE && lua_getmetatable(L, index)) {
        lua_getfield(L, -1, "__name");
        // Copied before the pop, after which Lua no longer guarantees the characters; the pop
        // removes both the metatable and the name.
        std::string name = lua_isstring(L, -1) ? lua_tostring(L, -1) : "table";
        lua_pop(L, 2);
        return name;
    }
    return luaL_typename(L, index);
}

int LuaObjects::BoxGc(lua_State* L) {
    if (LuaBox* box = LuaBox::At(L, 1)) box->~LuaBox();
    return 0;
}

int LuaObjects::BoxEq(lua_State* L) {
    LuaBox* a = LuaBox::At(L, 1);
    LuaBox* b = LuaBox::At(L, 2);
    // Engine objects match by id, even two boxes of a destroyed one; other boxes match by address,
    // and the two sorts never equal each other.
    bool same = a && b && a->kind == LuaBox::Kind::Object ? (b->kind == LuaBox::Kind::Object && a->id == b->id)
                                                          : (a && b && b->kind != LuaBox::Kind::Object && a->ptr == b->ptr);
    lua_pushboolean(L, same);
    return 1;
}

int LuaObjects::BoxToString(lua_State* L) {
    LuaBox* box = LuaBox::At(L, 1);
    if (!box || box->IsNull()) {
        lua_pushliteral(L, "null");
    } else if (box->kind == LuaBox::Kind::Object) {
        lua_pushfstring(L, "%s: %s", box->cls->fullName.c_str(), box->object()->name().c_str());
    } else {
        lua_pushfstring(L, "%s: %p", box->cls->fullName.c_str(), box->ptr);
    }
    return 1;
}

int LuaObjects::IsNullFunction(lua_State* L) {
    if (lua_isnoneornil(L, 1)) {
        lua_pushboolean(L, 1);
    } else {
        LuaBox* box = LuaBox::At(L, 1);
        lua_pushboolean(L, box && box->IsNull());
    }
    return 1;
}

}  // namespace engine::lua
