# libcurl is loaded at run time on the first network transfer (see CurlLibrary.h): its headers
# only, no link.
pkg_check_modules(LUMEN_CURL REQUIRED IMPORTED_TARGET libcurl)
lumen_module(lumen_engine_net engine/net FLOOR 1 DEPS lumen_engine_core)
target_include_directories(lumen_engine_net SYSTEM PUBLIC ${LUMEN_CURL_INCLUDE_DIRS})
# The tests talk to a real HTTP server inside the test binary.
if(TARGET test_engine_net)
  pkg_check_modules(LUMEN_TEST_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
  target_link_libraries(test_engine_net PRIVATE PkgConfig::LUMEN_TEST_HTTPLIB)
endif()
