// ui: the player's registration of the custom UI graphics (HyperlinkText, UILineRenderer,
// UIGradient) for templates and scenes.
#pragma once

namespace lumen {

void RegisterUIGraphicsTypes();

}  // namespace lumen
