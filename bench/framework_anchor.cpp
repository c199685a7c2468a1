// The anchor of the start-up benchmark: what a minimal Lua game framework does from its start to
// its quit when the game asks for no window. It links what such a framework links (SDL2 for the
// timer, events, window and sound device; LuaJIT; FreeType for text; zlib and libpng for
// images; Ogg Vorbis, MOD and MP3 decoders for sound), starts SDL's timer and event systems and
// the font library, opens a Lua state with the standard libraries, runs the game's main.lua,
// calls its global `main`, and shuts everything down again.
//
//   lumen_anchor_framework MAIN_LUA [--libraries]
//
// With --libraries it prints, last, how many shared libraries the process has mapped.
#include <SDL.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <string>

#include <libmodplug/modplug.h>
#include <lua.hpp>
#include <mpg123.h>
#include <png.h>
#include <vorbis/vorbisfile.h>
#include <zlib.h>

namespace {

// The decoders a framework registers at start; it calls them only when a sound or an image is
// loaded, so here they are only reached, which is what makes the program depend on them.
struct Decoders {
    decltype(&ov_open_callbacks) vorbis = &ov_open_callbacks;
    decltype(&ModPlug_Load) mod = &ModPlug_Load;
    decltype(&mpg123_new) mp3 = &mpg123_new;
    decltype(&png_create_read_struct) png = &png_create_read_struct;
    decltype(&inflate) zlib = &inflate;
};
volatile const Decoders* gDecoders = nullptr;

int CountLibraries() {
    std::ifstream maps("/proc/self/maps");
    std::set<std::string> files;
    for (std::string line; std::getline(maps, line);) {
        size_t slash = line.find('/');
        if (slash != std::string::npos && line.find(".so", slash) != std::string::npos) files.insert(line.substr(slash));
    }
    return static_cast<int>(files.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s MAIN_LUA [--libraries]\n", argv[0]);
        return 2;
    }
    static const Decoders decoders;
    gDecoders = &decoders;

    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    FT_Library fonts = nullptr;
    if (FT_Init_FreeType(&fonts) != 0) {
        std::fprintf(stderr, "FT_Init_FreeType failed\n");
        return 1;
    }
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    int status = luaL_dofile(L, argv[1]);
    if (status == 0) {
        lua_getglobal(L, "main");
        status = lua_isfunction(L, -1) ? lua_pcall(L, 0, 0, 0) : (lua_pop(L, 1), 0);
    }
    if (status != 0) std::fprintf(stderr, "lua: %s\n", lua_tostring(L, -1));
    lua_close(L);
    FT_Done_FreeType(fonts);
    SDL_Quit();
    if (argc > 2 && std::strcmp(argv[2], "--libraries") == 0) std::printf("libraries %d\n", CountLibraries());
    return status == 0 ? 0 : 1;
}
