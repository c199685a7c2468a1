lumen_module(lumen_engine_ui engine/ui FLOOR 3 DEPS lumen_engine_render lumen_engine_input lumen_engine_asset lumen_engine_core BIND_DEPS lumen_engine_lua)
# The UI tests register the world drawing types too (render's descriptor).
if(TARGET test_engine_ui)
  target_link_libraries(test_engine_ui PRIVATE lumen_engine_render_bind)
endif()
