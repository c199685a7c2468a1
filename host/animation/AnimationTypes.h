// animation: sprite-sheet, sprite-list, easing and frame animations and the small effect
// components. RegisterAnimationTypes names them for templates (after the engine's UI types,
// whose fields LMText takes over).
#pragma once

namespace lumen {

void RegisterAnimationTypes();

}  // namespace lumen
