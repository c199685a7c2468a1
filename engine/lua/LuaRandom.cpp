#include "engine/lua/LuaRandom.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include <lua.hpp>

namespace engine::lua {
namespace {

struct Generator {
    uint64_t u[4];
};

// One step of the four combined Tausworthe generators; answers the xor of their states.
uint64_t Step(Generator& g) {
    uint64_t r = 0;
    auto gen = [&](int i, int k, int q, int s) {
        uint64_t z = g.u[i];
        z = (((z << q) ^ z) >> (k - s)) ^ ((z & (~uint64_t{0} << (64 - k))) << s);
        r ^= z;
        g.u[i] = z;
    };
    gen(0, 63, 31, 18);
    gen(1, 58, 19, 28);
    gen(2, 55, 24, 7);
    gen(3, 47, 21, 8);
    return r;
}

// In [0, 1): a step's low 52 bits as the mantissa of a double in [1, 2), less one.
double Unit(Generator& g) {
    const uint64_t bits = (Step(g) & 0x000fffffffffffffull) | 0x3ff0000000000000ull;
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d - 1.0;
}

// The state a fresh math library starts in.
void SeedFixed(Generator& g) {
    g.u[0] = 0xa0d277570a345b8cull;
    g.u[1] = 0x764a296c5d4aa64full;
    g.u[2] = 0x51220704070adeaaull;
    g.u[3] = 0x2a2717b5a7b7b927ull;
}

void Seed(Generator& g, double d) {
    uint32_t r = 0x11090601;  // 64 - k of each generator, a byte each
    for (int i = 0; i < 4; ++i) {
        const uint64_t m = uint64_t{1} << (r & 255);
        r >>= 8;
        // Two roundings, as an x86-64 build of the library rounds them (this file is compiled
        // without contraction; see CMakeLists.txt).
        const double scaled = d * 3.14159265358979323846;
        d = scaled + 2.7182818284590452354;
        uint64_t u;
        std::memcpy(&u, &d, sizeof u);
        if (u < m) u += m;  // the top k bits of each state must not all be zero
        g.u[i] = u;
    }
    for (int i = 0; i < 10; ++i) Step(g);
}

Generator& Of(lua_State* L) { return *static_cast<Generator*>(lua_touserdata(L, lua_upvalueindex(1))); }

int Random(lua_State* L) {
    const int n = lua_gettop(L);
    double d = Unit(Of(L));
    if (n > 0) {
        const double r1 = luaL_checknumber(L, 1);
        if (n == 1) {
            d = std::floor(d * r1) + 1.0;  // a whole number in [1, r1]
        } else {
            const double r2 = luaL_checknumber(L, 2);
            d = std::floor(d * (r2 - r1 + 1.0)) + r1;  // a whole number in [r1, r2]
        }
    }
    lua_pushnumber(L, d);
    return 1;
}

int RandomSeed(lua_State* L) {
    Seed(Of(L), luaL_checknumber(L, 1));
    return 0;
}

}  // namespace

void LuaRandom::Install(lua_State* L) {
    lua_getglobal(L, "math");
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    auto* g = static_cast<Generator*>(lua_newuserdata(L, sizeof(Generator)));
    SeedFixed(*g);
    lua_pushvalue(L, -1);
    lua_pushcclosure(L, &Random, 1);
    lua_setfield(L, -3, "random");
    lua_pushcclosure(L, &RandomSeed, 1);
    lua_setfield(L, -2, "randomseed");
    lua_pop(L, 1);
}

}  // namespace engine::lua
