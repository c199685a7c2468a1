# The script runtime: LuaJIT with the extra libraries the scripts open (LPeg, cjson, LuaSocket from
# their Debian packages; bit is built into LuaJIT), and the binding layer.
pkg_check_modules(LUAJIT REQUIRED IMPORTED_TARGET luajit)
foreach(lib lpeg cjson socket mime)
  find_library(LUMEN_LUA51_${lib} NAMES liblua5.1-${lib}.a REQUIRED)
  list(APPEND LUMEN_LUA_EXTRAS ${LUMEN_LUA51_${lib}})
endforeach()
lumen_module(lumen_engine_lua engine/lua FLOOR 2 DEPS lumen_engine_core lumen_engine_asset lumen_engine_sproto_bind ${LUMEN_LUA_EXTRAS} PkgConfig::LUAJIT)
# The runtime's tests run scripts against the engine's own bindings, which each module keeps.
if(TARGET test_engine_lua)
  target_link_libraries(test_engine_lua PRIVATE lumen_engine_bindings)
endif()
