/*
 * Walks a source tree and collects a message for each fault instead of stopping at the first.
 * Scripts come first: they are compiled but not run, and their requires are compared with the
 * tree's own modules. Then Assets and Patch are walked, with images and sounds decoded and
 * templates handed to TemplateCheck. The helpers append to one shared list, which Run returns and
 * Require turns into a single exception.
 */
#include "host/assets/pack/SourceCheck.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <lua.hpp>
#include <nlohmann/json.hpp>
#include <stb/stb_image.h>

#include "engine/sdl/SdlLibrary.h"
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include "engine/core/TypeRegistry.h"
#include "host/assets/pack/ScriptRequires.h"
#include "host/assets/pack/TemplateCheck.h"
#include "host/assets/pack/detail/SourceFiles.h"

namespace fs = std::filesystem;

namespace lumen::pack {

namespace {

std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += (out.empty() ? "" : "\n") + l;
    return out;
}

std::string LowerCase(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string Extension(const fs::path& p) { return LowerCase(p.extension().string()); }

std::optional<std::string> Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void CheckScript(const std::string& display, const std::string& bytes, lua_State* L, std::vector<std::string>& out) {
    // The "@" tells Lua that the chunk name is a file name, so its messages begin with the path
    // and line, such as "Lua/main.lua:3:".
    std::string chunk = "@" + display;
    if (luaL_loadbuffer(L, bytes.data(), bytes.size(), chunk.c_str()) != 0) {
        const char* msg = lua_tostring(L, -1);
        out.push_back(msg ? msg : display + ": does not compile");
    }
    // Loading leaves either the compiled function or the message on the stack; clearing it lets
    // one state serve all the scripts.
    lua_settop(L, 0);
}

// The image is decoded in full, not just its header, and the pixels are freed at once because only
// success matters.
void CheckImage(const std::string& display, const std::string& bytes, std::vector<std::string>& out) {
    int w = 0, h = 0, n = 0;
    stbi_uc* pixels =
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &w, &h, &n, 4);
    if (!pixels) {
        out.push_back(display + ": is not a readable image (" + stbi_failure_reason() + ")");
        return;
    }
    stbi_image_free(pixels);
}

void CheckSound(const std::string& display, const std::string& ext, const std::string& bytes,
                std::vector<std::string>& out) {
    if (ext == ".wav") {
        // The player plays WAV through SDL, so SDL's own reader judges it.
        std::string missing;
        const engine::sdl::Sdl* sdl = engine::sdl::LoadSdl(&missing);
        // Without SDL the sound cannot be judged, and that is reported as a problem rather than
        // passed over.
        if (!sdl) {
            out.push_back(display + ": cannot be checked as a WAV sound (" + missing + ")");
            return;
        }
        SDL_AudioSpec format;
        Uint8* buffer = nullptr;
        Uint32 length = 0;
        SDL_RWops* rw = sdl->SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        // The argument 1 makes SDL close rw itself, whether or not the load succeeds, so it must
        // not be closed again here.
        if (rw && sdl->SDL_LoadWAV_RW(rw, 1, &format, &buffer, &length)) {
            sdl->SDL_FreeWAV(buffer);
            return;
        }
        out.push_back(display + ": is not a playable WAV sound (" + sdl->SDL_GetError() + ")");
    } else if (ext == ".ogg") {
        int channels = 0, rate = 0;
        short* samples = nullptr;
        // A negative count means failure. samples starts as null, so the free below runs only when
        // the decoder has handed over a buffer.
        int frames = stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                              static_cast<int>(bytes.size()), &channels, &rate, &samples);
        if (samples) free(samples);
        if (frames < 0) out.push_back(display + ": is not a playable Ogg Vorbis sound");
    } else {
        // Run sends .mp3 files here as sounds so that they are refused by name instead of being
        // skipped as an unknown type.
        out.push_back(display + ": the player plays WAV and Ogg Vorbis sounds only");
    }
}

}  // namespace

// The base class is built before the member, so Join reads the list before it is moved away.
PackErrors::PackErrors(std::vector<std::string> problems) : PackError(Join(problems)), mProblems(std::move(problems)) {}

std::vector<std::string> SourceCheck::Run(const std::string& source, bool checkTypes) {
    std::vector<std::string> out;
    fs::path src(source);
    lua_State* L = luaL_newstate();
    std::vector<std::string> scripts = SourceFiles(src / "Lua");
    if (std::find(scripts.begin(), scripts.end(), "main.lua") == scripts.end())
        out.push_back("Lua/main.lua: is missing: the host runs it first and then calls its global main()");
    // The set is complete before the first script is checked, since a script may require one that
    // comes later in the list. The four characters cut off are ".lua".
    std::set<std::string> modules;  // "View/Hello"
    for (const auto& f : scripts)
        if (Extension(f) == ".lua") modules.insert(f.substr(0, f.size() - 4));
    for (const auto& f : scripts) {
        if (Extension(f) != ".lua") continue;
        auto bytes = Read(src / "Lua" / f);
        if (!bytes) {
            out.push_back("Lua/" + f + ": cannot be read");
            continue;
        }
        if (L) CheckScript("Lua/" + f, *bytes, L, out);
        ScriptRequires::Check("Lua/" + f, *bytes, modules, out);
    }
    if (L) lua_close(L);
    // Asset references are looked up in this one set, taken from Assets, for the templates of
    // Patch as well.
    std::vector<std::string> assetFiles = SourceFiles(src / "Assets");
    std::set<std::string> assetPaths(assetFiles.begin(), assetFiles.end());
    for (const char* folder : {"Assets", "Patch"}) {
        for (const auto& f : SourceFiles(src / folder)) {
            std::string display = std::string(folder) + "/" + f;
            std::string ext = Extension(f);
            bool image = ext == ".png" || ext == ".jpg" || ext == ".jpeg";
            bool sound = ext == ".wav" || ext == ".ogg" || ext == ".mp3";
            // Files with other extensions are not opened and raise no problem.
            if (!image && !sound && ext != ".prefab") continue;
            auto bytes = Read(src / folder / f);
            if (!bytes) {
                out.push_back(display + ": cannot be read");
                continue;
            }
            if (image)
                CheckImage(display, *bytes, out);
            else if (sound)
                CheckSound(display, ext, *bytes, out);
            else
                TemplateCheck::Run(display, *bytes, checkTypes, assetPaths, out);
        }
    }
    return out;
}

void SourceCheck::Require(const std::string& source, bool checkTypes) {
    auto problems = Run(source, checkTypes);
    if (!problems.empty()) throw PackErrors(std::move(problems));
}

}  // namespace lumen::pack
