lumen_module(lumen_engine_window engine/window FLOOR 2 DEPS lumen_engine_input lumen_engine_asset lumen_engine_core lumen_engine_sdl)
# The window test pushes events into SDL's queue itself; the library it links is the one the
# window loads.
if(TARGET test_engine_window)
  target_link_libraries(test_engine_window PRIVATE SDL2::SDL2)
endif()
