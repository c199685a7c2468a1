// Script bindings of the audio components under Engine.
#include "engine/audio/AudioSource.h"
#include "engine/lua/EngineBindings.h"
#include "engine/lua/Lua.h"

namespace engine::lua {

// Both classes extend Behaviour, which BindCore binds, so this has to run after it.
void BindAudio(LuaBinder& b) {
    using V = std::vector<std::string>;
    // PlayClipAtPoint is bound twice: a function pointer carries no default arguments, so the
    // two-argument form needs a lambda that leaves the volume to C++.
    b.Class<AudioSource>("Engine.AudioSource")
        .Base<Behaviour>()
        .Property("clip", &AudioSource::clip, &AudioSource::SetClip)
        .Property("loop", &AudioSource::loop, &AudioSource::SetLoop)
        .Property("volume", &AudioSource::volume, &AudioSource::SetVolume)
        .Property("playOnAwake", &AudioSource::playOnAwake, &AudioSource::SetPlayOnAwake)
        .ReadOnly("isPlaying", &AudioSource::isPlaying)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Static("PlayClipAtPoint", [](AudioClip* c, Vector3 p) { AudioSource::PlayClipAtPoint(c, p); }, V{"clip", "position"})
        .Static("PlayClipAtPoint", &AudioSource::PlayClipAtPoint, V{"clip", "position", "volume"});
    // Has no members of its own; scripts reach enabled and the component lookups through its
    // bases.
    b.Class<AudioListener>("Engine.AudioListener").Base<Behaviour>();
}

}  // namespace engine::lua
