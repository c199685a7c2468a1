/*
 * Enters the ball machine and the disk in the type registry, each under its own class name.
 */
#include "host/gameplay/GameplayTypes.h"

#include "engine/core/TypeRegistry.h"
#include "host/gameplay/Disk.h"
#include "host/gameplay/RigidBodyBallRoot.h"

namespace lumen {

void RegisterGameplayTypes() {
    engine::TypeRegistry::Register<RigidBodyBallRoot>("RigidBodyBallRoot");
    engine::TypeRegistry::Register<Disk>("Disk");
}

}  // namespace lumen
