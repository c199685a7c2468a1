// util: Util, GFBehaviour and the sound and pool managers as scripts see them.
// RegisterUtilBindings adds them to the binding list; the managers' base, Manager, comes from
// the shell's bindings.
#pragma once

namespace lumen {

void RegisterUtilBindings();

}  // namespace lumen
