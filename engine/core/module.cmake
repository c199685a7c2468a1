lumen_module(lumen_engine_core engine/core DEPS fmt::fmt nlohmann_json::nlohmann_json Threads::Threads ${CMAKE_DL_LIBS})
