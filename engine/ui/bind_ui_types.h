// ui: conversions of UI toolkit values the host hands to scripts. A pointer event reaches a
// script as its own copy (an Engine.UI.PointerEventData), so a script that keeps it holds
// nothing of the event system's.
#pragma once
#include "engine/lua/LuaStack.h"
#include "engine/ui/PointerEventData.h"

namespace engine::lua {

template <>
struct LuaStack<ui::PointerEventData> : LuaCopyStack<ui::PointerEventData> {};

}  // namespace engine::lua
