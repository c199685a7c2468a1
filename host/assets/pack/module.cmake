# The resource builder behind lumen-pack: a tool, so no runtime library carries it.
lumen_module(lumen_host_assets_pack host/assets/pack FLOOR 3 DEPS lumen_host_assets lumen_host_util lumen_engine_asset PkgConfig::LUAJIT lumen_engine_sdl stb)
