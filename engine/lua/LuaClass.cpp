/*
 * Files what a LuaClass chain binds into the shared LuaClassInfo: functions become overloads of a
 * named member, property accessors its getter and setter. Each binding step ends by remembering
 * its member, and the Doc and Callback steps act on that one, so they must directly follow the
 * binding they describe. Nothing here touches a Lua state.
 */
#include "engine/lua/LuaClass.h"

#include <stdexcept>

namespace engine::lua {

bool LuaClassBase::HostReceiver() const { return mInfo.kind == LuaClassInfo::Kind::Class; }

// Keeps a position because a pointer into the members vector would dangle once it grows. The third
// member, index 2, is stored as 3, leaving 0 for none; `m` must be an element of that vector.
void LuaClassBase::Remember(const LuaMember& m) { mLast = static_cast<size_t>(&m - mInfo.members.data()) + 1; }

LuaMember* LuaClassBase::Last() { return mLast ? &mInfo.members[mLast - 1] : nullptr; }

void LuaClassBase::SetBase(const std::type_info& base, void* (*toBase)(void*)) {
    mInfo.baseType = base;
    mInfo.toBase = toBase;
}

void LuaClassBase::AddForm(const std::string& name, LuaMember::Kind kind, const LuaFunctorType& type, const void* f,
                           size_t self, Names names) {
    LuaMember& m = mInfo.Member(name, kind);
    m.overloads.emplace_back(type, f, self, std::move(names), HostReceiver());
    Remember(m);
}

void LuaClassBase::AddRaw(const std::string& name, lua_CFunction f, bool isStatic, std::vector<LuaTypeDesc> params,
                          LuaTypeDesc result, Names names) {
    LuaMember& m = mInfo.Member(name, isStatic ? LuaMember::Kind::Static : LuaMember::Kind::Method);
    // A static raw function has no receiver, so the host-object check is requested just for
    // methods of host classes.
    m.overloads.emplace_back(f, std::move(params), std::move(result), std::move(names), !isStatic && HostReceiver());
    Remember(m);
}

void LuaClassBase::SetAccessors(const std::string& name, LuaMember::Kind kind, size_t self, const LuaFunctorType& getterType,
                                const void* getter, const LuaFunctorType* setterType, const void* setter) {
    LuaMember& m = mInfo.Member(name, kind);
    m.getter = std::make_unique<LuaCallable>(getterType, getter, self, Names{}, HostReceiver());
    if (setterType) m.setter = std::make_unique<LuaCallable>(*setterType, setter, self, Names{}, HostReceiver());
    Remember(m);
}

void LuaClassBase::SetFieldDoc(const std::string& field, const char* text) {
    // Sizes the docs to match the fields by index, keeping texts already set.
    mInfo.fieldDocs.resize(mInfo.fields.size(), "");
    for (size_t i = 0; i < mInfo.fields.size(); ++i)
        if (mInfo.fields[i].first == field) {
            mInfo.fieldDocs[i] = text;
            return;
        }
    throw std::logic_error("'" + mInfo.fullName + "' has no field '" + field + "' to describe");
}

void LuaClassBase::SetDoc(const char* text) {
    // A new chain starts with no last member, even for a type described before, so a leading Doc
    // goes to the class.
    if (LuaMember* m = Last())
        m->doc = text;
    else
        mInfo.doc = text;
}

namespace {

// Puts `typed` in place of a function (or an optional function) described by `d`.
bool Retype(LuaTypeDesc& d, const LuaTypeDesc& typed) {
    if (d.kind == LuaTypeDesc::Kind::Function) {
        d = typed;
        return true;
    }
    // Only the inner type is replaced, so an optional callback stays optional.
    if (d.kind == LuaTypeDesc::Kind::Optional && !d.inner.empty()) return Retype(d.inner.front(), typed);
    return false;
}

}  // namespace

void LuaClassBase::SetCallback(LuaTypeDesc (*desc)(), Names names) {
    LuaTypeDesc typed = desc();
    typed.names = names.Strings();
    bool done = false;
    if (LuaMember* last = Last()) {
        LuaMember& m = *last;
        if (m.getter) done = Retype(m.getter->Result(), typed);
        // Retype stands before `|| done` so that it still runs when the getter already matched;
        // the other order would skip the setter.
        if (m.setter && !m.setter->params.empty()) done = Retype(m.setter->params.front(), typed) || done;
        // Earlier overloads keep their types; every function parameter of the newest one gets this
        // same signature.
        if (!m.overloads.empty())
            for (auto& p : m.overloads.back().params) done = Retype(p, typed) || done;
    }
    if (!done)
        throw std::logic_error("'" + mInfo.fullName + "." + (Last() ? Last()->name : std::string()) +
                               "' takes no function for Callback to describe");
}

}  // namespace engine::lua
