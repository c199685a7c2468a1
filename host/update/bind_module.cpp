// update: the module's descriptor: the image loader for templates, the pipeline manager for scripts.
#include "engine/core/Module.h"
#include "engine/lua/LuaModule.h"
#include "host/update/UIImageLoader.h"

namespace lumen {

void BindUpdate(engine::lua::LuaBinder& b);  // bind_update.cpp

extern const engine::Module UPDATE_MODULE{
    "host/update", [](engine::lua::LuaModule& m) { m.Type<UIImageLoader>("UIImageLoader").Bind(&BindUpdate); }};

}  // namespace lumen
