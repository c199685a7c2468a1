#include "Modules.h"

#include "engine/core/TypeRegistry.h"
#include "host/shell/Main.h"

namespace lumen::player {

void RegisterAllModules() {
    engine::RegisterCoreTypes();
    lumen::RegisterShellTypes();
}

}  // namespace lumen::player
