/*
 * Enters the script components in the type registry under their class names; each string is the
 * key a lookup has to match, so changing one breaks whatever names it.
 */
#include "host/script/ScriptTypes.h"

#include "engine/core/TypeRegistry.h"
#include "host/script/DragListener.h"
#include "host/script/LuaBaseView.h"
#include "host/script/LuaListener.h"
#include "host/script/LuaLooper.h"

namespace lumen {

void RegisterScriptTypes() {
    engine::TypeRegistry::Register<LuaListener>("LuaListener");
    engine::TypeRegistry::Register<DragListener>("DragListener");
    engine::TypeRegistry::Register<LuaBaseView>("LuaBaseView");
    engine::TypeRegistry::Register<LuaLooper>("LuaLooper");
}

}  // namespace lumen
