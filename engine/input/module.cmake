lumen_module(lumen_engine_input engine/input FLOOR 1 DEPS lumen_engine_core)
