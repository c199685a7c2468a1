# The sproto message codec; its Lua modules (bind_sproto.cpp) need only the Lua C API, and the
# script runtime opens them.
pkg_check_modules(LUMEN_SPROTO_LUAJIT REQUIRED IMPORTED_TARGET luajit)
lumen_module(lumen_engine_sproto engine/sproto FLOOR 1 DEPS fmt::fmt BIND_DEPS PkgConfig::LUMEN_SPROTO_LUAJIT)
# The tests also run scripts in the script runtime the player uses, which opens this codec.
if(TARGET test_engine_sproto)
  target_link_libraries(test_engine_sproto PRIVATE lumen_engine_lua)
endif()
