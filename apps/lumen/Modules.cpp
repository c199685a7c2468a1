/*
 * Registers the engine's component types first and the host's types and script module after them,
 * so that Player::Run, which calls this before loading scene 0, can build objects from the type
 * names in scene files.
 */
#include "Modules.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UI.h"
#include "host/assets/AssetManager.h"
#include "host/script/ScriptTypes.h"
#include "host/shell/Main.h"
#include "host/shell/PreloadView.h"
#include "host/ui/UIImageLoader.h"
#include "host/ui/UITypes.h"

namespace lumen::player {

void RegisterAllModules() {
    engine::RegisterCoreTypes();
    engine::RegisterAudioTypes();
    engine::ui::RegisterUITypes();
    lumen::RegisterShellTypes();
    lumen::RegisterAssetTypes();
    lumen::RegisterImageLoaderTypes();
    lumen::RegisterHostUITypes();
    lumen::RegisterPreloadTypes();
    lumen::RegisterScriptModule();
}

}  // namespace lumen::player
