find_package(SDL2 REQUIRED)
find_package(SDL2_mixer REQUIRED)
lumen_module(lumen_engine_audio engine/audio DEPS lumen_engine_asset SDL2::SDL2 SDL2_mixer::SDL2_mixer)
