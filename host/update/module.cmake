lumen_module(lumen_host_update host/update FLOOR 4
  DEPS lumen_host_core lumen_host_util lumen_host_ui lumen_host_assets lumen_host_script lumen_engine_net lumen_engine_asset
  BIND_DEPS lumen_engine_bindings lumen_host_core_bind)
# The integration tests and the download benchmark talk to a real HTTP server inside the program;
# the image loader's tests play a game the packer built.
if(TARGET test_host_update)
  pkg_check_modules(LUMEN_UPDATE_TEST_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
  target_link_libraries(test_host_update PRIVATE PkgConfig::LUMEN_UPDATE_TEST_HTTPLIB lumen_host_assets_pack lumen_host_ui_bind lumen_host_assets_bind)
endif()
function(lumen_update_link_bench)
  if(TARGET lumen_bench_download)
    pkg_check_modules(LUMEN_BENCH_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
    target_link_libraries(lumen_bench_download PRIVATE PkgConfig::LUMEN_BENCH_HTTPLIB)
  endif()
endfunction()
# The benchmarks are made after every module, so the link is added once they exist.
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL lumen_update_link_bench)
# Three of the update tests keep a ListOf of their own (unnamed namespaces): in a unity build two
# of them are compiled alone.
set_source_files_properties(${PROJECT_SOURCE_DIR}/tests/host/update/PipelineTest.cpp
  ${PROJECT_SOURCE_DIR}/tests/host/update/UpdateTrustTest.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
