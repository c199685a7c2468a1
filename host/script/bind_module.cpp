// script: the module's descriptor: the listeners, the script view and the looper for templates,
// and the script host's classes (LuaHelper, the managers' script faces) for scripts.
#include "engine/core/Module.h"
#include "engine/lua/LuaModule.h"
#include "host/script/DragListener.h"
#include "host/script/LuaBaseView.h"
#include "host/script/LuaListener.h"
#include "host/script/LuaLooper.h"

namespace lumen {

void BindScriptHost(engine::lua::LuaBinder& b);  // bind_script.cpp

extern const engine::Module SCRIPT_MODULE{"host/script", [](engine::lua::LuaModule& m) {
                                              m.Component<LuaListener>("LuaListener")
                                                  .Component<DragListener>("DragListener")
                                                  .Component<LuaBaseView>("LuaBaseView")
                                                  .Type<LuaLooper>("LuaLooper")
                                                  .Bind(&BindScriptHost);
                                          }};

}  // namespace lumen
