// lua: the binding layer's headers, the part every bind_*.cpp file shares; precompiled for the
// binding libraries (cmake/LumenModule.cmake) so that each file parses only its own classes.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <lua.hpp>

#include "engine/lua/Lua.h"
