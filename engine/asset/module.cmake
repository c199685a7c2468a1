# libzip is loaded at run time (see ZipLibrary.h): its headers only, no link.
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
lumen_module(lumen_engine_asset engine/asset FLOOR 1 DEPS lumen_engine_core BIND_DEPS lumen_engine_lua)
target_include_directories(lumen_engine_asset SYSTEM PUBLIC ${LIBZIP_INCLUDE_DIRS})
# stb_image copies zero bytes from a null buffer for an empty image chunk (memcpy(NULL, p, 0)):
# harmless, but the undefined-behaviour check stops the sanitizer and fuzz builds on it.
set_source_files_properties(${PROJECT_SOURCE_DIR}/engine/asset/StbImpl.cpp PROPERTIES
  COMPILE_OPTIONS -fno-sanitize=nonnull-attribute SKIP_UNITY_BUILD_INCLUSION ON)
