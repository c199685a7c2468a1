#include "Modules.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/TypeRegistry.h"
#include "host/shell/Main.h"

namespace lumen::player {

void RegisterAllModules() {
    engine::RegisterCoreTypes();
    engine::RegisterAudioTypes();
    lumen::RegisterShellTypes();
}

}  // namespace lumen::player
