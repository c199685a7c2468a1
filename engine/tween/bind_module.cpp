// tween: the module's descriptor: the tween library for scripts.
#include "engine/core/Module.h"
#include "engine/lua/LuaModule.h"

namespace engine {

namespace lua {
void BindTween(LuaBinder& b);  // bind_tween.cpp
}  // namespace lua

extern const Module TWEEN_MODULE{"engine/tween", [](lua::LuaModule& m) { m.Bind(&lua::BindTween); }};

}  // namespace engine
