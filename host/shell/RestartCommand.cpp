/*
 * Answers a restart notification by logging it and unregistering the RESTART command from the
 * facade.
 */
#include "host/shell/RestartCommand.h"

#include "host/shell/AppFacade.h"
#include "host/shell/NotiConst.h"
#include "host/util/Util.h"

namespace lumen {

void RestartCommand::Execute(const engine::mvc::INotification&) {
    Util::Log("App Restart...");
    AppFacade::Instance()->RemoveCommand(NotiConst::RESTART);
}

}  // namespace lumen
