// core: the core's classes as scripts see them (AppConst, AppFacade and its framework's facade,
// GameConfig, Manager). RegisterCoreBindings adds them to the binding list.
#pragma once

namespace lumen {

void RegisterCoreBindings();

}  // namespace lumen
