/*
 * Turns a game's source folder into the server's files and the application's packaged files. The
 * project settings and the packing configuration come first, as they decide the bundle of an
 * asset; assets, placeholder images and scripts are then gathered in memory, and references
 * between assets are rewritten to bundle names while the bundle dependencies are noted. After
 * these checks the bundles are written, then the version lists made from their digests, the
 * configuration, the signatures, the zip and Setting.xml. The steps hand their results on through
 * the members of Build, so their order matters. Faults found in the sources end the run as a
 * PackError.
 */
#include "host/assets/pack/Packer.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>
#include <stb/stb_image.h>

#include "engine/asset/AssetBundleManifest.h"
#include "engine/asset/BundleWriter.h"
#include "engine/asset/ZipWriter.h"
#include "engine/core/AtomicFile.h"
#include "host/assets/AssetConfig.h"
#include "host/assets/pack/PackError.h"
#include "host/assets/pack/ProgressBar.h"
#include "host/assets/pack/SourceCheck.h"
#include "host/assets/pack/detail/PackProject.h"
#include "host/assets/pack/detail/SourceFiles.h"
#include "host/util/SignedList.h"
#include "host/util/UtilFile.h"

namespace fs = std::filesystem;

namespace lumen::pack {
namespace {

// The same scripts are packed once under each prefix, so a script folder yields two bundles.
const char* const LUA_PREFIXES[] = {"lua32", "lua64"};
// Added to the full image name, extension included: panel.png is described by panel.png.sprite.
const char* const SPRITE_SIDECAR = ".sprite";

enum class Kind { Image, Template, Material, Audio, Font, Text };

// One source file on its way into a bundle. ReadAssets fills it; ResolveReferences may later
// replace the bytes of a template or material with the rewritten tree.
struct SourceAsset {
    std::string path;     // relative to its root folder, "/" separated
    std::string display;  // "Assets/ui/login/panel.png", for messages
    std::string bundle;
    std::string name;
    Kind kind = Kind::Text;
    std::string bytes;
    nlohmann::json tree;  // templates and materials, references rewritten
    nlohmann::json sprite = nlohmann::json::object();
    std::string sidecar;  // display name of the sprite sidecar, if any
};

std::string Lower(std::string s) {
    // The parameter is unsigned char because std::tolower is undefined for the negative values a
    // plain char can have in non-ASCII text.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string ReadFile(const fs::path& p, const std::string& display) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw PackError(display, "cannot be read");
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string ExtensionOf(const std::string& path) {
    // Without a slash find_last_of answers npos, and npos + 1 wraps to 0, so the whole text is the
    // file name. "ui/Login.PNG" gives ".png".
    std::string file = path.substr(path.find_last_of('/') + 1);
    auto dot = file.rfind('.');
    return dot == std::string::npos ? "" : Lower(file.substr(dot));
}

// Drops only the last extension and keeps the letter case: "ui/login/Panel.png" becomes "Panel",
// "a.b.txt" becomes "a.b". Comparisons lower the name themselves.
std::string AssetNameOf(const std::string& path) {
    std::string file = path.substr(path.find_last_of('/') + 1);
    auto dot = file.rfind('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

Kind KindOf(const std::string& path) {
    std::string ext = ExtensionOf(path);
    if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") return Kind::Image;
    if (ext == ".prefab") return Kind::Template;
    if (ext == ".mat") return Kind::Material;
    if (ext == ".wav" || ext == ".ogg" || ext == ".mp3") return Kind::Audio;
    if (ext == ".ttf" || ext == ".otf") return Kind::Font;
    // An extension not listed above is no error; the file is packed as text.
    return Kind::Text;
}

// The type names an asset of this kind answers to. An image answers to two, and for the other
// kinds AddAsset uses the first, so the list of a kind must not be empty.
std::vector<const char*> TypesOf(Kind k) {
    switch (k) {
        case Kind::Image: return {"Texture2D", "Sprite"};
        case Kind::Template: return {"Template"};
        case Kind::Material: return {"Material"};
        case Kind::Audio: return {"AudioClip"};
        case Kind::Font: return {"Font"};
        case Kind::Text: return {"TextAsset"};
    }
    return {};
}

// Demands exactly n numbers, so callers can index the result without checking its size again.
std::vector<float> Floats(const nlohmann::json& j, size_t n, const std::string& file, const char* what) {
    if (!j.is_array() || j.size() != n)
        throw PackError(file, std::string("\"") + what + "\" must be a list of " + std::to_string(n) + " numbers");
    std::vector<float> out;
    for (const auto& v : j) {
        if (!v.is_number()) throw PackError(file, std::string("\"") + what + "\" must be a list of numbers");
        out.push_back(v.get<float>());
    }
    return out;
}

// An image's sprite fields: the whole image with a centred pivot unless the sidecar says else.
void DescribeImage(SourceAsset& a, const std::optional<std::pair<std::string, std::string>>& sidecar) {
    // Decoded in full with the decoder the client uses: a header alone can hide a damaged file.
    int w = 0, h = 0, n = 0;
    // Only the width and height are used afterwards; the pixels are freed at once, and the file's
    // own bytes go into the bundle.
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(a.bytes.data()),
                                            static_cast<int>(a.bytes.size()), &w, &h, &n, 4);
    if (!pixels) throw PackError(a.display, std::string("is not a readable image (") + stbi_failure_reason() + ")");
    stbi_image_free(pixels);
    std::vector<float> rect{0, 0, static_cast<float>(w), static_cast<float>(h)};
    std::vector<float> pivot{0.5f, 0.5f};
    std::vector<float> border{0, 0, 0, 0};
    if (sidecar) {
        const std::string& file = sidecar->first;
        a.sidecar = file;
        nlohmann::json j;
        try {
            j = nlohmann::json::parse(sidecar->second);
        } catch (const nlohmann::json::exception& e) {
            throw PackError(file, std::string("is not valid JSON: ") + e.what());
        }
        if (!j.is_object()) throw PackError(file, "must hold a JSON object");
        // An unknown key is refused, as a misspelt one would otherwise leave the default in place
        // without a word.
        for (const auto& [k, v] : j.items())
            if (k != "rect" && k != "pivot" && k != "border" && k != "pixelsPerUnit")
                throw PackError(file, "unknown key \"" + k + "\" (rect, pivot, border, pixelsPerUnit)");
        if (j.contains("rect")) rect = Floats(j["rect"], 4, file, "rect");
        if (j.contains("pivot")) pivot = Floats(j["pivot"], 2, file, "pivot");
        if (j.contains("border")) border = Floats(j["border"], 4, file, "border");
        // Position and size must fit together: in a 64 pixel wide image x 32 with width 32 ends at
        // 64 and passes, x 40 with width 32 ends at 72 and is refused.
        if (rect[0] < 0 || rect[1] < 0 || rect[2] <= 0 || rect[3] <= 0 || rect[0] + rect[2] > w || rect[1] + rect[3] > h)
            throw PackError(file, "\"rect\" must lie inside the " + std::to_string(w) + "x" + std::to_string(h) + " image");
        for (float b : border)
            if (b < 0) throw PackError(file, "\"border\" values may not be negative");
        // Values 0 and 2 share the width, 1 and 3 the height. They are measured against the
        // sprite's rect and not the whole image, so the rect must be settled first: 20 and 16 do
        // not fit in a width of 32.
        if (border[0] + border[2] > rect[2] || border[1] + border[3] > rect[3])
            throw PackError(file, "\"border\" is wider than the sprite");
        // Written only when the sidecar gives it; unlike the other fields it gets no default here.
        if (j.contains("pixelsPerUnit")) {
            if (!j["pixelsPerUnit"].is_number() || j["pixelsPerUnit"].get<float>() <= 0)
                throw PackError(file, "\"pixelsPerUnit\" must be a positive number");
            a.sprite["pixelsPerUnit"] = j["pixelsPerUnit"].get<float>();
        }
    }
    // The sprite names its texture by asset name, so a.name has to be set before this call.
    // AddAsset registers the texture under that same name.
    a.sprite["texture"] = a.name;
    a.sprite["rect"] = rect;
    a.sprite["pivot"] = pivot;
    a.sprite["border"] = border;
}

std::string StripTrailingNewlines(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

// Escapes text for an attribute in double quotes; an apostrophe may stand there as it is.
std::string XmlAttr(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// Holds one build from reading to writing. Run is meant to be called once per object, since the
// steps add to the members and do not clear them.
class Build {
public:
    explicit Build(const PackOptions& o) : mOptions(o), mSrc(o.source), mBar(o.progress) {}

    // ReadProject must come before ReadAssets, which needs the configuration to name bundles.
    // ResolveReferences needs both asset lists complete, and CheckPatchBundles needs the bundle
    // names it collects. The signing keys are loaded before Write, so a bad key file stops the
    // build while the output folder is still untouched.
    PackResult Run() {
        ReadProject();
        SourceCheck::Require(mOptions.source, mOptions.checkTypes);
        ReadAssets(mSrc / "Assets", "Assets/", mAssets, true);
        ReadAssets(mSrc / "Patch", "Patch/", mPatch, false);
        ResolveReferences();
        ReadScripts();
        CheckPatchBundles();
        mSigner.emplace(mOptions.sign);
        return Write();
    }

private:
    void ReadProject() {
        fs::path file = mSrc / "lumen-pack.json";
        mProject = PackProject::Load(file.string());
        fs::path configFile = mSrc / mProject.assetConfig;
        std::string display = mProject.assetConfig;
        // A final newline, as editors add it, is removed before parsing, so it cannot be taken for
        // an empty entry.
        std::string text = StripTrailingNewlines(ReadFile(configFile, display));
        try {
            mConfig = AssetConfig::Parse(text);
        } catch (const AssetConfigError& e) {
            throw PackError(display, e.what());
        }
        // The client's reader takes the text as it stands: one "key|mode" per line, nothing else.
        std::string normal;
        // The newline goes in front of an entry, except the first, so the text ends without one.
        for (const auto& [key, mode] : mConfig) normal += (normal.empty() ? "" : "\n") + key + "|" + std::to_string(mode);
        mConfigText = normal;
    }

    // Reads one root folder in two passes: the first pairs sprite descriptions with their images,
    // the second builds the assets. With named set the configuration chooses the bundle and an
    // uncovered path is an error; without it everything goes into patch.ab and must be an image.
    void ReadAssets(const fs::path& root, const std::string& prefix, std::vector<SourceAsset>& out, bool named) {
        std::vector<std::string> files = SourceFiles(root);
        std::set<std::string> fileSet(files.begin(), files.end());
        std::map<std::string, std::string> sidecars;  // image path -> sidecar path
        for (const auto& f : files) {
            if (f.size() > std::char_traits<char>::length(SPRITE_SIDECAR) && f.ends_with(SPRITE_SIDECAR)) {
                std::string image = f.substr(0, f.size() - std::char_traits<char>::length(SPRITE_SIDECAR));
                // A description whose image is absent, or is a file of another kind, stops the
                // build and is not packed as text.
                if (!fileSet.count(image) || KindOf(image) != Kind::Image)
                    throw PackError(prefix + f, "is a sprite description without its image " + prefix + image);
                sidecars[image] = f;
            }
        }
        // bundle -> lower name + type -> file, to find two assets that would answer one load
        std::map<std::string, std::map<std::string, std::string>> seen;
        for (const auto& f : files) {
            // Descriptions paired in the first pass are taken in with their image and do not
            // become assets themselves.
            if (f.ends_with(SPRITE_SIDECAR) &&
                sidecars.count(f.substr(0, f.size() - std::char_traits<char>::length(SPRITE_SIDECAR))))
                continue;
            SourceAsset a;
            a.path = f;
            a.display = prefix + f;
            a.kind = KindOf(f);
            a.name = AssetNameOf(f);
            if (named) {
                // The path is given without the "Assets/" prefix, so the keys of the configuration
                // are relative to that folder.
                auto bundle = AssetConfig::BundleNameFor(mConfig, f);
                if (!bundle)
                    throw PackError(a.display,
                                    "no key of the packing configuration (" + mProject.assetConfig + ") covers this path");
                a.bundle = *bundle;
            } else {
                a.bundle = "patch.ab";
                if (a.kind != Kind::Image) throw PackError(a.display, "placeholders in Patch/ must be images");
            }
            for (const char* type : TypesOf(a.kind)) {
                // The type is part of the key: Panel.png and panel.jpg in one bundle both want
                // "panel#Texture2D" and clash, while panel.prefab takes "panel#Template" and may
                // stand beside them. An empty slot means the name is still free.
                auto& slot = seen[a.bundle][Lower(a.name) + "#" + type];
                if (!slot.empty())
                    throw PackError(a.display, "has the same asset name as " + slot + " in bundle " + a.bundle +
                                                   " (names are matched without letter case)");
                slot = a.display;
            }
            a.bytes = ReadFile(root / f, a.display);
            if (a.kind == Kind::Image) {
                std::optional<std::pair<std::string, std::string>> side;
                if (auto it = sidecars.find(f); it != sidecars.end())
                    side = std::make_pair(prefix + it->second, ReadFile(root / it->second, prefix + it->second));
                DescribeImage(a, side);
            }
            // Parsed here, so that broken JSON is reported for its own file before references are
            // followed.
            if (a.kind == Kind::Template || a.kind == Kind::Material) {
                try {
                    a.tree = nlohmann::json::parse(a.bytes);
                } catch (const nlohmann::json::exception& e) {
                    throw PackError(a.display, std::string("is not valid JSON: ") + e.what());
                }
                if (!a.tree.is_object()) throw PackError(a.display, "must hold a JSON object");
            }
            out.push_back(std::move(a));
        }
    }

    // {"asset": "path:ui/common/frame.png#Sprite"} (a path under Assets/) becomes
    // {"asset": "bundle:ui_common.ab/frame#Sprite", "source": "Assets/ui/common/frame.png"}: the
    // player's messages name the file as the developer wrote it. "bundle:" keys are checked as
    // they stand. Every bundle named is a dependency of the asset's own bundle.
    void ResolveReferences() {
        // The pointers lead into mAssets, which must not grow or shrink while this map is in use.
        std::map<std::string, const SourceAsset*> byPath;
        std::map<std::string, std::set<std::string>> typesIn;  // "bundle/lowername" -> types
        for (const auto& a : mAssets) {
            byPath[a.path] = &a;
            for (const char* t : TypesOf(a.kind)) typesIn[a.bundle + "/" + Lower(a.name)].insert(t);
            // The bare lookup creates an empty entry, so a bundle without dependencies still
            // reaches the manifest and CheckPatchBundles can find it.
            mDirect[a.bundle];
        }
        // Placeholder images can be named with "bundle:patch.ab/..."; they are not in byPath, so a
        // "path:" reference does not reach them.
        for (const auto& a : mPatch)
            for (const char* t : TypesOf(a.kind)) typesIn[a.bundle + "/" + Lower(a.name)].insert(t);
        for (auto& a : mAssets) {
            if (a.kind != Kind::Template && a.kind != Kind::Material) continue;
            bool changed = false;
            Walk(a.tree, [&](nlohmann::json& owner) {
                nlohmann::json& ref = owner["asset"];
                std::string key = ref.get<std::string>();
                std::string type;
                auto colon = key.find(':');
                std::string scheme = colon == std::string::npos ? "" : key.substr(0, colon);
                // Text with another scheme, or with none, is left as it stands. The return also
                // keeps the npos of a missing colon away from the substr below.
                if (scheme != "path" && scheme != "bundle") return;
                std::string rest = key.substr(colon + 1);
                // The type follows the last '#': "ui/common/frame.png#Sprite" splits into the path
                // and "Sprite". A '#' with nothing after it fails the check for known types.
                if (auto hash = rest.rfind('#'); hash != std::string::npos) {
                    type = rest.substr(hash + 1);
                    rest.resize(hash);
                    static const std::set<std::string> known{"Texture2D", "Sprite",    "TextAsset", "Template",
                                                             "Material",  "AudioClip", "Font"};
                    if (!known.count(type))
                        throw PackError(a.display, "reference \"" + key + "\" asks for an unknown type " + type);
                }
                std::string bundle, name;
                if (scheme == "path") {
                    auto it = byPath.find(rest);
                    if (it == byPath.end())
                        throw PackError(a.display, "references \"" + key + "\", but Assets/" + rest + " does not exist");
                    bundle = it->second->bundle;
                    name = it->second->name;
                } else {
                    // The first slash ends the bundle name, so further slashes belong to the asset
                    // name.
                    auto slash = rest.find('/');
                    if (slash == std::string::npos)
                        throw PackError(a.display, "reference \"" + key + "\" is not bundle:<bundle>/<asset>");
                    bundle = rest.substr(0, slash);
                    name = rest.substr(slash + 1);
                }
                // The asset name is matched without letter case, as in the duplicate check, but
                // the bundle name must match exactly.
                auto types = typesIn.find(bundle + "/" + Lower(name));
                if (types == typesIn.end())
                    throw PackError(a.display, "references \"" + key + "\", an asset that no bundle holds");
                // A reference without a type accepts whatever the asset is. With one, frame.png
                // answers to Texture2D and Sprite, so "#Material" is refused.
                if (!type.empty() && !types->second.count(type))
                    throw PackError(a.display, "references \"" + key + "\", but that asset is no " + type);
                if (scheme == "path") {
                    ref = "bundle:" + bundle + "/" + name + (type.empty() ? "" : "#" + type);
                    owner["source"] = "Assets/" + rest;
                    changed = true;
                }
                // A reference inside the same bundle is no dependency, so a bundle does not list
                // itself.
                if (bundle != a.bundle) mDirect[a.bundle].insert(bundle);
            });
            // Only a rewritten tree is turned back into text; an asset with no "path:" reference
            // ships its source bytes unchanged.
            if (changed) a.bytes = a.tree.dump(1);
        }
    }

    // Calls fn on each object with a string under "asset", at whatever depth. fn runs before the
    // loop over the members starts, because it may add "source" to the object. Those two keys are
    // not entered, so a rewritten reference is not visited again.
    template <class Fn>
    static void Walk(nlohmann::json& j, Fn&& fn) {
        if (j.is_object()) {
            if (auto it = j.find("asset"); it != j.end() && it->is_string()) fn(j);
            for (auto& [k, v] : j.items())
                if (k != "asset" && k != "source") Walk(v, fn);
        } else if (j.is_array()) {
            for (auto& v : j) Walk(v, fn);
        }
    }

    // Scripts of Lua/: the top level goes into the bundle named after the word-size prefix,
    // a first-level folder F into prefix + "_" + f; each script is "<file name>.lua.bytes".
    void ReadScripts() {
        fs::path root = mSrc / "Lua";
        std::map<std::string, std::string> seen;  // key/lower asset name -> file
        for (const auto& f : SourceFiles(root)) {
            // Other files in Lua/ are passed over without a message.
            if (ExtensionOf(f) != ".lua") continue;
            std::string display = "Lua/" + f;
            auto slash = f.find('/');
            // "Main.lua" gets an empty suffix, "UI/login/View.lua" gets "_ui" and so ends up in
            // lua32_ui.ab and lua64_ui.ab.
            std::string suffix = slash == std::string::npos ? "" : "_" + Lower(f.substr(0, slash));
            std::string asset = AssetNameOf(f) + ".lua.bytes";
            // Deeper folders do not keep names apart: UI/a/View.lua and UI/b/view.lua both become
            // "_ui/view.lua.bytes", and the second is refused.
            auto& slot = seen[suffix + "/" + Lower(asset)];
            if (!slot.empty()) throw PackError(display, "would be read under the same name as " + slot);
            slot = display;
            mScripts[suffix].push_back({f, asset, ReadFile(root / f, display)});
        }
    }

    // Relies on ResolveReferences having entered the bundles of Assets/ as keys of mDirect. A
    // misspelt name would otherwise match nothing when the version lists are split.
    void CheckPatchBundles() {
        for (const auto& name : mProject.patchBundles)
            if (!mDirect.count(name))
                throw PackError("lumen-pack.json", "patch bundle \"" + name + "\" is not a bundle of Assets/");
    }

    // The path inside the bundle, the name a load asks for, and the source text.
    struct Script {
        std::string entry, asset, bytes;
    };

    // Reads the file back from disk, so the bundle must be completely written before this is
    // called.
    PackedFile Digest(const fs::path& file) {
        PackedFile p;
        p.name = file.filename().string();
        p.md5 = Util::md5file(file.string());
        p.size = fs::file_size(file);
        return p;
    }

    static void AddAsset(engine::BundleWriter& w, const SourceAsset& a) {
        // Images, and audio other than .wav, are in formats that are already compressed, so
        // packing them again would gain little. An .ogg is stored as it is, while .wav, text,
        // fonts and JSON are compressed.
        bool compress = a.kind != Kind::Image && !(a.kind == Kind::Audio && ExtensionOf(a.path) != ".wav");
        w.AddEntry(a.path, a.bytes, compress);
        // The image's bytes are stored once and registered twice, as a plain texture and as a
        // sprite with its fields.
        if (a.kind == Kind::Image) {
            w.AddAsset(a.name, "Texture2D", a.path);
            w.AddAsset(a.name, "Sprite", a.path, a.sprite);
        } else {
            w.AddAsset(a.name, TypesOf(a.kind)[0], a.path);
        }
    }

    // Works from the bundles outwards: the version lists need the digests of finished bundles, the
    // signatures need the lists on disk, and the zip needs the lists and the signature. Moving a
    // step ahead of what it reads would pack or sign the files of an earlier build.
    PackResult Write() {
        fs::path platformDir = fs::path(mOptions.out) / mProject.platform;
        fs::create_directories(platformDir);
        // Grouped by pointer to avoid copying the bytes; mAssets must stay unchanged until the
        // bundles are written.
        std::map<std::string, std::vector<const SourceAsset*>> bundles;
        for (const auto& a : mAssets) bundles[a.bundle].push_back(&a);

        std::vector<std::string> luaBundles;
        for (const char* prefix : LUA_PREFIXES)
            for (const auto& [suffix, scripts] : mScripts) luaBundles.push_back(std::string(prefix) + suffix + ".ab");
        // With scripts at the top level and in UI/ the list is lua32.ab, lua32_ui.ab, lua64.ab,
        // lua64_ui.ab.
        std::sort(luaBundles.begin(), luaBundles.end());

        mBar.Start(bundles.size() + luaBundles.size() + 7);
        std::map<std::string, PackedFile> written;
        // To be called after the bundle's Write, since it takes the digest from the file. What it
        // enters in written decides both the version lists and which old bundles are deleted.
        auto finish = [&](const std::string& name) {
            written[name] = Digest(platformDir / name);
            mBar.Step(name);
        };

        for (const auto& [name, assets] : bundles) {
            engine::BundleWriter w;
            for (const SourceAsset* a : assets) AddAsset(w, *a);
            w.Write((platformDir / name).string());
            finish(name);
        }
        {
            engine::BundleWriter w;
            // patch.ab is written even when Patch/ holds no images, so the bundle exists after
            // each completed build.
            for (const auto& a : mPatch) AddAsset(w, a);
            w.Write((platformDir / "patch.ab").string());
            finish("patch.ab");
        }
        {
            engine::AssetBundleManifest manifest;
            // Holds direct dependencies only, with an empty set for a bundle that needs no other.
            manifest.SetDirectDependencies(mDirect);
            engine::BundleWriter w;
            w.AddEntry("AssetBundleManifest.json", manifest.ToJson().dump(1));
            w.AddAsset("AssetBundleManifest", "AssetBundleManifest", "AssetBundleManifest.json");
            w.Write((platformDir / "index.ab").string());
            finish("index.ab");
        }
        {
            engine::BundleWriter w;
            w.AddEntry("AssetConfig.txt", mConfigText);
            w.AddAsset("AssetConfig", "TextAsset", "AssetConfig.txt");
            w.Write((platformDir / "assetconfig.ab").string());
            finish("assetconfig.ab");
        }
        for (const char* prefix : LUA_PREFIXES)
            for (const auto& [suffix, scripts] : mScripts) {
                std::string name = std::string(prefix) + suffix + ".ab";
                engine::BundleWriter w;
                for (const auto& s : scripts) {
                    // The entry keeps the script's path under Lua/, while the asset registered for
                    // it carries only the file name, which ReadScripts has made sure is not taken
                    // twice in one bundle.
                    w.AddEntry(s.entry, s.bytes);
                    w.AddAsset(s.asset, "TextAsset", s.entry);
                }
                w.Write((platformDir / name).string());
                finish(name);
            }
        {
            std::string list;
            // These are the names written just above, one a line and without a newline at the end.
            for (const auto& name : luaBundles) list += (list.empty() ? "" : "\n") + name;
            engine::BundleWriter w;
            w.AddEntry("LuaConfig.txt", list);
            w.AddAsset("LuaConfig", "TextAsset", "LuaConfig.txt");
            w.Write((platformDir / "luaconfig.ab").string());
            finish("luaconfig.ab");
        }

        // Bundles of an earlier build that this one no longer makes would linger on the server.
        for (const auto& entry : fs::directory_iterator(platformDir)) {
            std::string leaf = entry.path().filename().string();
            if (entry.is_regular_file() && leaf.ends_with(".ab") && !written.count(leaf)) fs::remove(entry.path());
        }

        PackResult result;
        std::string versionText, patchText;
        // The map is sorted by name, so equal bundles give equal lists from build to build. A
        // bundle goes into one of the two lists: pversion.txt when the project names it a patch
        // bundle, otherwise version.txt.
        for (const auto& [name, file] : written) {
            std::string line = file.name + "|" + file.md5 + "|" + std::to_string(file.size) + "\n";
            if (mProject.patchBundles.count(name)) {
                patchText += line;
                result.patches.push_back(file);
            } else {
                versionText += line;
                result.resources.push_back(file);
            }
        }
        engine::AtomicFile::Write((platformDir / "version.txt").string(), versionText);
        engine::AtomicFile::Write((platformDir / "pversion.txt").string(), patchText);
        mBar.Step("version lists");

        result.baseUrl = BaseUrl();
        std::string config = "URL_RESOURCES_SERVER=" + result.baseUrl + "\n";
        std::map<std::string, std::string> keys = mProject.config;
        // Values from the options replace those of the project under the same key, and the sorted
        // map fixes the order of the lines.
        for (const auto& [k, v] : mOptions.config) keys[k] = v;
        for (const auto& [k, v] : keys) config += k + "=" + v + "\n";
        engine::AtomicFile::Write((fs::path(mOptions.out) / mProject.version / "config.txt").string(), config);
        mBar.Step("config.txt");
        // Stands after the lists and the configuration are on disk, because signing reads them
        // there, and before the zip, which takes in the side file of version.txt.
        SignUpdateFiles(platformDir);
        result.isSigned = mSigner->signing();

        // The package carries the full set, so a first start has nothing to download.
        fs::path streaming = fs::path(mOptions.app) / "StreamingAssets";
        fs::create_directories(streaming);
        engine::ZipWriter zip;
        // Takes only what version.txt lists; patch bundles stay out of the zip and are found
        // through pversion.txt.
        for (const auto& f : result.resources) zip.Add(f.name, ReadFile(platformDir / f.name, f.name), false);
        zip.Add("version.txt", versionText, true);
        // The first start's installed list is then signed too: the floor a rollback is held to.
        if (mSigner->signing())
            zip.Add("version.txt" + SignedList::SUFFIX,
                    ReadFile(platformDir / ("version.txt" + SignedList::SUFFIX), "version.txt.sig"), true);
        zip.Write((streaming / "abfile.zip").string());
        mBar.Step("abfile.zip");

        std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<settings>\n  <setting version=\"" +
                          XmlAttr(mProject.version) + "\" server=\"" + XmlAttr(result.baseUrl) + "\"";
        // An attribute the project does not set is left out, which a reader can tell from an empty
        // one.
        if (mProject.appid) xml += " appid=\"" + XmlAttr(*mProject.appid) + "\"";
        if (mProject.channel) xml += " channel=\"" + XmlAttr(*mProject.channel) + "\"";
        if (mProject.analyticskey) xml += " analyticskey=\"" + XmlAttr(*mProject.analyticskey) + "\"";
        xml += " />\n</settings>\n";
        engine::AtomicFile::Write((streaming / "Setting.xml").string(), xml);
        mSigner->WritePackageKeys(streaming);
        mBar.Step("Setting.xml");
        mBar.Finish();

        result.assetCount = mAssets.size() + mPatch.size();
        // Counts a script once, although it is packed under both prefixes.
        for (const auto& [suffix, scripts] : mScripts) result.scriptCount += scripts.size();
        return result;
    }

    // Side files beside the version lists and the configuration, or none at all.
    void SignUpdateFiles(const fs::path& platformDir) {
        const fs::path config = fs::path(mOptions.out) / mProject.version / "config.txt";
        if (!mSigner->signing()) {
            // A side file of an earlier signed build would vouch for bytes that have since been
            // replaced, so an unsigned build removes all three.
            for (const fs::path& file : {platformDir / "version.txt", platformDir / "pversion.txt", config})
                PackSigner::RemoveSide(file);
            return;
        }
        // The two lists are signed with the folder, so the bundles they name are vouched for too.
        // The configuration holds key=value lines and no file names, so it passes none; its name
        // carries the version folder, as in "1.0.0/config.txt".
        mSigner->Sign(platformDir / "version.txt", "version.txt", &platformDir);
        mSigner->Sign(platformDir / "pversion.txt", "pversion.txt", &platformDir);
        mSigner->Sign(config, mProject.version + "/config.txt", nullptr);
    }

    std::string BaseUrl() const {
        // The options win over the project, and with neither the output folder itself is used as a
        // file URL. The closing slash lets file names be added directly.
        std::string base = mOptions.baseUrl   ? *mOptions.baseUrl
                           : mProject.baseUrl ? *mProject.baseUrl
                                              : Packer::FileUrl(mOptions.out);
        if (base.empty() || base.back() != '/') base += '/';
        return base;
    }

    // A reference, not a copy: the options must outlive the Build, which holds for the temporary
    // in Packer::Run.
    const PackOptions& mOptions;
    fs::path mSrc;
    ProgressBar mBar;
    // Empty until Run has accepted the sources; Write and SignUpdateFiles use it without asking.
    std::optional<PackSigner> mSigner;
    PackProject mProject;
    AssetConfig::Map mConfig;
    std::string mConfigText;
    std::vector<SourceAsset> mAssets;
    std::vector<SourceAsset> mPatch;
    // Bundle to the other bundles its assets refer to. Its keys also serve as the list of bundles
    // made from Assets/.
    std::map<std::string, std::set<std::string>> mDirect;
    std::map<std::string, std::vector<Script>> mScripts;  // "" or "_folder" -> scripts
};

}  // namespace

PackResult Packer::Run(const PackOptions& options) { return Build(options).Run(); }

std::string Packer::FileUrl(const std::string& dir) {
    // Made absolute and normalised first, so the URL does not depend on the folder the program was
    // started in.
    std::string abs = fs::absolute(fs::path(dir)).lexically_normal().generic_string();
    std::string out = "file://";
    static const char* HEX = "0123456789ABCDEF";
    for (unsigned char c : abs) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 15];
        }
    }
    if (out.back() != '/') out += '/';
    return out;
}

}  // namespace lumen::pack
