// shell: the module's descriptor: the entry component for templates, and the start-up chain the
// facade runs.
#include "engine/core/Module.h"
#include "engine/lua/LuaModule.h"
#include "host/core/AppFacade.h"
#include "host/shell/Main.h"

namespace lumen {

extern const engine::Module SHELL_MODULE{
    "host/shell", [](engine::lua::LuaModule& m) {
        m.Type<Main>("Main").Register([] { AppFacade::SetCommandSetup(&Main::RegisterCommands); });
    }};

}  // namespace lumen
