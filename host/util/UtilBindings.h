// util: Util, GFBehaviour and the sound and pool managers as scripts see them.
// RegisterUtilBindings adds them to the binding list; the managers' base, Manager, comes from
// the core's bindings.
#pragma once

namespace lumen {

// The class scripts know as Util: in C++ Util is a namespace, so its bindings hang on this type.
struct UtilClass {};

void RegisterUtilBindings();

}  // namespace lumen
