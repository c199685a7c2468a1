# libzip is loaded at run time (see ZipLibrary.h): its headers only, no link.
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
lumen_module(lumen_engine_asset engine/asset FLOOR 1 DEPS lumen_engine_core BIND_DEPS lumen_engine_lua)
target_include_directories(lumen_engine_asset SYSTEM PUBLIC ${LIBZIP_INCLUDE_DIRS})
