// The binding layer against hand-written C functions doing the same work: a method call and a
// property get/set from Lua, 1,000 per iteration; and a host call into a script function by
// name through Util.CallMethod. Compare the Bound/HandWritten pairs for the binding's overhead.
#include <filesystem>
#include <memory>

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/lua/Lua.h"
#include "engine/mvc/Facade.h"
#include "host/core/AppFacade.h"
#include "host/core/NotiConst.h"
#include "host/script/LuaManager.h"
#include "host/shell/Modules.h"
#include "host/util/UtilScript.h"
#include "support/TempDir.h"

namespace {

// Runs the same Lua loops over a counter exposed in two ways: through the engine's class binder
// and through a metatable built by hand. Fixture compiles a loop onto the Lua stack, the benchmark
// pushes a counter above it, and Run calls that pair repeatedly, so the push order matters. The
// last benchmark goes the other way, from C++ into a script function, with its own runtime and
// facade.
struct Counter {
    int value = 0;
    int Add(int v) { return value += v; }
};

// Must equal the 1000 written inside the two Lua loop strings, or the items per second come out
// wrong.
constexpr int CALLS = 1000;

// ---- hand-written: a metatable whose __index is a method table, and C functions that check
// the userdata and its argument themselves.
const char* COUNTER_META = "bench.Counter";

// The userdata holds a pointer to the counter, hence the double pointer. A value with another
// metatable raises a Lua error before anything is dereferenced.
Counter* CheckCounter(lua_State* L) { return *static_cast<Counter**>(luaL_checkudata(L, 1, COUNTER_META)); }

int HandAdd(lua_State* L) {
    Counter* c = CheckCounter(L);
    lua_pushnumber(L, c->Add(static_cast<int>(luaL_checknumber(L, 2))));
    return 1;
}

int HandIndex(lua_State* L) {
    Counter* c = CheckCounter(L);
    const char* key = luaL_checkstring(L, 2);
    if (std::strcmp(key, "value") == 0) {
        lua_pushnumber(L, c->value);
        return 1;
    }
    // Other keys are looked up in the metatable's methods table. Three values are now on the
    // stack, but returning 1 hands Lua just the top one, which is nil for an unknown name.
    lua_getmetatable(L, 1);
    lua_getfield(L, -1, "methods");
    lua_getfield(L, -1, key);
    return 1;
}

int HandNewIndex(lua_State* L) {
    Counter* c = CheckCounter(L);
    const char* key = luaL_checkstring(L, 2);
    if (std::strcmp(key, "value") != 0) return luaL_error(L, "no property '%s'", key);
    c->value = static_cast<int>(luaL_checknumber(L, 3));
    return 0;
}

// Leaves one userdata on the stack. It borrows the counter without owning it, so the caller must
// keep the counter alive while Lua can use it.
void PushHandCounter(lua_State* L, Counter* c, bool withProperties) {
    *static_cast<Counter**>(lua_newuserdata(L, sizeof(Counter*))) = c;
    // The metatable is pushed whether or not it is new, but the result is true only on creation,
    // so the methods table is built once per Lua state.
    if (luaL_newmetatable(L, COUNTER_META)) {
        lua_newtable(L);
        lua_pushcfunction(L, &HandAdd);
        lua_setfield(L, -2, "Add");
        lua_setfield(L, -2, "methods");
    }
    if (withProperties) {
        lua_pushcfunction(L, &HandIndex);
        lua_setfield(L, -2, "__index");
        lua_pushcfunction(L, &HandNewIndex);
        lua_setfield(L, -2, "__newindex");
    } else {
        // Without properties __index is the table itself, so Lua finds Add without calling into C.
        lua_getfield(L, -1, "methods");
        lua_setfield(L, -2, "__index");
    }
    lua_setmetatable(L, -2);
}

class Fixture {
public:
    Fixture() {
        state.binder().Class<Counter>("Counter").Method("Add", &Counter::Add).Property("value", &Counter::value);
        state.binder().Finish();
        state.Start();
    }
    // Compiles `loop` as a function of the counter and answers it on the stack.
    void Prepare(const char* loop) {
        // The chunk returns a function, so calling it once here leaves that function on the stack
        // and keeps compilation out of the timed loop.
        lua_State* L = state.L();
        luaL_loadstring(L, loop);
        lua_call(L, 0, 1);
    }
    void Run(benchmark::State& st) {
        lua_State* L = state.L();
        for (auto _ : st) {
            // Both copies use index -2: from [loop, counter] the first copies the loop, giving
            // [loop, counter, loop], where -2 is now the counter. The call pops both copies and
            // leaves the original pair for the next iteration.
            lua_pushvalue(L, -2);  // the loop
            lua_pushvalue(L, -2);  // the counter
            lua_call(L, 1, 0);
        }
        st.SetItemsProcessed(st.iterations() * CALLS);
    }
    engine::lua::LuaState state;
    Counter counter;
};

const char* METHOD_LOOP = "return function(c) for i = 1, 1000 do c:Add(1) end end";
// Each pass does one read and one write, so an item here is a get and set together.
const char* PROPERTY_LOOP = "return function(c) for i = 1, 1000 do c.value = c.value + 1 end end";

void BM_BoundMethodCall(benchmark::State& st) {
    Fixture f;
    f.Prepare(METHOD_LOOP);
    // The bound side gets its own shared counter; the fixture's member serves the hand-written
    // side.
    engine::lua::LuaStack<std::shared_ptr<Counter>>::Push(f.state.L(), std::make_shared<Counter>());
    f.Run(st);
}
BENCHMARK(BM_BoundMethodCall);

void BM_HandWrittenMethodCall(benchmark::State& st) {
    Fixture f;
    f.Prepare(METHOD_LOOP);
    PushHandCounter(f.state.L(), &f.counter, false);
    f.Run(st);
}
BENCHMARK(BM_HandWrittenMethodCall);

void BM_BoundPropertyGetSet(benchmark::State& st) {
    Fixture f;
    f.Prepare(PROPERTY_LOOP);
    engine::lua::LuaStack<std::shared_ptr<Counter>>::Push(f.state.L(), std::make_shared<Counter>());
    f.Run(st);
}
BENCHMARK(BM_BoundPropertyGetSet);

void BM_HandWrittenPropertyGetSet(benchmark::State& st) {
    Fixture f;
    f.Prepare(PROPERTY_LOOP);
    PushHandCounter(f.state.L(), &f.counter, true);
    f.Run(st);
}
BENCHMARK(BM_HandWrittenPropertyGetSet);

// The host calling shop.open(item, count) by name through the facade's script manager.
void BM_UtilCallMethod(benchmark::State& st) {
    testsupport::TempDir dir;
    std::filesystem::create_directories(dir.path() / "app");
    engine::Application::Configure((dir.path() / "app").string(), (dir.path() / "app").string(),
                                   (dir.path() / "data").string(), "Bench");
    // Google Benchmark may call this function several times while it settles the iteration count,
    // so each call starts without an earlier facade. The inner scope ends the runtime before the
    // facade is destroyed again below.
    engine::mvc::Facade::DestroyInstance();
    lumen::RegisterAllModules();
    {
        engine::Runtime runtime;
        lumen::AppFacade* facade = lumen::AppFacade::Instance();
        facade->RemoveCommand(lumen::NotiConst::SPLASH);
        facade->Startup(engine::GameObject::Create("Main"));
        auto* scripts = facade->AddManager<lumen::LuaManager>();
        scripts->state()->DoString("shop = {} function shop.open(item, count) return count + 1 end");
        // Built once, outside the timing. With a count of 2 the script returns 3.
        std::vector<std::any> args{std::string("sword"), 2};
        for (auto _ : st) benchmark::DoNotOptimize(lumen::Util::CallMethod("shop", "open", args));
        st.SetItemsProcessed(st.iterations());
    }
    engine::mvc::Facade::DestroyInstance();
}
BENCHMARK(BM_UtilCallMethod);

}  // namespace

BENCHMARK_MAIN();
