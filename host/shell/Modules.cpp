/*
 * Fills the engine's type registry and the script binding list for the whole host. Component types
 * are registered first, module by module, and the script bindings follow. A module that has both
 * parts needs a call in each half, and its place among the bindings matters because a base class
 * has to be bound before the classes derived from it.
 */
#include "host/shell/Modules.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/TypeRegistry.h"
#include "engine/lua/EngineBindings.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/ui/UI.h"
#include "host/animation/AnimationBindings.h"
#include "host/animation/AnimationTypes.h"
#include "host/assets/AssetBindings.h"
#include "host/assets/AssetManager.h"
#include "host/core/CoreBindings.h"
#include "host/gameplay/BallMachineBindings.h"
#include "host/gameplay/GameplayBindings.h"
#include "host/gameplay/GameplayTypes.h"
#include "host/gameplay/GyroTypes.h"
#include "host/gameplay/ScrapeImage.h"
#include "host/gameplay/ScrapeImageBindings.h"
#include "host/platform/PlatformBindings.h"
#include "host/platform/SDKBindings.h"
#include "host/script/ScriptTypes.h"
#include "host/shell/Main.h"
#include "host/ui/ElasticListRegistration.h"
#include "host/ui/PreloadView.h"
#include "host/ui/UIBindings.h"
#include "host/ui/UIGraphicsBindings.h"
#include "host/ui/UIGraphicsTypes.h"
#include "host/ui/UILayoutBindings.h"
#include "host/ui/UITypes.h"
#include "host/update/UIImageLoader.h"
#include "host/update/UpdateBindings.h"
#include "host/util/UtilBindings.h"

namespace lumen {

void RegisterAllModules() {
    engine::RegisterCoreTypes();
    engine::RegisterAudioTypes();
    engine::ui::RegisterUITypes();
    // Besides the Main type, this gives AppFacade its command setup, so it has to run before the
    // facade is first constructed.
    RegisterShellTypes();
    RegisterAssetTypes();
    RegisterImageLoaderTypes();
    RegisterHostUITypes();
    RegisterPreloadTypes();
    RegisterScriptTypes();
    RegisterGyroTypes();
    engine::RegisterPhysics2DTypes();
    RegisterGameplayTypes();
    RegisterUIGraphicsTypes();
    RegisterScrapeImageTypes();
    RegisterAnimationTypes();
    RegisterElasticListTypes();

    // Bindings apply in the order added: a class's base before the class.
    engine::lua::RegisterEngineBindings();
    RegisterCoreBindings();
    RegisterUtilBindings();
    RegisterPlatformBindings();
    RegisterAssetBindings();
    RegisterUIBindings();
    RegisterUILayoutBindings();
    RegisterUpdateBindings();
    RegisterGameplayBindings();
    RegisterScriptBindings();
    RegisterSDKBindings();
    RegisterBallMachineBindings();
    RegisterUIGraphicsBindings();
    RegisterScrapeImageBindings();
    RegisterAnimationBindings();
    // Has to stay behind the call that binds GameFramework.GFBehaviour, the base of the list's
    // script class.
    RegisterElasticListBindings();
}

}  // namespace lumen
