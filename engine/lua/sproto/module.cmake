# The sproto message codec and its Lua module; it needs only the Lua C API, so the script
# runtime links it rather than holding it.
pkg_check_modules(LUMEN_SPROTO_LUAJIT REQUIRED IMPORTED_TARGET luajit)
lumen_module(lumen_engine_lua_sproto engine/lua/sproto DEPS fmt::fmt PkgConfig::LUMEN_SPROTO_LUAJIT)
# The tests also run scripts in the script runtime the player uses, which opens this codec.
if(TARGET test_engine_lua_sproto)
  target_link_libraries(test_engine_lua_sproto PRIVATE lumen_engine_lua)
endif()
