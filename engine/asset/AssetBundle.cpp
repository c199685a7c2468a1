/*
 * Opens zip archives as bundles, keeps them in a process-wide list and decodes their assets on
 * demand. OpenWith checks the whole index before a bundle enters the list; LoadAsset then finds an
 * entry by lower-case name, decodes it and passes the object to AssetStore under the bundle's
 * instance id. Unload uses that same id to destroy or detach the objects before it drops the
 * bundle. Failures inside OpenWith and Decode travel as exceptions and become a log line and a
 * null result at the public calls.
 */
#include "engine/asset/AssetBundle.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>

#include "engine/asset/AssetBundleManifest.h"
#include "engine/asset/AssetStore.h"
#include "engine/asset/AudioClip.h"
#include "engine/asset/Font.h"
#include "engine/asset/Material.h"
#include "engine/asset/Sprite.h"
#include "engine/asset/Texture2D.h"
#include "engine/core/Debug.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Template.h"
#include "engine/core/TextAsset.h"

namespace engine {
namespace {

std::string Lower(std::string s) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // bytes of non-ASCII names would be where char is signed.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Owns every open bundle, in opening order. The vector is allocated once and not deleted, so
// bundles still open at exit are not destroyed among other statics.
std::vector<std::unique_ptr<AssetBundle>>& Open() {
    static auto* open = new std::vector<std::unique_ptr<AssetBundle>>();
    return *open;
}

struct KnownType {
    const char* name;
    const std::type_info& type;
};
// Maps type names in bundle.json to C++ types, in both directions. A new asset type needs a row
// here and a branch in Decode.
const KnownType KNOWN[] = {
    {"Texture2D", typeid(Texture2D)}, {"Sprite", typeid(Sprite)},
    {"TextAsset", typeid(TextAsset)}, {"Template", typeid(Template)},
    {"Material", typeid(Material)},   {"AudioClip", typeid(AudioClip)},
    {"Font", typeid(Font)},           {"AssetBundleManifest", typeid(AssetBundleManifest)},
};

bool IsKnown(const std::string& type) {
    for (const auto& k : KNOWN)
        if (type == k.name) return true;
    return false;
}

// The fallback covers an absent key only: a key that is present but does not decode throws, with
// the source and the key put before the reason.
template <class V>
V Field(const nlohmann::json& fields, const char* key, V fallback, const std::string& source) {
    if (!fields.contains(key)) return fallback;
    V v{};
    LoadContext ctx(source);
    try {
        FieldCodec<V>::Load(v, fields[key], ctx);
    } catch (const std::exception& e) {
        throw std::runtime_error(source + ": \"" + key + "\": " + e.what());
    }
    return v;
}

Vector4 Border(const nlohmann::json& fields, const std::string& source) {
    if (!fields.contains("border")) return {};
    try {
        auto f = ReadFloats(fields["border"], 4, "[left, bottom, right, top]");
        return {f[0], f[1], f[2], f[3]};
    } catch (const std::exception& e) {
        throw std::runtime_error(source + ": \"border\": " + e.what());
    }
}

}  // namespace

// Splits at the first '/' and the last '#', so asset names may hold slashes:
// "ui.ab/icons/play#Sprite" gives bundle "ui.ab", name "icons/play", type "Sprite". The type is
// matched with letter case; an unknown one answers null.
Object* AssetBundle::ResolveReference(const std::string& rest) {
    auto slash = rest.find('/');
    if (slash == std::string::npos) return nullptr;
    std::string bundle = rest.substr(0, slash), name = rest.substr(slash + 1), type;
    if (auto hash = name.rfind('#'); hash != std::string::npos) {
        type = name.substr(hash + 1);
        name.resize(hash);
    }
    AssetBundle* b = AssetBundle::FindOpen(bundle);
    if (!b) return nullptr;
    if (type.empty()) return b->LoadAsset(name);
    for (const auto& k : KNOWN)
        if (type == k.name) return b->LoadAsset(name, k.type);
    return nullptr;
}

// mLoaded is sized from mAssets, which works because the class declares mAssets earlier. The two
// stay parallel: an index stored in mByName is valid in both, so mAssets must not be reordered or
// resized later.
AssetBundle::AssetBundle(std::unique_ptr<ZipReader> reader, std::vector<Asset> assets, std::string name)
    : Object(std::move(name)), mReader(std::move(reader)), mAssets(std::move(assets)), mLoaded(mAssets.size()) {
    for (size_t i = 0; i < mAssets.size(); ++i) {
        mLowerNames.push_back(Lower(mAssets[i].name));
        mByName[mLowerNames.back()].push_back(i);
    }
    // Runs once, with the first bundle constructed; "bundle" references have no resolver from here
    // before that.
    static bool registered = [] {
        AssetResolvers::Register("bundle", ResolveReference);
        return true;
    }();
    (void)registered;
}

const char* AssetBundle::TypeName(const std::type_info& type) {
    for (const auto& k : KNOWN)
        if (type == k.type) return k.name;
    return nullptr;
}

AssetBundle* AssetBundle::LoadFromFile(const std::string& path) {
    return OpenWith(path, [&path] {
        std::error_code ec;
        // With the error_code overload a failed file query counts as "not a file" instead of
        // throwing its own message.
        if (!std::filesystem::is_regular_file(path, ec)) throw std::runtime_error("no such file");
        return std::make_unique<ZipReader>(path);
    });
}

AssetBundle* AssetBundle::LoadFromMemory(const std::string& path, std::string bytes) {
    return OpenWith(path, [&] { return std::make_unique<ZipReader>(path, std::move(bytes)); });
}

// `open` is called inside the try, so a missing file, a bad archive and a bad index all end in the
// same warning and null.
AssetBundle* AssetBundle::OpenWith(const std::string& path, const std::function<std::unique_ptr<ZipReader>()>& open) {
    try {
        std::unique_ptr<ZipReader> reader = open();
        if (!reader->Find("bundle.json")) throw std::runtime_error("no bundle.json in the archive");
        nlohmann::json index = nlohmann::json::parse(reader->Read("bundle.json"));
        if (!index.is_object() || !index.contains("assets") || !index["assets"].is_array())
            throw std::runtime_error("bundle.json has no list \"assets\"");
        std::vector<Asset> assets;
        for (const auto& a : index["assets"]) {
            if (!a.is_object() || !a.contains("name") || !a["name"].is_string() || !a.contains("type") ||
                !a["type"].is_string() || !a.contains("entry") || !a["entry"].is_string())
                throw std::runtime_error("bundle.json: every asset needs a name, a type and an entry");
            Asset asset{a["name"], a["type"], a["entry"], nlohmann::json::object()};
            if (!IsKnown(asset.type)) throw std::runtime_error("bundle.json: unknown asset type " + asset.type);
            // Checked for every asset now, so a list naming an absent entry fails at opening
            // rather than at some later load.
            if (!reader->Find(asset.entry)) throw std::runtime_error("bundle.json: no entry " + asset.entry);
            for (const auto& [k, v] : a.items())
                if (k != "name" && k != "type" && k != "entry") asset.fields[k] = v;
            assets.push_back(std::move(asset));
        }
        std::string name = std::filesystem::path(path).filename().string();
        auto bundle = std::make_unique<AssetBundle>(std::move(reader), std::move(assets), std::move(name));
        AssetBundle* raw = bundle.get();
        // The last step, so a bundle that failed a check is never visible to FindOpen.
        Open().push_back(std::move(bundle));
        return raw;
    } catch (const std::exception& e) {
        // The bundle by its name, as the packer and the game call it: where its file lies is
        // the caller's to say. The archive's own messages name the whole path; they go.
        std::string why = e.what();
        // Cuts each mention of the path. For path "/c/a.ab", "/c/a.ab: no entry x" becomes "no
        // entry x", and "cannot open archive /c/a.ab: bad" becomes "cannot open archive: bad". An
        // empty path is excluded because find would match it forever.
        for (size_t at; !path.empty() && (at = why.find(path)) != std::string::npos;) {
            size_t end = at + path.size();
            if (why.compare(end, 2, ": ") == 0 && at == 0) end += 2;  // "<path>: no entry x"
            if (at > 0 && why[at - 1] == ' ') --at;                   // "cannot open archive <path>: ..."
            why.erase(at, end - at);
        }
        Debug::LogWarning("AssetBundle.LoadFromFile: " + std::filesystem::path(path).filename().string() +
                          " does not open: " + why);
        return nullptr;
    }
}

std::string AssetBundle::SourceOf(const Asset& asset) const {
    // The root is joined without a separator, so it has to end in '/': "Assets/" and "ui/a.png"
    // give "Assets/ui/a.png".
    return mSourceRoot.empty() ? path() + ":" + asset.entry : mSourceRoot + asset.entry;
}

Object* AssetBundle::LoadAsset(const std::string& name, const std::type_info& type) {
    const char* wanted = type == typeid(Object) ? nullptr : TypeName(type);
    // A type that bundles do not hold answers null without a log line, as does an unknown name.
    if (type != typeid(Object) && !wanted) return nullptr;
    auto found = mByName.find(Lower(name));
    if (found == mByName.end()) return nullptr;
    // Assets may share a name, such as a texture and its sprite; the first of the wanted type is
    // taken. If that one fails to decode, later ones are not tried.
    for (size_t i : found->second) {
        if (wanted && mAssets[i].type != wanted) continue;
        if (Object* loaded = mLoaded[i].Get()) return loaded;
        try {
            Object* asset = AssetStore::Adopt(Decode(i), GetInstanceID());
            // Remembered only after a successful decode, so a damaged asset is decoded and logged
            // again on each request.
            mLoaded[i] = asset;
            return asset;
        } catch (const std::exception& e) {
            // Led by the asset's source; the reason says it once.
            std::string source = SourceOf(mAssets[i]), why = e.what();
            if (why.compare(0, source.size() + 2, source + ": ") == 0) why.erase(0, source.size() + 2);
            Debug::LogError(source + ": cannot load " + mAssets[i].type + " '" + mAssets[i].name + "' of " + this->name() +
                            ": " + why);
            return nullptr;
        }
    }
    return nullptr;
}

// Throws on bad data; LoadAsset catches it. A sprite re-enters LoadAsset for its texture, so that
// texture is cached and adopted like one asked for directly.
std::unique_ptr<Object> AssetBundle::Decode(size_t index) {
    const Asset& a = mAssets[index];
    std::string source = SourceOf(a);
    if (a.type == "Sprite") {
        // The sprite's pixels are a texture of this bundle, by default the one of its own name.
        std::string texName = a.fields.value("texture", a.name);
        auto* tex = LoadAsset<Texture2D>(texName);
        if (!tex) throw std::runtime_error("its texture '" + texName + "' is missing");
        // Without a "rect" the sprite covers the full texture: 64 by 32 pixels give {0, 0, 64,
        // 32}.
        Rect whole{0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())};
        Rect rect = Field<Rect>(a.fields, "rect", whole, source);
        auto sprite = std::make_unique<Sprite>(tex, rect, Field<Vector2>(a.fields, "pivot", {0.5f, 0.5f}, source),
                                               Border(a.fields, source), a.name);
        // Set only when listed; otherwise the Sprite keeps its own default, and the 100 here is
        // not used.
        if (a.fields.contains("pixelsPerUnit"))
            sprite->SetPixelsPerUnit(Field<float>(a.fields, "pixelsPerUnit", 100.0f, source));
        return sprite;
    }
    std::string bytes = mReader->Read(a.entry);
    if (a.type == "Texture2D") return Texture2D::Decode(bytes, a.name);
    if (a.type == "TextAsset") return std::make_unique<TextAsset>(a.name, std::move(bytes));
    if (a.type == "AudioClip") return std::make_unique<AudioClip>(a.name, std::move(bytes));
    if (a.type == "Font") return std::make_unique<Font>(a.name, std::move(bytes));
    // The types left are stored as JSON; a parse error goes up to LoadAsset like any other decode
    // failure.
    nlohmann::json tree = nlohmann::json::parse(bytes);
    if (a.type == "Template") return std::make_unique<Template>(a.name, std::move(tree), source);
    if (a.type == "Material") return Material::FromJson(a.name, tree, source);
    if (a.type == "AssetBundleManifest") {
        auto m = AssetBundleManifest::FromJson(tree, source);
        m->SetName(a.name);
        return m;
    }
    // OpenWith refuses types outside KNOWN, so for its bundles this is reached when a KNOWN row
    // has no branch above.
    throw std::runtime_error("unknown asset type " + a.type);
}

