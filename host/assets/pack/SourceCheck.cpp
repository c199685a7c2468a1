/*
 * Reads a game's source tree and gathers its faults as text instead of stopping at the first. Run
 * lists the scripts, then the Assets and Patch folders, picks a checker by file extension and
 * hands it the file's bytes, a display path and the one shared list it appends to. The checkers
 * return nothing, so an unchanged list means the file passed. Require turns a non-empty list into
 * a PackErrors exception.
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
#include "host/assets/pack/detail/SourceFiles.h"

namespace fs = std::filesystem;

namespace lumen::pack {

namespace {

std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += (out.empty() ? "" : "\n") + l;
    return out;
}

// The lambda takes unsigned char because std::tolower is undefined for negative values, which
// bytes above 0x7F give where char is signed.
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

// Levenshtein distance, for "did you mean" on a misspelt type or field.
size_t Distance(const std::string& a, const std::string& b) {
    // One row of the edit table is kept: before pass i, row[j] is the distance from the first i -
    // 1 characters of a to the first j of b, and diag saves the upper-left cell before it is
    // overwritten. Letter case costs nothing, so "image" to "Image" is 0, while the swapped
    // letters of "Imgae" cost 2.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diag = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (std::tolower(a[i - 1]) == std::tolower(b[j - 1]) ? 0 : 1)});
            diag = up;
        }
    }
    return row[b.size()];
}

// The strict comparison keeps the first name among equally close ones. "Imgae" finds "Image" at
// distance 2; a best distance of 3 gives an empty text, so callers can append the result
// unconditionally.
std::string Suggest(const std::string& wrong, const std::vector<std::string>& names) {
    std::string best;
    size_t bestDistance = 3;  // farther than two edits is no longer a slip
    for (const auto& n : names) {
        size_t d = Distance(wrong, n);
        if (d < bestDistance) {
            bestDistance = d;
            best = n;
        }
    }
    return best.empty() ? "" : " (did you mean \"" + best + "\"?)";
}

// Loading compiles the chunk without running it. The "@" marks the chunk name as a file name, so
// Lua's syntax errors begin with the path and line.
void CheckScript(const std::string& display, const std::string& bytes, lua_State* L, std::vector<std::string>& out) {
    std::string chunk = "@" + display;
    if (luaL_loadbuffer(L, bytes.data(), bytes.size(), chunk.c_str()) != 0) {
        const char* msg = lua_tostring(L, -1);
        out.push_back(msg ? msg : display + ": does not compile");
    }
    // Drops the compiled function or the error message, since the same state serves the next
    // script. msg points into that stack entry, so it must be copied before this.
    lua_settop(L, 0);
}

// Walks the template depth first, building a "/"-joined path of node names for the messages: a
// child "Icon" under the root "Panel" is reported as "Panel/Icon". A node without a text name
// counts as "GameObject", and a child that is not an object is reported under its parent's path.
void CheckNode(const nlohmann::json& node, const std::string& display, const std::string& path, std::vector<std::string>& out) {
    if (!node.is_object()) {
        out.push_back(display + ": " + (path.empty() ? "the root" : path) + " is not a JSON object");
        return;
    }
    std::string name = node.contains("name") && node["name"].is_string() ? node["name"].get<std::string>() : "GameObject";
    std::string here = path.empty() ? name : path + "/" + name;
    if (auto comps = node.find("components"); comps != node.end()) {
        if (!comps->is_array()) {
            out.push_back(display + ": " + here + ": \"components\" must be a list");
        } else {
            for (const auto& entry : *comps) {
                if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
                    out.push_back(display + ": " + here + ": a component entry needs a \"type\" text");
                    continue;
                }
                std::string type = entry["type"].get<std::string>();
                const engine::TypeInfo* info = engine::TypeRegistry::Find(type);
                if (!info) {
                    out.push_back(display + ": " + here + ": unknown component type \"" + type + "\"" +
                                  Suggest(type, engine::TypeRegistry::Names()));
                    continue;
                }
                auto fields = entry.find("fields");
                if (fields == entry.end() || fields->is_null()) continue;
                if (!fields->is_object()) {
                    out.push_back(display + ": " + here + ": \"fields\" of " + type + " must be an object");
                    continue;
                }
                std::vector<std::string> known;
                for (const auto& f : info->fields) known.push_back(f.name);
                // Only the field names are compared; the values are not looked at here.
                for (const auto& [key, value] : fields->items())
                    if (std::find(known.begin(), known.end(), key) == known.end())
                        out.push_back(display + ": " + here + ": " + type + " has no field \"" + key + "\"" + Suggest(key, known));
            }
        }
    }
    if (auto children = node.find("children"); children != node.end()) {
        if (!children->is_array()) {
            out.push_back(display + ": " + here + ": \"children\" must be a list");
            return;
        }
        for (const auto& child : *children) CheckNode(child, display, here, out);
    }
}

void CheckTemplate(const std::string& display, const std::string& bytes, bool checkTypes, std::vector<std::string>& out) {
    nlohmann::json tree;
    try {
        tree = nlohmann::json::parse(bytes);
    } catch (const nlohmann::json::exception& e) {
        out.push_back(display + ": is not valid JSON: " + e.what());
        return;
    }
    // Bad JSON is reported in either mode. Without checkTypes the tree's shape, component types
    // and fields are left alone, as the registry may hold no types.
    if (!checkTypes) return;
    CheckNode(tree, display, "", out);
}

void CheckImage(const std::string& display, const std::string& bytes, std::vector<std::string>& out) {
    int w = 0, h = 0, n = 0;
    // The whole picture is decoded, not just its header. The 4 asks for four channels per pixel;
    // the sizes are unused.
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                            &w, &h, &n, 4);
    if (!pixels) {
        out.push_back(display + ": is not a readable image (" + stbi_failure_reason() + ")");
        return;
    }
    stbi_image_free(pixels);
}

void CheckSound(const std::string& display, const std::string& ext, const std::string& bytes, std::vector<std::string>& out) {
    if (ext == ".wav") {
        // The player plays WAV through SDL, so SDL's own reader judges it.
        std::string missing;
        const engine::sdl::Sdl* sdl = engine::sdl::LoadSdl(&missing);
        if (!sdl) {
            out.push_back(display + ": cannot be checked as a WAV sound (" + missing + ")");
            return;
        }
        SDL_AudioSpec format;
        Uint8* buffer = nullptr;
        Uint32 length = 0;
        SDL_RWops* rw = sdl->SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        // The 1 makes SDL close rw itself, whether loading succeeds or fails, so it is not freed
        // here.
        if (rw && sdl->SDL_LoadWAV_RW(rw, 1, &format, &buffer, &length)) {
            sdl->SDL_FreeWAV(buffer);
            return;
        }
        out.push_back(display + ": is not a playable WAV sound (" + sdl->SDL_GetError() + ")");
    } else if (ext == ".ogg") {
        int channels = 0, rate = 0;
        short* samples = nullptr;
        int frames = stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()),
                                              &channels, &rate, &samples);
        if (samples) free(samples);
        // A negative count is the decoder's failure; a stream of zero frames passes.
        if (frames < 0) out.push_back(display + ": is not a playable Ogg Vorbis sound");
    } else {
        out.push_back(display + ": the player plays WAV and Ogg Vorbis sounds only");
    }
}

}  // namespace

// The base is built first, so Join reads the list before it is moved into mProblems.
PackErrors::PackErrors(std::vector<std::string> problems) : PackError(Join(problems)), mProblems(std::move(problems)) {}

std::vector<std::string> SourceCheck::Run(const std::string& source, bool checkTypes) {
    std::vector<std::string> out;
    fs::path src(source);
    lua_State* L = luaL_newstate();
    std::vector<std::string> scripts = SourceFiles(src / "Lua");
    // SourceFiles gives paths relative to the Lua folder, so only a main.lua directly in it
    // counts, in exactly this spelling.
    if (std::find(scripts.begin(), scripts.end(), "main.lua") == scripts.end())
        out.push_back("Lua/main.lua: is missing: the host runs it first and then calls its global main()");
    for (const auto& f : scripts) {
        if (Extension(f) != ".lua") continue;
        auto bytes = Read(src / "Lua" / f);
        if (!bytes) out.push_back("Lua/" + f + ": cannot be read");
        else if (L) CheckScript("Lua/" + f, *bytes, L, out);
    }
    if (L) lua_close(L);
    for (const char* folder : {"Assets", "Patch"}) {
        for (const auto& f : SourceFiles(src / folder)) {
            std::string display = std::string(folder) + "/" + f;
            std::string ext = Extension(f);
            bool image = ext == ".png" || ext == ".jpg" || ext == ".jpeg";
            // An .mp3 counts as a sound so that CheckSound refuses it by name; left out here, it
            // would be skipped like other unlisted extensions.
            bool sound = ext == ".wav" || ext == ".ogg" || ext == ".mp3";
            if (!image && !sound && ext != ".prefab") continue;
            auto bytes = Read(src / folder / f);
            if (!bytes) {
                out.push_back(display + ": cannot be read");
                continue;
            }
            if (image) CheckImage(display, *bytes, out);
            else if (sound) CheckSound(display, ext, *bytes, out);
            else CheckTemplate(display, *bytes, checkTypes, out);
        }
    }
    return out;
}

void SourceCheck::Require(const std::string& source, bool checkTypes) {
    auto problems = Run(source, checkTypes);
    if (!problems.empty()) throw PackErrors(std::move(problems));
}

}  // namespace lumen::pack
