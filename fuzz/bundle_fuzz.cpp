// Bundles (.ab): a zip archive with "bundle.json" and the assets it lists, opened from a file as
// the cache holds it, every asset decoded, then unloaded with its assets.
#include <cstdint>
#include <exception>
#include <string>

#include <stb/stb_image.h>

#include "FuzzDir.h"
#include "FuzzEngine.h"
#include "ZipClaims.h"
#include "engine/asset/AssetBundle.h"
#include "engine/asset/ZipReader.h"
#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"

namespace {
// Together the entries inflate to at most this: a bundle of real size decodes megabytes of
// images per input, and a short run would cover nothing else.
constexpr uint64_t MAX_INFLATED = 64 * 1024;
// And no image claims more pixels than this: an image inflates again inside, by as much.
constexpr int64_t MAX_PIXELS = 16 * 1024;

bool ImagesSmall(const std::string& path) {
    try {
        engine::ZipReader zip(path);
        for (size_t i = 0; i < zip.EntryCount(); ++i) {
            const std::string bytes = zip.Read(i);
            int w = 0, h = 0, n = 0;
            if (stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &w, &h,
                                      &n) &&
                static_cast<int64_t>(w) * h > MAX_PIXELS)
                return false;
        }
    } catch (const std::exception&) {
        // What the bundle reader makes of a damaged archive is the point of the input.
    }
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (fuzz::InflatedBytes(data, size) > MAX_INFLATED) return -1;
    std::string path = fuzz::WriteScratch("fuzz.ab", data, size);
    if (!ImagesSmall(path)) return -1;
    engine::AssetBundle* bundle = engine::AssetBundle::LoadFromFile(path);
    if (!bundle) return 0;
    for (const std::string& name : bundle->GetAllAssetNames()) (void)bundle->LoadAsset(name);
    bundle->Unload(true);
    return 0;
}
