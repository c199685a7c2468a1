lumen_module(lumen_engine_analytics engine/analytics FLOOR 1 DEPS lumen_engine_core)
