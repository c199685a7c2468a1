# A module is a folder of sources built into one static library. Script bindings (bind_*.cpp,
# the module's descriptor bind_module.cpp among them) live beside the classes but go into the
# module's own "<target>_bind" library, so a class builds and tests without the script runtime.
#
#   lumen_module(TARGET DIR FLOOR N [DEPS libs...] [BIND_DEPS libs...])
#
# FLOOR places the module in its tree (engine/ or host/): it includes only modules on lower
# floors of its tree, which scripts/check-includes checks. Every engine module's bindings are
# also gathered in lumen_engine_bindings, for the host libraries and tests that need them all.
# When tests/DIR exists, its *.cpp become one unit-test binary, test_<dir with _>, linked with
# the module (and its bindings when there are any).
function(lumen_module target dir)
  cmake_parse_arguments(M "" "FLOOR" "DEPS;BIND_DEPS" ${ARGN})
  if(NOT DEFINED M_FLOOR)
    message(FATAL_ERROR "lumen_module(${target} ${dir}): give the module its FLOOR (docs/maintaining.md)")
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp ${PROJECT_SOURCE_DIR}/${dir}/*/*.cpp)
  # A subfolder with a module.cmake of its own is a library of its own.
  file(GLOB nested CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*/module.cmake)
  foreach(n ${nested})
    get_filename_component(ndir ${n} DIRECTORY)
    list(FILTER srcs EXCLUDE REGEX "^${ndir}/")
  endforeach()
  set(binds ${srcs})
  list(FILTER srcs EXCLUDE REGEX "/bind_[^/]*\\.cpp$")
  list(FILTER binds INCLUDE REGEX "/bind_[^/]*\\.cpp$")
  lumen_unity_exclusions(${srcs})
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${M_DEPS})
  set_property(GLOBAL APPEND PROPERTY LUMEN_MODULES ${target})
  set(test_libs ${target})
  if(binds)
    add_library(${target}_bind STATIC ${binds})
    target_link_libraries(${target}_bind PUBLIC ${target} ${M_BIND_DEPS})
    # The binding layer's headers, parsed once per binding library instead of once per file; a
    # library of one or two files would spend more on the header than it saves.
    list(LENGTH binds bind_count)
    if(bind_count GREATER 2)
      target_precompile_headers(${target}_bind PRIVATE ${PROJECT_SOURCE_DIR}/engine/lua/LuaBindPch.h)
    endif()
    set_property(GLOBAL APPEND PROPERTY LUMEN_MODULES ${target}_bind)
    list(APPEND test_libs ${target}_bind)
    if(dir MATCHES "^engine/")
      if(NOT TARGET lumen_engine_bindings)
        add_library(lumen_engine_bindings INTERFACE)
      endif()
      target_link_libraries(lumen_engine_bindings INTERFACE ${target}_bind)
    endif()
  endif()
  if(LUMEN_BUILD_TESTS AND IS_DIRECTORY ${PROJECT_SOURCE_DIR}/tests/${dir})
    string(REPLACE "/" "_" test_name "test_${dir}")
    lumen_unit_test(${test_name} ${dir} ${test_libs})
  endif()
endfunction()

# One unit-test binary per module folder under tests/.
function(lumen_unit_test name dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  # The shared main is compiled once for every test binary.
  if(NOT TARGET lumen_test_main)
    add_library(lumen_test_main OBJECT ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp)
    target_include_directories(lumen_test_main PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(lumen_test_main PRIVATE GTest::gtest)
    target_compile_options(lumen_test_main PRIVATE ${LUMEN_TEST_FLAGS})
  endif()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE lumen_test_main ${ARGN} GTest::gtest GTest::gmock)
  # Test code runs once per run: optimising it buys nothing and doubles its compile time. Line
  # tables stay, so failures and sanitizer reports still name their lines.
  target_compile_options(${name} PRIVATE ${LUMEN_TEST_FLAGS})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS unit ENVIRONMENT "LUMEN_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# A source that defines a macro changing what a header declares (#define STB_..._IMPLEMENTATION,
# #define LUMEN_..._LIBRARY_SOURCE) before including it must stay a translation unit of its own
# in a unity build: merged, the header's include guard would carry the macro into its neighbours.
function(lumen_unity_exclusions)
  foreach(src ${ARGN})
    file(STRINGS ${src} impl REGEX "^#define [A-Z0-9_]+_(IMPLEMENTATION|LIBRARY_SOURCE)")
    if(impl)
      set_source_files_properties(${src} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()
