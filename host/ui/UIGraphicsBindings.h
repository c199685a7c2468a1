// ui: the custom UI graphics as scripts see them (HyperlinkText, UILineRenderer and its enums).
// RegisterUIGraphicsBindings adds them to the binding list.
#pragma once

namespace lumen {

void RegisterUIGraphicsBindings();

}  // namespace lumen
