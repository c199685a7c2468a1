// lua: math.random and math.randomseed computed by the host. LuaJIT's own generator, step for
// step (its Tausworthe steps, its fixed start and its seeding), so that a seed deals the
// sequence it always has; but every multiply and add rounded on its own. A LuaJIT built with
// fused multiply-adds (Debian's arm64 one) seeds its generator differently, and the same game
// would deal other numbers on a phone than on the desktop.
#pragma once

struct lua_State;

namespace engine::lua {

class LuaRandom {
public:
    // Replaces math.random and math.randomseed of the state's math table.
    static void Install(lua_State* L);
};

}  // namespace engine::lua
