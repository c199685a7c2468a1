// The codec against the reference implementation, where a peer meets it: the same schema text
// compiles to the same bytes, the same messages encode (and zero-pack) to the same bytes, the
// defaults and RPC packets agree, and each side reads the other's compiled schemas, messages
// and requests as its own. Both sides run tests/data/sprotointerop/interop.lua: this one in
// LuaJIT with the player's codec, the reference in Debian's Lua 5.3 (built by the build when
// its copy is there; the test is skipped otherwise).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <lua.hpp>
#include <unistd.h>

#include "engine/sproto/LuaSproto.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::map<std::string, std::string>;

// Only a build with the reference (and Lua 5.3) runs the two sides.
#ifdef LUMEN_LUA53
fs::path Script() {
    const char* source = std::getenv("LUMEN_SOURCE_DIR");  // set by ctest
    return fs::path(source ? source : ".") / "tests/data/sprotointerop/interop.lua";
}

Lines Parse(const std::string& text) {
    Lines lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const size_t tab = line.find('\t');
        if (tab != std::string::npos) lines[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return lines;
}

[[maybe_unused]] std::string Join(const Lines& lines) {
    std::string out;
    for (const auto& [k, v] : lines) out += k + "\t" + v + "\n";
    return out;
}

// This side: the script in a LuaJIT state with the player's codec.
[[maybe_unused]] Lines Ours(const Lines* peer) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    engine::sproto::PreloadSproto(L);
    std::string text;
    if (luaL_dofile(L, Script().c_str()) != 0) {
        ADD_FAILURE() << lua_tostring(L, -1);
    } else {
        lua_getglobal(L, "run");
        if (peer) {
            lua_newtable(L);
            for (const auto& [k, v] : *peer) {
                lua_pushlstring(L, v.data(), v.size());
                lua_setfield(L, -2, k.c_str());
            }
        } else {
            lua_pushnil(L);
        }
        if (lua_pcall(L, 1, 1, 0) != 0) {
            ADD_FAILURE() << lua_tostring(L, -1);
        } else {
            for (int i = 1;; ++i) {
                lua_rawgeti(L, -1, i);
                if (lua_isnil(L, -1)) break;
                text += std::string(lua_tostring(L, -1)) + "\n";
                lua_pop(L, 1);
            }
        }
    }
    lua_close(L);
    return Parse(text);
}

// The reference side: lua5.3 running the script with the reference's modules.
Lines Reference(const Lines* peer, const fs::path& dir) {
    std::string command = "LUA_PATH='" LUMEN_SPROTO_REF_DIR "/?.lua;;' LUA_CPATH='" LUMEN_SPROTO_REF_SO_DIR
                          "/?.so;;' '" LUMEN_LUA53 "' '" +
                          Script().string() + "'";
    if (peer) {
        const fs::path file = dir / "peer.txt";
        std::ofstream(file) << Join(*peer);
        command += " '" + file.string() + "'";
    }
    command += " 2>&1";
    std::string text;
    FILE* p = popen(command.c_str(), "r");
    if (!p) {
        ADD_FAILURE() << "cannot run " << command;
        return {};
    }
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) text.append(buffer, n);
    EXPECT_EQ(pclose(p), 0) << text;
    return Parse(text);
}
#endif

TEST(SprotoInteropTest, TheReferenceWritesAndReadsWhatThisCodecDoes) {
#ifndef LUMEN_LUA53
    GTEST_SKIP() << "the reference implementation was not built (no copy of it, or no Lua 5.3)";
#else
    const fs::path dir = fs::temp_directory_path() / ("lumen-sproto-interop-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const Lines ours = Ours(nullptr);
    const Lines theirs = Reference(nullptr, dir);
    ASSERT_GE(ours.size(), 20u);
    // The same schemas, messages, defaults and packets, byte for byte.
    EXPECT_EQ(ours.size(), theirs.size());
    for (const auto& [key, value] : ours) {
        auto it = theirs.find(key);
        ASSERT_NE(it, theirs.end()) << key << " is not on the reference's side";
        EXPECT_EQ(value, it->second) << key;
    }

    // Each side reads what the other wrote: messages come back as the same bytes, compiled
    // schemas give the same protocols, requests the same arguments and answers.
    const Lines oursReadingTheirs = Ours(&theirs);
    const Lines theirsReadingOurs = Reference(&ours, dir);
    for (const Lines* side : {&oursReadingTheirs, &theirsReadingOurs}) {
        const char* who =
            side == &oursReadingTheirs ? "this codec reading the reference's" : "the reference reading this codec's";
        for (const auto& [key, value] : *side) {
            if (key.rfind("reencode ", 0) == 0) {
                EXPECT_EQ(value, ours.at("encode " + key.substr(9))) << who << ": " << key;
            } else if (key.rfind("repencode ", 0) == 0) {
                EXPECT_EQ(value, ours.at("pencode " + key.substr(10))) << who << ": " << key;
            }
        }
        EXPECT_EQ(side->at("theirs encode data"), ours.at("encode data")) << who;
    }
    for (const auto& [key, value] : theirsReadingOurs) {
        if (key.rfind("query ", 0) != 0 && key.rfind("dispatch ", 0) != 0) continue;
        ASSERT_TRUE(oursReadingTheirs.count(key)) << key;
        EXPECT_EQ(oursReadingTheirs.at(key), value) << key;
    }
    // What a peer reads from the protocols of "response nil" (the reference reads a protocol's
    // words by position).
    EXPECT_EQ(theirsReadingOurs.at("query d"), "4 010000000100000078 nil");
    EXPECT_EQ(theirsReadingOurs.at("query e"), "5 - nil");
    EXPECT_EQ(theirsReadingOurs.at("query f"), "6 01001000 010000000100000078");
    fs::remove_all(dir);
#endif
}

}  // namespace
