#include "host/shell/StartupCommand.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "host/assets/AssetManager.h"
#include "host/core/AppFacade.h"
#include "host/core/UtilLog.h"
#include "host/platform/NetworkManager.h"
#include "host/script/LuaManager.h"
#include "host/ui/PreloadMediator.h"

namespace lumen {

void StartupCommand::Execute(const engine::mvc::INotification&) {
    Util::Log("App Startup...");
    AppFacade* app = AppFacade::Instance();
    auto* lua = app->GetManager<LuaManager>();
    auto* assets = app->GetManager<AssetManager>();
    auto* network = app->GetManager<NetworkManager>();
    // They are made by the preload step before the pipeline can end; a missing one is a broken
    // start-up, said plainly rather than as a crash.
    if (!lua || !assets || !network)
        throw std::logic_error("Startup: the asset, script and network managers must exist before the pipeline ends");
    assets->Initialize();
    lua->Initialize();
    network->Initialize();

    auto mediator = std::dynamic_pointer_cast<PreloadMediator>(app->RetrieveMediator(PreloadMediator::NAME));
    if (mediator) {
        if (PreloadView* view = mediator->View()) engine::Destroy(view->gameObject());
    }
    app->RemoveMediator(PreloadMediator::NAME);
}

}  // namespace lumen
