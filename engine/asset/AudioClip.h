// asset: a sound as its encoded bytes (WAV or Ogg Vorbis), with its length read from the header.
#pragma once
#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace engine {

class AudioClip : public Object {
public:
    AudioClip(std::string name, std::string bytes);
    static std::unique_ptr<AudioClip> LoadFile(const std::string& path);

    const std::string& bytes() const { return mBytes; }
    // "wav", "ogg" or "" when the bytes are neither.
    const std::string& format() const { return mFormat; }
    // Seconds; 0 when the header does not tell.
    float length() const { return mLength; }
    int frequency() const { return mFrequency; }
    int channels() const { return mChannels; }

private:
    void ReadHeader();
    std::string mBytes;
    std::string mFormat;
    float mLength = 0;
    int mFrequency = 0;
    int mChannels = 0;
};

}  // namespace engine
