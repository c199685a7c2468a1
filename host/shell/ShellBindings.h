// shell: the shell's classes as scripts see them (AppConst, AppFacade and its framework's facade,
// GameConfig, Manager). RegisterShellBindings adds them to the binding list.
#pragma once

namespace lumen {

void RegisterShellBindings();

}  // namespace lumen
