// The sproto codec as scripts use it: loading a schema of 40 types from its text and from its
// compiled form (what sproto.new takes), and an address book of 50 people encoded, decoded
// (into a new table and into a table given back each time) and zero-packed from Lua, 100 per
// iteration.
#include <string>

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include "RatioReporter.h"
#include "engine/sproto/LuaSproto.h"
#include "engine/sproto/Sproto.h"

namespace {

using engine::sproto::Sproto;

// Builds types T0 to T39, each with a call tagged one higher than its number. From T1 on, a type
// also refers to the one before it: T1 gets "prev 4 : T0" and "list 5 : *T0(id)". T0 has no
// predecessor and so lacks both fields.
std::string SchemaText() {
    std::string text;
    for (int i = 0; i < 40; ++i) {
        const std::string n = std::to_string(i);
        text += ".T" + n + " {\n  id 0 : integer\n  name 1 : string\n  score 2 : integer(2)\n  flags 3 : *boolean\n";
        if (i > 0) text += "  prev 4 : T" + std::to_string(i - 1) + "\n  list 5 : *T" + std::to_string(i - 1) + "(id)\n";
        text += "}\n";
        text += "call" + n + " " + std::to_string(i + 1) + " { request T" + n + " response { ok 0 : boolean } }\n";
    }
    return text;
}

void BM_LoadSchemaFromText(benchmark::State& state) {
    const std::string text = SchemaText();
    for (auto _ : state) benchmark::DoNotOptimize(Sproto::Parse(text));
}
BENCHMARK(BM_LoadSchemaFromText);

void BM_LoadSchemaFromBinary(benchmark::State& state) {
    // The text is parsed and compiled once, ahead of the loop, so only FromBinary is timed.
    const std::string binary = Sproto::Parse(SchemaText())->ToBinary();
    for (auto _ : state) benchmark::DoNotOptimize(Sproto::FromBinary(binary));
}
BENCHMARK(BM_LoadSchemaFromBinary);

// Runs once per Lua state. sp, book, bytes and into are globals on purpose: the loop bodies are
// compiled as a separate chunk and could not see locals of this one. Each person has two phones,
// the second without a type, so absent fields are covered too.
const char* SETUP = R"lua(
    local sproto = require "sproto"
    local parser = require "sprotoparser"
    sp = sproto.new(parser.parse [[
        .Person {
            name 0 : string
            id 1 : integer
            email 2 : string
            .PhoneNumber { number 0 : string  type 1 : integer }
            phone 3 : *PhoneNumber
        }
        .AddressBook { person 0 : *Person(id)  others 1 : *Person }
    ]])
    book = { person = {}, others = {} }
    for i = 1, 50 do
        book.person[i] = { name = "Person " .. i, id = i, email = "p" .. i .. "@example.com",
                           phone = { { number = "555-" .. i, type = i % 3 }, { number = "556-" .. i } } }
    end
    bytes = sp:encode("AddressBook", book)
    packed = sp:pencode("AddressBook", book)
    into = {}
)lua";

// Prepares a fresh Lua state, compiles body into a function and times calls to it. body must be a
// Lua statement that uses only globals.
void RunLoop(benchmark::State& state, const char* body) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    engine::sproto::PreloadSproto(L);
    if (luaL_dostring(L, SETUP) != 0) {
        // The message belongs to the Lua state, so it is read before lua_close.
        state.SkipWithError(lua_tostring(L, -1));
        lua_close(L);
        return;
    }
    // Repeating inside Lua spreads the cost of one lua_pcall over 100 operations; a reported time
    // is therefore for 100 of them. The chunk returns the function, which is left on the stack.
    const std::string loop = std::string("return function() for _ = 1, 100 do ") + body + " end end";
    luaL_dostring(L, loop.c_str());
    // luaL_ref pops the function and keeps it in the registry, so it is not collected and each
    // iteration can push it again.
    const int fn = luaL_ref(L, LUA_REGISTRYINDEX);
    for (auto _ : state) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, fn);
        if (lua_pcall(L, 0, 0, 0) != 0) {
            state.SkipWithError(lua_tostring(L, -1));
            // Leaves the loop rather than the function, so the state is still closed below.
            break;
        }
    }
    lua_close(L);
}

void BM_LuaEncode(benchmark::State& state) { RunLoop(state, "sp:encode('AddressBook', book)"); }
BENCHMARK(BM_LuaEncode);

void BM_LuaDecode(benchmark::State& state) { RunLoop(state, "sp:decode('AddressBook', bytes)"); }
BENCHMARK(BM_LuaDecode);

// The same table goes into every call, where BM_LuaDecode passes none and gets a new one each
// time.
void BM_LuaDecodeIntoTable(benchmark::State& state) { RunLoop(state, "sp:decode('AddressBook', bytes, into)"); }
BENCHMARK(BM_LuaDecodeIntoTable);

// Times a full round trip, so the figure is the sum of packing and unpacking.
void BM_LuaPencodePdecode(benchmark::State& state) {
    RunLoop(state, "sp:pdecode('AddressBook', sp:pencode('AddressBook', book))");
}
BENCHMARK(BM_LuaPencodePdecode);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // The reporter keeps the results so that ratios can be printed after the run. Benchmarks are
    // looked up by name as text, so a renamed one must be renamed here too.
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("schema load binary/text", "BM_LoadSchemaFromBinary", "BM_LoadSchemaFromText");
    reporter.PrintRatio("decode into/new table", "BM_LuaDecodeIntoTable", "BM_LuaDecode");
    benchmark::Shutdown();
    return 0;
}
