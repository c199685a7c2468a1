# The lowest floor of the host: facade, manager base, constants, settings store, notification names.
lumen_module(lumen_host_core host/core FLOOR 0 DEPS lumen_engine_core lumen_engine_mvc BIND_DEPS lumen_engine_bindings)
