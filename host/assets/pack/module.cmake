# The resource builder behind lumen-pack: a tool, so no runtime library carries it.
lumen_module(lumen_host_assets_pack host/assets/pack FLOOR 3 DEPS lumen_host_assets lumen_host_util lumen_engine_asset PkgConfig::LUAJIT lumen_engine_sdl stb)
# Packer.cpp and ScriptRequires.cpp each keep a Lower of their own (unnamed namespaces): one
# unity source cannot hold both, so the second is built alone.
set_source_files_properties(${PROJECT_SOURCE_DIR}/host/assets/pack/ScriptRequires.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
