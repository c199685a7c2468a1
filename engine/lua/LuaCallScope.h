// lua: marks a host call into a script state while it runs. A close asked for during the call
// (a script closing its own state) happens when the outermost call has returned, never under
// the script's feet.
#pragma once
#include <memory>

#include "engine/lua/LuaRef.h"

namespace engine::lua {

class LuaCallScope {
public:
    explicit LuaCallScope(std::shared_ptr<LuaStateHandle> handle);
    ~LuaCallScope();
    LuaCallScope(const LuaCallScope&) = delete;
    LuaCallScope& operator=(const LuaCallScope&) = delete;

private:
    std::shared_ptr<LuaStateHandle> mHandle;
};

}  // namespace engine::lua
