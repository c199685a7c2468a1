lumen_module(lumen_host_gameplay host/gameplay FLOOR 2
  DEPS lumen_engine_core lumen_engine_input lumen_engine_gui lumen_engine_physics2d lumen_engine_tween lumen_engine_ui
    lumen_engine_lua
  BIND_DEPS lumen_engine_bindings)