bool AssetBundle::Contains(const std::string& name) const { return mByName.count(Lower(name)) > 0; }

// Repeats are dropped by exact spelling: a texture and a sprite both called "icon" give one name,
// while "Icon" and "icon" are both listed.
std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> out;
    for (const auto& a : mAssets)
        if (std::find(out.begin(), out.end(), a.name) == out.end()) out.push_back(a.name);
    return out;
}

// Callers must drop their pointer afterwards. The assets are dealt with first, while the bundle's
// instance id can still be read.
void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    if (unloadAllLoadedObjects)
        AssetStore::UnloadFrom(GetInstanceID());
    else
        AssetStore::Detach(GetInstanceID());
    auto& open = Open();
    auto it = std::find_if(open.begin(), open.end(), [this](const auto& b) { return b.get() == this; });
    if (it == open.end()) return;
    // Ownership moves out before the erase, so the list is already consistent when the destructor
    // runs.
    std::unique_ptr<AssetBundle> self = std::move(*it);
    open.erase(it);
    // `self` deletes this bundle on return; nothing of it is touched after this line.
}

// Compares the file name with its extension, "ui.ab" rather than "ui"; of two with the same name,
// the one opened earlier wins.
AssetBundle* AssetBundle::FindOpen(const std::string& bundleName) {
    std::string lower = Lower(bundleName);
    for (const auto& b : Open())
        if (Lower(b->name()) == lower) return b.get();
    return nullptr;
}

std::vector<AssetBundle*> AssetBundle::GetAllLoadedAssetBundles() {
    std::vector<AssetBundle*> out;
    for (const auto& b : Open()) out.push_back(b.get());
    return out;
}

void AssetBundle::UnloadAllAssetBundles(bool unloadAllObjects) {
    // Walks a copy of the pointers, because each Unload erases from the list itself.
    for (AssetBundle* b : GetAllLoadedAssetBundles()) b->Unload(unloadAllObjects);
}

}  // namespace engine
