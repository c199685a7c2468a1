// The process facade without its start-up commands, for tests of one manager or one stage:
// Startup then only sets the main object instead of building the whole application.
#pragma once
#include "host/shell/AppFacade.h"
#include "host/shell/NotiConst.h"

namespace testsupport {

inline lumen::AppFacade* BareFacade() {
    lumen::AppFacade* facade = lumen::AppFacade::Instance();
    facade->RemoveCommand(lumen::NotiConst::SPLASH);
    facade->RemoveCommand(lumen::NotiConst::PRELOAD);
    facade->RemoveCommand(lumen::NotiConst::STARTUP);
    return facade;
}

}  // namespace testsupport
