#include "engine/lua/LuaClassInfo.h"

#include <stdexcept>

namespace engine::lua {

LuaMember* LuaClassInfo::Find(const std::string& memberName) {
    for (auto& m : members)
        if (m.name == memberName) return &m;
    return nullptr;
}

const LuaMember* LuaClassInfo::Find(const std::string& memberName) const {
    for (const auto& m : members)
        if (m.name == memberName) return &m;
    return nullptr;
}

LuaMember& LuaClassInfo::Member(const std::string& memberName, LuaMember::Kind kind) {
    if (LuaMember* m = Find(memberName)) {
        if (m->kind != kind)
            throw std::logic_error("'" + fullName + "." + memberName + "' is bound twice as different kinds of member");
        return *m;
    }
    LuaMember m;
    m.name = memberName;
    m.kind = kind;
    members.push_back(std::move(m));
    return members.back();
}

}  // namespace engine::lua
