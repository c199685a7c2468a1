// assets: the module's descriptor: the asset manager for templates and scripts.
#include "engine/core/Module.h"
#include "engine/lua/LuaModule.h"
#include "host/assets/AssetManager.h"

namespace lumen {

void BindAssetManager(engine::lua::LuaBinder& b);  // bind_assets.cpp

extern const engine::Module ASSETS_MODULE{
    "host/assets", [](engine::lua::LuaModule& m) { m.Component<AssetManager>("AssetManager").Bind(&BindAssetManager); }};

}  // namespace lumen
