#include "host/shell/SplashCommand.h"

#include "host/shell/AppFacade.h"
#include "host/shell/NotiConst.h"
#include "host/ui/LayerManager.h"
#include "host/util/Util.h"

namespace lumen {

void SplashCommand::Execute(const engine::mvc::INotification&) {
    Util::Log("App Splash...");
    AppFacade* app = AppFacade::Instance();
    app->AddManager<LayerManager>()->Initialize();
    app->SendNotification(NotiConst::PRELOAD);
}

}  // namespace lumen
