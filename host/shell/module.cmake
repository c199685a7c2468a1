lumen_module(lumen_host_shell host/shell DEPS lumen_engine_net lumen_host_util lumen_host_platform lumen_host_ui lumen_host_script lumen_host_assets lumen_host_update lumen_engine_ui lumen_engine_mvc pugixml::pugixml BIND_DEPS lumen_engine_lua_bind)
target_compile_definitions(lumen_host_shell PRIVATE LUMEN_STORE_CHANNEL="${LUMEN_STORE_CHANNEL}")
# The start-up chain test brings up the script state, whose bindings are in the script module.
if(TARGET test_host_shell)
  target_link_libraries(test_host_shell PRIVATE lumen_host_script_bind)
endif()
# The host libraries reach each other both ways (the start-up commands make every manager, the
# managers derive from the shell's base); the linker needs the cycle repeated a few times.
set_property(TARGET lumen_host_shell PROPERTY LINK_INTERFACE_MULTIPLICITY 4)
