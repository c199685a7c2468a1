lumen_module(lumen_engine_gui engine/gui FLOOR 3 DEPS lumen_engine_render lumen_engine_core)
if(TARGET test_engine_gui)
  target_link_libraries(test_engine_gui PRIVATE lumen_engine_render_bind)
endif()
