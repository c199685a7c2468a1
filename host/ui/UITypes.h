// ui: the player's registration of the host UI's component types.
#pragma once

namespace lumen {

// UIDepth, ScreenAdjustor, MessageBox, the list layouts and the scroll helpers, for templates
// and scenes.
void RegisterHostUITypes();

}  // namespace lumen
