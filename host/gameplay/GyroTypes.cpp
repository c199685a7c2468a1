/*
 * Enters GyroChange in the type registry under its own class name.
 */
#include "host/gameplay/GyroTypes.h"

#include "engine/core/TypeRegistry.h"
#include "host/gameplay/GyroChange.h"

namespace lumen {

void RegisterGyroTypes() { engine::TypeRegistry::Register<GyroChange>("GyroChange"); }

}  // namespace lumen
