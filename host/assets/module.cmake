lumen_module(lumen_host_assets host/assets FLOOR 2 DEPS lumen_host_core lumen_host_util lumen_engine_asset
  BIND_DEPS lumen_engine_bindings lumen_host_core_bind)
# The manager's tests load bundles the packer built.
if(TARGET test_host_assets)
  target_link_libraries(test_host_assets PRIVATE lumen_host_assets_pack)
endif()
