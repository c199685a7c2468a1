// lua: the binding layer of one state. Classes, value types and enums are described first
// (Class<T>, Value<T>, Enum<E>), possibly from several places, and Finish makes them ready: a
// class table in its module (or a global), and a metatable for its instances that looks up
// methods, properties and base-class members. A class is built when a script first reaches it
// (its class table is read or written, or an object of it is pushed): a game touches a fraction
// of the hundreds bound, and building them all was a noticeable share of the start.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/lua/LuaClassInfo.h"

struct lua_State;

namespace engine::lua {

template <class T>
class LuaClass;

class LuaBinder {
public:
    explicit LuaBinder(lua_State* L);
    ~LuaBinder();
    LuaBinder(const LuaBinder&) = delete;
    LuaBinder& operator=(const LuaBinder&) = delete;

    // A class of host objects under a dotted script name ("Engine.GameObject", "LuaListener").
    // Asking again for the same type continues its description.
    template <class T>
    LuaClass<T> Class(const std::string& fullName);
    // A value type: converted to a table with fields at the boundary; its members work on copies.
    template <class T>
    LuaClass<T> Value(const std::string& fullName);
    // Named integer constants.
    template <class E>
    void Enum(const std::string& fullName, const std::vector<std::pair<std::string, E>>& values);
    // Makes sure a module table exists ("LM_Game", "Engine.UI").
    void Module(const std::string& name);

    // Readies every class described since the last Finish: its class table is in place, its
    // members are built on first use (enums and value types at once). Throws std::logic_error
    // for a class whose base was never bound.
    void Finish();
    // Builds a finished class's tables, its base's first, unless they exist. `L` is the stack in
    // use (a coroutine's when a script running in one reaches the class).
    void Ensure(lua_State* L, const LuaClassInfo& info);
    // Pushes a finished class's table (nil for one not finished), building it first.
    void PushClassTable(lua_State* L, const LuaClassInfo& info);

    const LuaClassInfo* Find(std::type_index type) const;
    const LuaClassInfo* FindByName(const std::string& fullName) const;
    const std::vector<std::unique_ptr<LuaClassInfo>>& classes() const { return mClasses; }
    const std::vector<std::string>& modules() const { return mModules; }

    // Used by LuaClass.
    LuaClassInfo& Describe(const std::type_info& type, const std::string& fullName, LuaClassInfo::Kind kind, bool isObject);
    void SetValueKey(LuaClassInfo& info, const void* key) { mValueKeys[&info] = key; }

private:
    void Build(LuaClassInfo& info);
    void BuildEnum(LuaClassInfo& info);
    void BuildNow(lua_State* L, LuaClassInfo& info);
    // The class table in its module, empty, with stand-in metamethods that build the class.
    void PlaceClassTable(LuaClassInfo& info);
    void SetInModule(const LuaClassInfo& info);
    static int BuildFromTable(lua_State* L);
    void PushModule(const std::string& module);
    void PushMemberClosure(const LuaMember& member);
    void CopyInto(int fromRef, int toIndex);

    lua_State* mL;
    std::vector<std::unique_ptr<LuaClassInfo>> mClasses;
    std::unordered_map<std::type_index, LuaClassInfo*> mByType;
    std::map<std::string, LuaClassInfo*> mByName;
    std::map<const LuaClassInfo*, const void*> mValueKeys;
    std::vector<std::string> mModules;
    size_t mFinished = 0;  // classes before this index are built
    // Per built class: its flattened member tables, for derived classes to start from.
    struct Tables {
        int methods = -2, getters = -2, setters = -2, statics = -2, sgetters = -2, ssetters = -2, metas = -2;
    };
    std::map<const LuaClassInfo*, Tables> mTables;
    int mFactory = -2;                        // the Lua function that makes __index/__newindex closures
    int mLazyIndex = -2, mLazyNewIndex = -2;  // the stand-ins of a class table not built yet
};

}  // namespace engine::lua

#include "engine/lua/LuaClass.h"

template <class T>
engine::lua::LuaClass<T> engine::lua::LuaBinder::Class(const std::string& fullName) {
    return LuaClass<T>(*this, Describe(typeid(T), fullName, LuaClassInfo::Kind::Class, std::is_base_of_v<Object, T>));
}

template <class T>
engine::lua::LuaClass<T> engine::lua::LuaBinder::Value(const std::string& fullName) {
    LuaClassInfo& info = Describe(typeid(T), fullName, LuaClassInfo::Kind::Value, false);
    SetValueKey(info, LuaTypeKey<T>());
    // The table's fields, as the conversion reads and writes them.
    if constexpr (requires {
                      LuaStack<T>::names;
                      LuaStack<T>::members;
                  }) {
        using F = std::remove_cvref_t<decltype(std::declval<T&>().*(LuaStack<T>::members[0]))>;
        if (info.fields.empty())
            for (const char* n : LuaStack<T>::names) info.fields.emplace_back(n, LuaStack<F>::Desc());
    }
    return LuaClass<T>(*this, info);
}

template <class E>
void engine::lua::LuaBinder::Enum(const std::string& fullName, const std::vector<std::pair<std::string, E>>& values) {
    LuaClassInfo& info = Describe(typeid(E), fullName, LuaClassInfo::Kind::Enum, false);
    for (const auto& [name, value] : values)
        info.enumValues.emplace_back(name, static_cast<double>(static_cast<std::underlying_type_t<E>>(value)));
}
