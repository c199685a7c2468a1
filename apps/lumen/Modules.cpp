#include "Modules.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/TypeRegistry.h"
#include "host/assets/AssetManager.h"
#include "host/shell/Main.h"

namespace lumen::player {

void RegisterAllModules() {
    engine::RegisterCoreTypes();
    engine::RegisterAudioTypes();
    lumen::RegisterShellTypes();
    lumen::RegisterAssetTypes();
}

}  // namespace lumen::player
