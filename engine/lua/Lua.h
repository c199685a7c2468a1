// lua: the script runtime and its binding layer. A LuaState runs scripts over LuaJIT; the
// binding layer (LuaBinder, LuaClass, LuaStack) shows host classes to them under their own
// names; LuaFunction keeps script functions the host calls later; LuaFileLoader is where
// scripts are read from; LuaBindings lists what every new state gets bound.
#pragma once
#include "engine/lua/LuaAny.h"
#include "engine/lua/LuaBinder.h"
#include "engine/lua/LuaBindings.h"
#include "engine/lua/LuaFileLoader.h"
#include "engine/lua/LuaFunction.h"
#include "engine/lua/LuaRef.h"
#include "engine/lua/LuaStack.h"
#include "engine/lua/LuaState.h"
#include "engine/lua/LuaTasks.h"
