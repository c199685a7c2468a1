# 2D physics on Box2D 2.4 (Debian's libbox2d-dev): one world per runtime, stepped in the fixed step.
find_package(box2d REQUIRED)
lumen_module(lumen_engine_physics2d engine/physics2d FLOOR 1 DEPS lumen_engine_core box2d::box2d BIND_DEPS lumen_engine_lua)
