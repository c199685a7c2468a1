// fuzz: the engine a harness runs its parser in: application folders in the scratch folder and
// one runtime that lives to the end of the process.
#pragma once
#include <filesystem>
#include <string>

#include "FuzzDir.h"
#include "engine/core/Application.h"
#include "engine/core/Runtime.h"

namespace fuzz {

// Configures "<scratch>/app" (with its StreamingAssets) and "<scratch>/data"; answers the app folder.
inline std::string StartEngine() {
    const std::string dir = ScratchDir().string();
    std::filesystem::create_directories(dir + "/app/StreamingAssets");
    engine::Application::Configure(dir + "/app", dir + "/app/StreamingAssets", dir + "/data", "Fuzz");
    // Never destroyed: at exit the registries it would tear down against may be gone already.
    static engine::Runtime* runtime = new engine::Runtime();
    (void)runtime;
    return dir + "/app";
}

}  // namespace fuzz
