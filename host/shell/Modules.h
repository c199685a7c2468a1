// shell: the one list of modules. Every program, test and benchmark that needs the whole host
// registers it through here, so no copy of the list can fall behind.
#pragma once

namespace lumen {

// Every module's component types, resource loaders and script bindings, in floor order.
void RegisterAllModules();

}  // namespace lumen
