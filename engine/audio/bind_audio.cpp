// Script bindings of the audio components under Engine.
#include "engine/audio/AudioSource.h"
#include "engine/lua/Lua.h"

namespace engine::lua {

// Binds only what AudioSource::Describe leaves out; clip, loop, playOnAwake and volume are
// declared there.
void BindAudio(LuaBinder& b) {
    using V = LuaParamNames;
    // PlayClipAtPoint is registered twice, by argument count. A function pointer loses C++ default
    // arguments, so the lambda supplies the form without volume, which plays at 1.
    b.Class<AudioSource>("Engine.AudioSource")
        .ReadOnly("isPlaying", &AudioSource::isPlaying)
        .Doc("True while this source is sounding its clip.")
        .Method("Play", &AudioSource::Play)
        .Doc("Plays the clip from its beginning, stopping what this source played; no clip: nothing.")
        .Method("Stop", &AudioSource::Stop)
        .Doc("Stops what this source is playing.")
        .Static(
            "PlayClipAtPoint", [](AudioClip* c, Vector3 p) { AudioSource::PlayClipAtPoint(c, p); }, V{"clip", "position"})
        .Doc("Plays a clip once at a world point through a temporary source; volume 0 to 1.")
        .Static("PlayClipAtPoint", &AudioSource::PlayClipAtPoint, V{"clip", "position", "volume"});
}

}  // namespace engine::lua
