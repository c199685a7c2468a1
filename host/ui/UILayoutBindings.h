// ui: the lists, grids and scroll helpers as scripts see them. RegisterUILayoutBindings adds
// them to the binding list.
#pragma once

namespace lumen {

void RegisterUILayoutBindings();

}  // namespace lumen
