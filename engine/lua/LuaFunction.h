// lua: a handle to a function of the script state that the host keeps and calls later (a click
// handler, a completion callback). It counts as alive until it is disposed or its state closes.
// A call never throws: a script error is logged with its traceback and the call answers failure.
#pragma once
#include <optional>
#include <vector>

#include "engine/lua/LuaRef.h"
#include "engine/lua/LuaStackFwd.h"

namespace engine::lua {

class LuaFunction {
public:
    // The function at `index` of L's stack; throws std::invalid_argument for another value.
    LuaFunction(lua_State* L, int index);
    explicit LuaFunction(LuaRef ref);
    LuaFunction(const LuaFunction&) = delete;
    LuaFunction& operator=(const LuaFunction&) = delete;

    bool IsAlive() const { return mRef.IsAlive(); }
    void Dispose() { mRef.Dispose(); }
    const LuaRef& ref() const { return mRef; }

    // Calls with the arguments converted for the script; false when the handle is dead or the
    // script raised an error (which is logged).
    template <class... A>
    bool Call(const A&... args);
    // The first result converted to R, or R{} when there is none or the call failed.
    template <class R, class... A>
    R Invoke(const A&... args);
    // Every result, or nothing when the call failed.
    template <class... A>
    std::optional<std::vector<LuaRef>> CallResults(const A&... args);

    // The steps of a call, for callers that push their own arguments: Begin pushes the error
    // handler and the function and answers the stack to push on (null when dead); Finish runs
    // the protected call and leaves `nresults` results (LUA_MULTRET for all) above `base`.
    lua_State* Begin(int& base);
    bool Finish(lua_State* L, int base, int nargs, int nresults);
    // Drops what Begin and Finish left on the stack.
    static void End(lua_State* L, int base);
    // Logs (and pops) the error of a result that could not be read.
    static void ReportResultError(lua_State* L);

private:
    LuaRef mRef;
};

}  // namespace engine::lua

#include "engine/lua/LuaCallScope.h"
#include "engine/lua/LuaStack.h"

template <class... A>
bool engine::lua::LuaFunction::Call(const A&... args) {
    if (!IsAlive()) return false;
    LuaCallScope scope(mRef.handle());
    int base = 0;
    lua_State* L = Begin(base);
    if (!L) return false;
    (PushResult<const A&>(L, args), ...);
    bool ok = Finish(L, base, static_cast<int>(sizeof...(A)), 0);
    End(L, base);
    return ok;
}

template <class R, class... A>
R engine::lua::LuaFunction::Invoke(const A&... args) {
    if (!IsAlive()) return R{};
    LuaCallScope scope(mRef.handle());
    int base = 0;
    lua_State* L = Begin(base);
    if (!L) return R{};
    (PushResult<const A&>(L, args), ...);
    R result{};
    if (Finish(L, base, static_cast<int>(sizeof...(A)), 1) && !lua_isnil(L, -1)) {
        // Read under protection: a result of the wrong kind is logged, never raised at the host.
        struct Out {
            R* value;
        } out{&result};
        lua_pushlightuserdata(L, &out);
        lua_pushcclosure(
            L,
            [](lua_State* S) -> int {
                *static_cast<Out*>(lua_touserdata(S, lua_upvalueindex(1)))->value = LuaStack<R>::Check(S, 1);
                return 0;
            },
            1);
        lua_pushvalue(L, -2);
        if (lua_pcall(L, 1, 0, 0) != 0) {
            ReportResultError(L);
            result = R{};
        }
    }
    End(L, base);
    return result;
}

template <class... A>
std::optional<std::vector<engine::lua::LuaRef>> engine::lua::LuaFunction::CallResults(const A&... args) {
    if (!IsAlive()) return std::nullopt;
    LuaCallScope scope(mRef.handle());
    int base = 0;
    lua_State* L = Begin(base);
    if (!L) return std::nullopt;
    (PushResult<const A&>(L, args), ...);
    std::optional<std::vector<LuaRef>> out;
    if (Finish(L, base, static_cast<int>(sizeof...(A)), -1 /* LUA_MULTRET */)) {
        out.emplace();
        for (int i = base + 1; i <= lua_gettop(L); ++i) out->emplace_back(L, i);
    }
    End(L, base);
    return out;
}
