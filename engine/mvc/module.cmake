lumen_module(lumen_engine_mvc engine/mvc DEPS lumen_engine_core)
