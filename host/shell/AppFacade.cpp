/*
 * Keeps the registry of named managers and starts the application's notification flow. Startup
 * records the main object and then sends SPLASH, so InitializeController must have registered the
 * commands by then. Registry entries can outlive their components, so both lookup and removal
 * check whether the component is still there.
 */
#include "host/shell/AppFacade.h"

#include "host/shell/NotiConst.h"
#include "host/shell/PreloadCommand.h"
#include "host/shell/SplashCommand.h"
#include "host/shell/StartupCommand.h"

namespace lumen {

AppFacade* AppFacade::Instance() {
    AppFacade* facade = engine::mvc::Facade::GetOrCreateInstance<AppFacade>();
    if (!facade) throw InvalidCastError("Invalid cast: the process facade is not an AppFacade");
    return facade;
}

void AppFacade::InitializeController() {
    engine::mvc::Facade::InitializeController();
    RegisterCommand<SplashCommand>(NotiConst::SPLASH);
    RegisterCommand<PreloadCommand>(NotiConst::PRELOAD);
    RegisterCommand<StartupCommand>(NotiConst::STARTUP);
}

void AppFacade::Startup(engine::GameObject* main) {
    mMainObject = main;
    // The main object carries every manager, so it outlives scene changes.
    if (main) engine::DontDestroyOnLoad(main);
    // Sent last, so whatever runs in response already finds the main object set.
    SendNotification(NotiConst::SPLASH);
}

Manager* AppFacade::Lookup(const std::string& key) {
    auto it = mManagers.find(key);
    if (it == mManagers.end()) return nullptr;
    Manager* m = it->second.Get();
    if (!m) mManagers.erase(it);  // its component was destroyed behind the registry's back
    return m;
}

void AppFacade::RemoveManagerNamed(const std::string& name) {
    auto it = mManagers.find(name);
    if (it == mManagers.end()) return;
    // A component that is already gone needs no destroying, but its entry is still erased below.
    if (Manager* m = it->second.Get()) engine::Destroy(m);
    mManagers.erase(it);
}

}  // namespace lumen
