# The script runtime: LuaJIT with the extra libraries the scripts open (LPeg, cjson, LuaSocket from
# their Debian packages; bit is built into LuaJIT), and the binding layer.
pkg_check_modules(LUAJIT REQUIRED IMPORTED_TARGET luajit)
foreach(lib lpeg cjson socket mime)
  find_library(LUMEN_LUA51_${lib} NAMES liblua5.1-${lib}.a REQUIRED)
  list(APPEND LUMEN_LUA_EXTRAS ${LUMEN_LUA51_${lib}})
endforeach()
lumen_module(lumen_engine_lua engine/lua DEPS lumen_engine_core lumen_engine_asset lumen_engine_sproto_bind ${LUMEN_LUA_EXTRAS} PkgConfig::LUAJIT
  BIND_DEPS lumen_engine_ui lumen_engine_tween lumen_engine_audio lumen_engine_physics2d)
