lumen_module(lumen_engine_mvc engine/mvc FLOOR 1 DEPS lumen_engine_core)
