# The sproto message codec and its Lua module; it needs only the Lua C API, so the script
# runtime links it rather than holding it.
pkg_check_modules(LUMEN_SPROTO_LUAJIT REQUIRED IMPORTED_TARGET luajit)
lumen_module(lumen_engine_lua_sproto engine/lua/sproto DEPS fmt::fmt PkgConfig::LUMEN_SPROTO_LUAJIT)
