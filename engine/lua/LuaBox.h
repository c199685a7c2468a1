// lua: the userdata that carries a host object into the script state. Engine objects travel by
// id, so a destroyed one is seen as null; other objects by pointer, shared with the script when
// the script made them.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Object.h"
#include "engine/lua/LuaClassInfo.h"

struct lua_State;

namespace engine::lua {

struct LuaBox {
    static constexpr uint32_t MAGIC = 0x4c4d4258;  // "LMBX"
    enum class Kind : uint8_t { Object, Shared, Raw };

    uint32_t magic = MAGIC;
    Kind kind = Kind::Raw;
    const LuaClassInfo* cls = nullptr;
    ObjectId id;                  // Object
    void* ptr = nullptr;          // Shared/Raw: a pointer of type cls->type
    std::shared_ptr<void> owner;  // keeps a script-made object alive

    // The box at `index`, or null when the value there is not one.
    static LuaBox* At(lua_State* L, int index);

    // The engine object, null once it is destroyed (or for a box that holds no engine object).
    Object* object() const { return kind == Kind::Object ? Object::Resolve(id) : nullptr; }
    bool IsNull() const { return kind == Kind::Object ? object() == nullptr : ptr == nullptr; }
    // A pointer of the bound type `target` (null when the box is not one, or is destroyed).
    template <class T>
    T* As() const;
};

}  // namespace engine::lua

template <class T>
T* engine::lua::LuaBox::As() const {
    if (!cls || !cls->IsA(typeid(T))) return nullptr;
    if constexpr (std::is_base_of_v<Object, T>) {
        // Engine objects always travel by id; the class check above makes the cast sound.
        return kind == Kind::Object ? static_cast<T*>(object()) : nullptr;
    } else {
        return static_cast<T*>(cls->CastTo(ptr, typeid(T)));
    }
}
