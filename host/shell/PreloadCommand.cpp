#include "host/shell/PreloadCommand.h"

#include "host/assets/AssetManager.h"
#include "host/core/AppFacade.h"
#include "host/core/UtilLog.h"
#include "host/platform/NetworkManager.h"
#include "host/script/LuaManager.h"
#include "host/script/TimerManager.h"
#include "host/ui/LayerManager.h"
#include "host/ui/PreloadMediator.h"
#include "host/update/GameManager.h"
#include "host/update/ThreadManager.h"
#include "host/util/PoolManager.h"
#include "host/util/SoundManager.h"

namespace lumen {

void PreloadCommand::Execute(const engine::mvc::INotification&) {
    Util::Log("App Preload...");
    AppFacade* app = AppFacade::Instance();
    LayerManager* layers = app->AddManager<LayerManager>();
    PreloadMediator::Show(layers->UIRoot());

    // This order is relied on: the script manager sets the script bundle prefix before the
    // pipeline compares the version lists, and the pipeline manager starts the update.
    app->AddManager<LuaManager>();
    app->AddManager<SoundManager>();
    app->AddManager<TimerManager>();
    app->AddManager<NetworkManager>();
    app->AddManager<AssetManager>();
    app->AddManager<ThreadManager>();
    app->AddManager<PoolManager>();
    app->AddManager<GameManager>();
}

}  // namespace lumen
