pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
lumen_module(lumen_engine_asset engine/asset DEPS lumen_engine_core PkgConfig::LIBZIP)
