lumen_module(lumen_host_platform host/platform FLOOR 2 DEPS lumen_host_core lumen_host_util lumen_engine_analytics Threads::Threads
  lumen_engine_native lumen_engine_net
  BIND_DEPS lumen_engine_bindings lumen_host_core_bind)
# The bridge's tests run its script calls through the whole script API and its requests against
# a real HTTP server inside the test.
if(TARGET test_host_platform)
  pkg_check_modules(LUMEN_PLATFORM_TEST_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
  target_link_libraries(test_host_platform PRIVATE lumen_host_shell lumen_host_shell_bind PkgConfig::LUMEN_PLATFORM_TEST_HTTPLIB)
endif()
