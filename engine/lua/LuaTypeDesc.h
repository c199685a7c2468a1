// lua: how a C++ parameter or result looks to a script, for the API listing and error texts.
#pragma once
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine::lua {

struct LuaTypeDesc {
    enum class Kind { Void, Nil, Boolean, Number, Integer, String, Any, Table, Function, Class, Array, Optional, Multi };
    Kind kind = Kind::Void;
    std::type_index type = typeid(void);       // Class: the bound C++ type
    std::vector<LuaTypeDesc> inner;            // Array/Optional: element; Function: params then result; Multi
    std::string text;                          // a fixed name, when the kind alone does not say it

    static LuaTypeDesc Of(Kind k) {
        LuaTypeDesc d;
        d.kind = k;
        return d;
    }
    static LuaTypeDesc ClassOf(std::type_index t) {
        LuaTypeDesc d;
        d.kind = Kind::Class;
        d.type = t;
        return d;
    }
    static LuaTypeDesc Wrap(Kind k, LuaTypeDesc element) {
        LuaTypeDesc d;
        d.kind = k;
        d.inner.push_back(std::move(element));
        return d;
    }
};

}  // namespace engine::lua
