lumen_module(lumen_engine_native engine/native FLOOR 1 DEPS lumen_engine_core nlohmann_json::nlohmann_json)
