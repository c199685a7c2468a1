# The roof: the entry component, the start-up commands and the module list know every module.
lumen_module(lumen_host_shell host/shell FLOOR 5
  DEPS lumen_host_core lumen_host_util lumen_host_gameplay lumen_host_assets lumen_host_platform lumen_host_ui
    lumen_host_script lumen_host_update lumen_engine_net lumen_engine_ui lumen_engine_mvc pugixml::pugixml
    lumen_engine_bindings lumen_host_core_bind lumen_host_util_bind lumen_host_gameplay_bind lumen_host_assets_bind
    lumen_host_platform_bind lumen_host_ui_bind lumen_host_script_bind lumen_host_update_bind
    lumen_host_animation lumen_host_animation_bind)
target_compile_definitions(lumen_host_shell PRIVATE LUMEN_STORE_CHANNEL="${LUMEN_STORE_CHANNEL}")
# The start-up chain test plays a game the packer built.
if(TARGET test_host_shell)
  target_link_libraries(test_host_shell PRIVATE lumen_host_assets_pack)
endif()
# The module list names the shell's own descriptor, which lives in its bind library: linkers that
# read archives once, in order (GNU ld, as the arm64 cross build uses), need the pair named again.
target_link_libraries(lumen_host_shell PUBLIC lumen_host_shell_bind)
