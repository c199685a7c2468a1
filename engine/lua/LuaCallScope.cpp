/*
 * Counts nested host calls on the shared handle; the last one out carries out a pending close.
 */
#include "engine/lua/LuaCallScope.h"

#include "engine/lua/LuaState.h"

namespace engine::lua {

LuaCallScope::LuaCallScope(std::shared_ptr<LuaStateHandle> handle) : mHandle(std::move(handle)) { ++mHandle->depth; }

LuaCallScope::~LuaCallScope() {
    if (--mHandle->depth == 0 && mHandle->closePending && mHandle->state) mHandle->state->Close();
}

}  // namespace engine::lua
