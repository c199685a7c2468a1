lumen_module(lumen_host_script host/script FLOOR 3
  DEPS lumen_host_core lumen_host_util lumen_host_ui lumen_engine_lua lumen_engine_ui lumen_engine_asset
  BIND_DEPS lumen_engine_bindings lumen_host_core_bind lumen_host_util_bind lumen_host_assets lumen_host_platform)
# The script tests run the host's whole script API, which the module list gathers.
if(TARGET test_host_script)
  target_link_libraries(test_host_script PRIVATE lumen_host_shell lumen_host_shell_bind)
endif()
