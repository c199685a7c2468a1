lumen_module(lumen_host_util host/util FLOOR 1 DEPS lumen_host_core lumen_engine_core lumen_engine_ui lumen_engine_tween lumen_engine_audio lumen_engine_gui
  BIND_DEPS lumen_engine_bindings lumen_host_core_bind)
# Two tests reuse fixtures of the floors above: the UI fixture, and the managers' getter for scripts.
if(TARGET test_host_util)
  target_link_libraries(test_host_util PRIVATE lumen_host_ui lumen_host_ui_bind lumen_host_script)
endif()
