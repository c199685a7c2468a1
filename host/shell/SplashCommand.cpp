/*
 * Initializes the layer manager before sending PRELOAD, because the preload command shows its
 * progress view under that manager's UI root.
 */
#include "host/shell/SplashCommand.h"

#include "host/core/AppFacade.h"
#include "host/core/NotiConst.h"
#include "host/core/UtilLog.h"
#include "host/ui/LayerManager.h"

namespace lumen {

void SplashCommand::Execute(const engine::mvc::INotification&) {
    Util::Log("App Splash...");
    AppFacade* app = AppFacade::Instance();
    app->AddManager<LayerManager>()->Initialize();
    app->SendNotification(NotiConst::PRELOAD);
}

}  // namespace lumen
