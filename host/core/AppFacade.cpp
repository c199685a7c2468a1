/*
 * Sets up the application facade and looks after its managers. SetCommandSetup stores a callback
 * that InitializeController runs, so it must be called before the first Instance; Startup then
 * records the main object that AddManager needs. Lookups drop entries whose component is gone.
 */
#include "host/core/AppFacade.h"

#include "host/core/NotiConst.h"

namespace lumen {

namespace {
// A static inside the function is built on first use, so the slot is ready even during static
// initialisation elsewhere.
AppFacade::CommandSetup& CommandSetupSlot() {
    static AppFacade::CommandSetup setup;
    return setup;
}
}  // namespace

void AppFacade::SetCommandSetup(CommandSetup setup) { CommandSetupSlot() = std::move(setup); }

void AppFacade::InitializeController() {
    engine::mvc::Facade::InitializeController();
    // An unset std::function tests false; calling it would throw.
    if (const CommandSetup& setup = CommandSetupSlot()) setup(this);
}

AppFacade* AppFacade::Instance() {
    AppFacade* facade = engine::mvc::Facade::GetOrCreateInstance<AppFacade>();
    if (!facade) throw InvalidCastError("Invalid cast: the process facade is not an AppFacade");
    return facade;
}

void AppFacade::Startup(engine::GameObject* main) {
    mMainObject = main;
    // The main object carries every manager, so it outlives scene changes.
    if (main) engine::DontDestroyOnLoad(main);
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
    if (Manager* m = it->second.Get()) engine::Destroy(m);
    mManagers.erase(it);
}

}  // namespace lumen
