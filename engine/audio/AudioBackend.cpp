/*
 * Holds the one audio backend of the process and chooses between the real device and the silent
 * one. Asking for the current backend before initialisation, or after shutdown, creates the silent
 * one.
 */
#include "engine/audio/AudioBackend.h"

#include "engine/audio/null/NullAudioBackend.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/core/Debug.h"

namespace engine {
namespace {
std::unique_ptr<AudioBackend>& Slot() {
    static std::unique_ptr<AudioBackend> backend;
    return backend;
}
}  // namespace

void AudioBackend::Initialize(bool headless) {
    // The old backend goes first, so its device is closed before another is opened.
    Slot().reset();
    if (!headless) {
        if (auto sdl = SdlAudioBackend::TryOpen()) {
            Slot() = std::move(sdl);
            return;
        }
        Debug::Log("No audio device: sounds are silent");
    }
    Slot() = std::make_unique<NullAudioBackend>();
}

AudioBackend& AudioBackend::Current() {
    if (!Slot()) Slot() = std::make_unique<NullAudioBackend>();
    return *Slot();
}

void AudioBackend::Shutdown() { Slot().reset(); }

}  // namespace engine
