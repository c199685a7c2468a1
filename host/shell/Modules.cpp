#include "host/shell/Modules.h"

#include "engine/core/Module.h"

// Every module with a descriptor (its folder's bind_module.cpp), bottom floor first: engine's,
// then host's. Types register and bindings apply in this order. A new module is one line here.
#define LUMEN_MODULES(M)        \
    M(engine, CORE_MODULE)      \
    M(engine, ASSET_MODULE)     \
    M(engine, PHYSICS2D_MODULE) \
    M(engine, TWEEN_MODULE)     \
    M(engine, AUDIO_MODULE)     \
    M(engine, RENDER_MODULE)    \
    M(engine, UI_MODULE)        \
    M(lumen, CORE_MODULE)       \
    M(lumen, UTIL_MODULE)       \
    M(lumen, PLATFORM_MODULE)   \
    M(lumen, ASSETS_MODULE)     \
    M(lumen, UI_MODULE)         \
    M(lumen, GAMEPLAY_MODULE)   \
    M(lumen, ANIMATION_MODULE)  \
    M(lumen, SCRIPT_MODULE)     \
    M(lumen, UPDATE_MODULE)     \
    M(lumen, SHELL_MODULE)

#define LUMEN_DECLARE_MODULE(ns, name) \
    namespace ns {                     \
    extern const engine::Module name;  \
    }
LUMEN_MODULES(LUMEN_DECLARE_MODULE)

namespace lumen {

void RegisterAllModules() {
#define LUMEN_ADD_MODULE(ns, name) engine::AddModule(ns::name);
    LUMEN_MODULES(LUMEN_ADD_MODULE)
#undef LUMEN_ADD_MODULE
}

}  // namespace lumen
