/*
 * Binds the protected sorting order to a field name in the type's description.
 */
#include "engine/render/Renderer.h"

#include "engine/core/TypeRegistry.h"

namespace engine::render {

void Renderer::Describe(TypeBuilder<Renderer>& t) { t.Field("sortingOrder", &Renderer::mSortingOrder); }

}  // namespace engine::render
