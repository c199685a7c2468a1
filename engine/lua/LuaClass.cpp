#include "engine/lua/LuaClass.h"

namespace engine::lua {

bool LuaClassBase::HostReceiver() const { return mInfo.kind == LuaClassInfo::Kind::Class; }

void LuaClassBase::SetBase(const std::type_info& base, void* (*toBase)(void*)) {
    mInfo.baseType = base;
    mInfo.toBase = toBase;
}

void LuaClassBase::AddForm(const std::string& name, LuaMember::Kind kind, const LuaFunctorType& type, const void* f,
                           size_t self, Names names) {
    mInfo.Member(name, kind).overloads.emplace_back(type, f, self, std::move(names), HostReceiver());
    mLast = name;
    mLastKind = kind;
}

void LuaClassBase::AddRaw(const std::string& name, lua_CFunction f, bool isStatic, std::vector<LuaTypeDesc> params,
                          LuaTypeDesc result, Names names) {
    mInfo.Member(name, isStatic ? LuaMember::Kind::Static : LuaMember::Kind::Method)
        .overloads.emplace_back(f, std::move(params), std::move(result), std::move(names), !isStatic && HostReceiver());
    mLast = name;
    mLastKind = isStatic ? LuaMember::Kind::Static : LuaMember::Kind::Method;
}

void LuaClassBase::SetAccessors(const std::string& name, LuaMember::Kind kind, size_t self,
                                const LuaFunctorType& getterType, const void* getter, const LuaFunctorType* setterType,
                                const void* setter) {
    LuaMember& m = mInfo.Member(name, kind);
    m.getter.emplace(getterType, getter, self, Names{}, HostReceiver());
    if (setterType) m.setter.emplace(*setterType, setter, self, Names{}, HostReceiver());
    mLast = name;
    mLastKind = kind;
}

void LuaClassBase::SetDoc(std::string text) {
    if (mLast.empty())
        mInfo.doc = std::move(text);
    else
        mInfo.Member(mLast, mLastKind).doc = std::move(text);
}

}  // namespace engine::lua
