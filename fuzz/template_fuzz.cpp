// Templates and scenes: JSON object trees built through the type registry of every module, as
// the player builds a bundle's template or a scene file.
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzDir.h"
#include "FuzzEngine.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "host/shell/Modules.h"

namespace {
std::string gApp;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    lumen::RegisterAllModules();
    gApp = fuzz::StartEngine();
    // The only scene in the list, so index 0 below loads the file that each run rewrites.
    engine::SceneManager::SetScenes({"fuzz-scene.json"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // With exceptions off, malformed JSON comes back as a discarded value, and the run ends before
    // either load.
    auto tree = nlohmann::json::parse(data, data + size, nullptr, false);
    if (tree.is_discarded()) return 0;
    try {
        engine::Template t("fuzz", tree, "fuzz.json");
        // Destroyed at once so that objects don't pile up from one input to the next.
        if (engine::GameObject* go = t.Build()) engine::DestroyImmediate(go);
    } catch (const std::exception&) {
    }
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // scene is loaded.
    std::ofstream(gApp + "/fuzz-scene.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    try {
        engine::SceneManager::LoadSceneNow(0);
    } catch (const std::exception&) {
    }
    return 0;
}
