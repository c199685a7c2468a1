// physics2d: the module's descriptor: bodies and colliders for templates and scripts.
#include "engine/core/Module.h"
#include "engine/lua/LuaModule.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace engine {

namespace lua {
// Declared by hand, so the signature must match the definition exactly; otherwise the address
// taken below has nothing to link to.
void BindPhysics2D(LuaBinder& b);  // bind_physics2d.cpp
}  // namespace lua

// A const at namespace scope is private to its file by default; extern gives the descriptor
// external linkage so other files can refer to it. Nothing is registered until the lambda is
// called with a LuaModule.
extern const Module PHYSICS2D_MODULE{"engine/physics2d", [](lua::LuaModule& m) {
                                         m.Script("Engine")
                                             .Component<Rigidbody2D>("Rigidbody2D")
                                             .Component<Collider2D>("Collider2D")
                                             .Component<CircleCollider2D>("CircleCollider2D")
                                             .Component<BoxCollider2D>("BoxCollider2D")
                                             .Bind(&lua::BindPhysics2D);
                                     }};

}  // namespace engine
