// The module descriptors a test may add (a test binary links the bind libraries of those it
// adds), and a helper that adds several: AddModules({&engine::UI_MODULE, &lumen::UI_MODULE}).
#pragma once
#include <initializer_list>

#include "engine/core/Module.h"

namespace engine {
extern const Module CORE_MODULE, ASSET_MODULE, PHYSICS2D_MODULE, TWEEN_MODULE, AUDIO_MODULE, RENDER_MODULE, UI_MODULE;
}  // namespace engine

namespace lumen {
extern const engine::Module CORE_MODULE, UTIL_MODULE, PLATFORM_MODULE, ASSETS_MODULE, UI_MODULE, GAMEPLAY_MODULE,
    ANIMATION_MODULE, SCRIPT_MODULE, UPDATE_MODULE, SHELL_MODULE;
}  // namespace lumen

namespace lumen::test {

inline void AddModules(std::initializer_list<const engine::Module*> modules) {
    for (const engine::Module* m : modules) engine::AddModule(*m);
}

// Every engine module, as the player adds them.
inline void AddEngineModules() {
    AddModules({&engine::CORE_MODULE, &engine::ASSET_MODULE, &engine::PHYSICS2D_MODULE, &engine::TWEEN_MODULE,
                &engine::AUDIO_MODULE, &engine::RENDER_MODULE, &engine::UI_MODULE});
}

}  // namespace lumen::test
