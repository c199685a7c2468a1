// update: the module's descriptor: the image loader for templates and scripts, the pipeline manager for scripts.
#include "engine/core/Module.h"
#include "engine/lua/LuaModule.h"
#include "host/update/UIImageLoader.h"

namespace lumen {

void BindUpdate(engine::lua::LuaBinder& b);  // bind_update.cpp

extern const engine::Module UPDATE_MODULE{
    "host/update", [](engine::lua::LuaModule& m) { m.Component<UIImageLoader>("UIImageLoader").Bind(&BindUpdate); }};

}  // namespace lumen
