/*
 * Logs the restart and removes the command that GameManager::RestartGame registered under
 * NotiConst::RESTART.
 */
#include "host/update/RestartCommand.h"

#include "host/core/AppFacade.h"
#include "host/core/NotiConst.h"
#include "host/core/UtilLog.h"

namespace lumen {

void RestartCommand::Execute(const engine::mvc::INotification&) {
    Util::Log("App Restart...");
    AppFacade::Instance()->RemoveCommand(NotiConst::RESTART);
}

}  // namespace lumen
