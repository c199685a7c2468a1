// audio: the module's descriptor: sources and listeners for templates, the loaders of sound
// files, and the audio classes for scripts.
#include "engine/asset/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Module.h"
#include "engine/core/Resources.h"
#include "engine/lua/LuaModule.h"

namespace engine {

namespace lua {
void BindAudio(LuaBinder& b);  // bind_audio.cpp
}  // namespace lua

namespace {
void RegisterSoundLoaders() {
    auto load = [](const std::string& file, const std::string&) -> std::unique_ptr<Object> {
        return AudioClip::LoadFile(file);
    };
    Resources::RegisterLoader(".wav", load);
    Resources::RegisterLoader(".ogg", load);
}
}  // namespace

extern const Module AUDIO_MODULE{"engine/audio", [](lua::LuaModule& m) {
                                     m.Script("Engine")
                                         .Component<AudioSource>("AudioSource")
                                         .Component<AudioListener>("AudioListener")
                                         .Register(&RegisterSoundLoaders)
                                         .Bind(&lua::BindAudio);
                                 }};

}  // namespace engine
