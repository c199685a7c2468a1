# The sproto message codec; its Lua modules (bind_sproto.cpp) need only the Lua C API, and the
# script runtime opens them.
pkg_check_modules(LUMEN_SPROTO_LUAJIT REQUIRED IMPORTED_TARGET luajit)
lumen_module(lumen_engine_sproto engine/sproto FLOOR 1 DEPS fmt::fmt BIND_DEPS PkgConfig::LUMEN_SPROTO_LUAJIT)
if(TARGET test_engine_sproto)
  # The tests also run scripts in the script runtime the player uses, which opens this codec.
  target_link_libraries(test_engine_sproto PRIVATE lumen_engine_lua)

  # The interop test runs the reference implementation (a copy beside the checkout, MIT) as a
  # module of Debian's Lua 5.3. Not in the sanitizer build: lua5.3 cannot load an instrumented
  # module.
  find_path(LUMEN_SPROTO_REF lsproto.c NO_DEFAULT_PATH
    PATHS ${PROJECT_SOURCE_DIR}/../shared/interop/sproto-ref ${PROJECT_SOURCE_DIR}/../../shared/interop/sproto-ref
    DOC "The reference sproto sources the interop test builds")
  find_program(LUMEN_LUA53 lua5.3)
  pkg_check_modules(LUMEN_LUA53_DEV lua5.3)
  if(LUMEN_SPROTO_REF AND LUMEN_LUA53 AND LUMEN_LUA53_DEV_FOUND AND NOT LUMEN_SANITIZE)
    add_library(lumen_sproto_ref MODULE ${LUMEN_SPROTO_REF}/sproto.c ${LUMEN_SPROTO_REF}/lsproto.c)
    target_include_directories(lumen_sproto_ref PRIVATE ${LUMEN_LUA53_DEV_INCLUDE_DIRS})
    # Someone else's code, built as it comes: its warnings are not ours to mend. It names one
    # macro of Lua 5.4.
    target_compile_options(lumen_sproto_ref PRIVATE -w "-Dluai_unlikely(x)=(x)")
    set_target_properties(lumen_sproto_ref PROPERTIES PREFIX "" OUTPUT_NAME sproto UNITY_BUILD OFF
      LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/sproto-ref)
    add_dependencies(test_engine_sproto lumen_sproto_ref)
    target_compile_definitions(test_engine_sproto PRIVATE LUMEN_LUA53="${LUMEN_LUA53}"
      LUMEN_SPROTO_REF_DIR="${LUMEN_SPROTO_REF}" LUMEN_SPROTO_REF_SO_DIR="${CMAKE_BINARY_DIR}/sproto-ref")
  endif()
endif()
# SchemaBinary.cpp and WireCodec.cpp each keep a PutLE of their own (unnamed namespaces): one
# unity source cannot hold both, so the first is built alone.
set_source_files_properties(${PROJECT_SOURCE_DIR}/engine/sproto/SchemaBinary.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
