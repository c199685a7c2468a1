// script: the script host: the script manager with its loaders, the per-frame looper, the timer
// service, the event bridges scripts attach to UI elements, and the classes' bindings.
//
// LuaLoader is the script manager's loader: in bundle mode it reads scripts out of the script
// bundles that the update pipeline put into the cache folder. "luaconfig.ab" lists them; the
// bundles of this device's word size ("lua64_view.ab", "lua64.ab") are registered by file name
// without extension, and script "View/Login.lua" is text asset "Login.lua.bytes" of the bundle
// registered as lua64_view ("main.lua": "main.lua.bytes" of lua64).
#pragma once
#include <map>
#include <optional>
#include <string>

#include "engine/asset/AssetBundle.h"
#include "engine/core/Ref.h"
#include "engine/lua/LuaFileLoader.h"

namespace lumen {

class LuaLoader : public engine::lua::LuaFileLoader {
public:
    // "lua32" or "lua64" once a loader has been made (empty before).
    static inline std::string mode;

    // Sets `mode` from the word size and turns bundle mode on.
    LuaLoader();
    ~LuaLoader() override;

    // Registers the script bundles "luaconfig.ab" lists for this device (a bundle that does not
    // open is skipped). False, with one error line, when "luaconfig.ab" is missing or holds no
    // "LuaConfig" text: then no script can be read. With update keys in the package, every one
    // of them (luaconfig.ab too) runs only as a signed list vouches for it (VouchedScripts).
    bool AddBundles();
    // Registers an open bundle under `name` (its file name without extension).
    void AddSearchBundle(const std::string& name, engine::AssetBundle* bundle);
    engine::AssetBundle* GetSearchBundle(const std::string& name) const;
    size_t searchBundleCount() const { return mSearchBundles.size(); }
    // Closes every registered bundle.
    void UnloadBundles();

    // The registration key of the bundle that holds script `fileName` ("lua64_view").
    static std::string BundleKey(const std::string& fileName);
    // The text asset that holds it inside its bundle ("Login.lua.bytes").
    static std::string AssetName(const std::string& fileName);

    // Scripts are named as the game's source tree has them ("@Lua/View/Login.lua"), so an
    // error's line is found where the developer edits it.
    std::string ChunkName(const std::string& fileName) const override;
    // require's "not found" text names the script where the developer would have written it.
    std::string FindFileError(const std::string& fileName) override;

protected:
    std::optional<std::string> ReadBundleFile(const std::string& fileName) override;

private:
    std::map<std::string, engine::Ref<engine::AssetBundle>> mSearchBundles;
};

}  // namespace lumen
