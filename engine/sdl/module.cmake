# SDL2 and SDL2_mixer are loaded at run time (see SdlLibrary.h): their headers only, no link.
find_package(SDL2 REQUIRED)
find_package(SDL2_mixer REQUIRED)
lumen_module(lumen_engine_sdl engine/sdl FLOOR 1 DEPS lumen_engine_core)
target_include_directories(lumen_engine_sdl SYSTEM PUBLIC $<TARGET_PROPERTY:SDL2::SDL2,INTERFACE_INCLUDE_DIRECTORIES>
  $<TARGET_PROPERTY:SDL2_mixer::SDL2_mixer,INTERFACE_INCLUDE_DIRECTORIES>)
