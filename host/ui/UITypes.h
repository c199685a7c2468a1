// ui: the player's registration of the host UI's component types.
#pragma once

namespace lumen {

// UIDepth, ScreenAdjustor and MessageBox, for templates and scenes.
void RegisterHostUITypes();

}  // namespace lumen
