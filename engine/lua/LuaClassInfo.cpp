/*
 * Keeps bound C++ callables in a type-erased form and turns them into C closures for Lua. A
 * LuaCallable is made from a functor plus its LuaFunctorType, or from a raw C function. It owns
 * its copy of the functor, and Push gives the closure a further copy, so the closure does not
 * depend on the form. Descriptions of parameters and results stay as maker functions until Items
 * runs them. LuaClassInfo collects the forms under named members.
 */
#include "engine/lua/LuaClassInfo.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

#include <lua.hpp>

#include "engine/lua/LuaInvoke.h"

namespace engine::lua {

namespace {

// The memory comes from plain operator new, so it has to be released in two steps, destroy and
// then operator delete, as ~LuaCallable does.
void* CopyOf(const LuaFunctorType& type, const void* functor) {
    void* p = ::operator new(type.size);
    if (type.copy)
        type.copy(p, functor);
    else
        std::memcpy(p, functor, type.size);
    return p;
}

// A raw function runs under the same guard as the typed forms.
int GuardedRaw(lua_State* L) { return detail::Guarded(L, lua_tocfunction(L, lua_upvalueindex(1))); }
// Upvalue indices refer to the closure now running, so this must be called directly inside
// GuardedRawMethod's closure, whose upvalue 1 is the raw function.
int CheckedRaw(lua_State* L) {
    detail::CheckReceiver(L);
    return lua_tocfunction(L, lua_upvalueindex(1))(L);
}
int GuardedRawMethod(lua_State* L) { return detail::Guarded(L, &CheckedRaw); }

}  // namespace

void PushFunctorCopy(lua_State* L, const LuaFunctorType& type, const void* functor, bool receiver) {
    void* mem = lua_newuserdata(L, type.size);
    if (type.copy)
        type.copy(mem, functor);
    else
        std::memcpy(mem, functor, type.size);
    // The metatable goes on only after the copy is constructed, so __gc cannot meet raw memory.
    if (type.gc) {
        lua_createtable(L, 0, 1);
        lua_pushcfunction(L, type.gc);
        lua_setfield(L, -2, "__gc");
        lua_setmetatable(L, -2);
    }
    lua_pushcclosure(L, receiver && type.method ? type.method : type.call, 1);
}

const std::vector<LuaTypeDesc>& LuaDescList::Items() const {
    if (!mItems) {
        auto items = std::make_unique<std::vector<LuaTypeDesc>>();
        items->reserve(mCount);
        for (size_t i = 0; i < mCount; ++i) items->push_back(mMake[i]());
        // Stored only when complete: if a maker throws, mItems stays null and the next call starts
        // over.
        mItems = std::move(items);
    }
    return *mItems;
}

LuaParamNames::LuaParamNames(std::initializer_list<const char*> names) {
    if (names.size() > MAX) throw std::logic_error("a bound form names more than 8 parameters");
    for (const char* n : names) mItems[mCount++] = n ? n : "";
}

// The object's parameters are skipped by moving the start and shortening the count: arity 3 with
// self 1 lists entries 1 and 2. The min keeps a self larger than arity from wrapping the unsigned
// count.
LuaCallable::LuaCallable(const LuaFunctorType& type, const void* functor, size_t self, LuaParamNames names, bool receiver)
    : matches(type.matches),
      params(type.params + std::min(self, type.arity), type.arity - std::min(self, type.arity)),
      names(std::move(names)),
      mResult(&type.result, 1),
      mType(&type),
      mFunctor(FitsInline(type) ? nullptr : CopyOf(type, functor)),
      mReceiver(receiver && self > 0) {
    if (!mFunctor) std::memcpy(mInline, functor, type.size);
}

LuaCallable::LuaCallable(int (*raw)(lua_State*), std::vector<LuaTypeDesc> params, LuaTypeDesc result, LuaParamNames names,
                         bool receiver)
    : matches([](lua_State*) { return true; }),
      params(std::move(params)),
      names(std::move(names)),
      variadic(true),
      mResult(std::vector<LuaTypeDesc>{std::move(result)}),
      mRaw(raw),
      mReceiver(receiver) {}

LuaCallable::LuaCallable(const LuaCallable& other)
    : matches(other.matches),
      params(other.params),
      names(other.names),
      variadic(other.variadic),
      mResult(other.mResult),
      mType(other.mType),
      mFunctor(other.mFunctor ? CopyOf(*other.mType, other.mFunctor) : nullptr),
      mRaw(other.mRaw),
      mReceiver(other.mReceiver) {
    std::memcpy(mInline, other.mInline, INLINE_SIZE);
}

// Takes over the heap functor and leaves null behind, so only one of the two destructors releases
// it.
LuaCallable::LuaCallable(LuaCallable&& other) noexcept
    : matches(other.matches),
      params(std::move(other.params)),
      names(std::move(other.names)),
      variadic(other.variadic),
      mResult(std::move(other.mResult)),
      mType(other.mType),
      mFunctor(std::exchange(other.mFunctor, nullptr)),
      mRaw(other.mRaw),
      mReceiver(other.mReceiver) {
    std::memcpy(mInline, other.mInline, INLINE_SIZE);
}

// The by-value parameter is already the copy, so a copy that throws leaves this form unchanged.
// After the swaps the old functor belongs to `other` and is destroyed with it.
LuaCallable& LuaCallable::operator=(LuaCallable other) noexcept {
    std::swap(matches, other.matches);
    std::swap(params, other.params);
    std::swap(names, other.names);
    std::swap(variadic, other.variadic);
    std::swap(mResult, other.mResult);
    std::swap(mType, other.mType);
    std::swap(mFunctor, other.mFunctor);
    std::swap(mRaw, other.mRaw);
    std::swap(mReceiver, other.mReceiver);
    std::swap(mInline, other.mInline);
    return *this;
}

LuaCallable::~LuaCallable() {
    if (!mFunctor) return;
    if (mType->destroy) mType->destroy(mFunctor);
    ::operator delete(mFunctor);
}

void LuaCallable::Push(lua_State* L) const {
    if (mRaw) {
        lua_pushcfunction(L, mRaw);
        lua_pushcclosure(L, mReceiver ? &GuardedRawMethod : &GuardedRaw, 1);
    } else {
        PushFunctorCopy(L, *mType, Functor(), mReceiver);
    }
}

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

// The reference points into `members`, so adding another member can invalidate it.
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
