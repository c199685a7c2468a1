// Bundles (.ab): a zip archive with "bundle.json" and the assets it lists, opened from a file as
// the cache holds it, every asset decoded, then unloaded with its assets.
#include <cstdint>
#include <string>

#include "engine/asset/AssetBundle.h"
#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "FuzzDir.h"
#include "FuzzEngine.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = fuzz::WriteScratch("fuzz.ab", data, size);
    engine::AssetBundle* bundle = engine::AssetBundle::LoadFromFile(path);
    if (!bundle) return 0;
    for (const std::string& name : bundle->GetAllAssetNames()) (void)bundle->LoadAsset(name);
    bundle->Unload(true);
    return 0;
}
