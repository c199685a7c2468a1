// asset: the module's descriptor: the loaders of asset files and the asset classes for scripts.
#include "engine/asset/AssetLoaders.h"
#include "engine/core/Module.h"
#include "engine/lua/LuaModule.h"

namespace engine {

namespace lua {
void BindAssets(LuaBinder& b);  // bind_asset.cpp
}  // namespace lua

extern const Module ASSET_MODULE{"engine/asset",
                                 [](lua::LuaModule& m) { m.Register(&RegisterAssetLoaders).Bind(&lua::BindAssets); }};

}  // namespace engine
