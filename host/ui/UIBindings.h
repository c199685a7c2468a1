// ui: the host's UI classes as scripts see them (LayerManager). RegisterUIBindings
// adds them to the binding list.
#pragma once

namespace lumen {

void RegisterUIBindings();

}  // namespace lumen
