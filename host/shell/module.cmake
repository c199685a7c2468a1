lumen_module(lumen_host_shell host/shell DEPS lumen_host_util lumen_host_platform lumen_engine_mvc pugixml::pugixml)
target_compile_definitions(lumen_host_shell PRIVATE LUMEN_STORE_CHANNEL="${LUMEN_STORE_CHANNEL}")
