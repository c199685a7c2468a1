// util: the module's descriptor: the play components' base for templates; Util and the sound, pool and timer managers for
// scripts.
#include "engine/core/Module.h"
#include "engine/lua/LuaModule.h"
#include "host/util/GFBehaviour.h"

namespace lumen {

void BindUtil(engine::lua::LuaBinder& b);      // bind_util.cpp
void BindManagers(engine::lua::LuaBinder& b);  // bind_util.cpp

extern const engine::Module UTIL_MODULE{"host/util", [](engine::lua::LuaModule& m) {
                                            m.Component<GameFramework::GFBehaviour>("GFBehaviour",
                                                                                    "GameFramework.GFBehaviour")
                                                .Bind(&BindUtil)
                                                .Bind(&BindManagers);
                                        }};

}  // namespace lumen
