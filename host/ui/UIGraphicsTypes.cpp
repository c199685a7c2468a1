/*
 * Puts the custom UI graphics into the type registry in one call, each under a string equal to its
 * class name.
 */
#include "host/ui/UIGraphicsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "host/ui/HyperlinkText.h"
#include "host/ui/UIGradient.h"
#include "host/ui/UILineRenderer.h"

namespace lumen {

void RegisterUIGraphicsTypes() {
    engine::TypeRegistry::Register<HyperlinkText>("HyperlinkText");
    engine::TypeRegistry::Register<UILineRenderer>("UILineRenderer");
    engine::TypeRegistry::Register<UIGradient>("UIGradient");
}

}  // namespace lumen
