lumen_module(lumen_engine_tween engine/tween FLOOR 1 DEPS lumen_engine_core BIND_DEPS lumen_engine_lua)
