// lua: a reference to any value of a script state (a table, a function, a string...), kept in
// the state's registry until the last copy goes or it is disposed. A reference outliving its
// state turns dead instead of dangling.
#pragma once
#include <memory>
#include <string>

struct lua_State;

namespace engine::lua {

class LuaState;

// What a reference knows of its state; cleared when the state closes. `depth` counts the host's
// calls into the state that are running, so that a close asked for meanwhile waits for them.
struct LuaStateHandle {
    lua_State* L = nullptr;
    LuaState* state = nullptr;
    int depth = 0;
    bool closePending = false;
};

class LuaRef {
public:
    LuaRef() = default;
    // References the value at `index` of L's stack; nil gives an empty reference.
    LuaRef(lua_State* L, int index);

    // Holds a value (nil counts as none) of a state that is still open.
    bool IsAlive() const;
    bool IsNil() const { return !IsAlive(); }
    explicit operator bool() const { return IsAlive(); }
    // LUA_TNIL for an empty or dead reference.
    int type() const;
    // Pushes the value, or nil when the reference is empty or dead.
    void Push(lua_State* L) const;
    // Frees the registry slot at once, for this and every copy.
    void Dispose();

    // The value read as a number, text or truth value, the way Lua would.
    double ToNumber() const;
    std::string ToString() const;
    bool ToBoolean() const;
    // The main thread of the state the value lives in, or null.
    lua_State* L() const;
    std::shared_ptr<LuaStateHandle> handle() const { return mSlot ? mSlot->handle : nullptr; }

private:
    struct Slot {
        std::shared_ptr<LuaStateHandle> handle;
        int ref = -2;  // LUA_NOREF
        Slot() = default;
        Slot(const Slot&) = delete;
        Slot& operator=(const Slot&) = delete;
        ~Slot();
    };
    std::shared_ptr<Slot> mSlot;
};

}  // namespace engine::lua
