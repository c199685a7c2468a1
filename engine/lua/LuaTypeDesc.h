// lua: how a C++ parameter or result looks to a script, for the API listing and error texts.
#pragma once
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine::lua {

struct LuaTypeDesc {
    // TypeArg: a parameter naming a bound class derived from `type`, as a class table or its name
    // ("Text", "Engine.UI.Text"); Chosen: the class that the form's TypeArg names, at most `type`.
    // The editor stubs turn a form with both into one overload per name.
    enum class Kind {
        Void,
        Nil,
        Boolean,
        Number,
        Integer,
        String,
        Any,
        Table,
        Function,
        Class,
        Array,
        Optional,
        Multi,
        TypeArg,
        Chosen
    };
    Kind kind = Kind::Void;
    std::type_index type = typeid(void);  // Class: the bound C++ type; TypeArg, Chosen: the base
    std::vector<LuaTypeDesc> inner;       // Array/Optional: element; Function: params then result; Multi
    std::string text;                     // a fixed name, when the kind alone does not say it
    std::vector<std::string> names;       // Function: the parameter names, may be short
    bool addable = false;                 // TypeArg: only the types AddComponent can make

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
