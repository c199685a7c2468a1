/*
 * Holds a sound's encoded bytes and reads channels, sample rate and length from them without
 * decoding any audio. The constructor runs ReadHeader, which recognises the container by its magic
 * bytes: a WAV is walked chunk by chunk, an Ogg Vorbis is read at fixed offsets plus its last
 * page. Other bytes are no error; they leave the format empty and the numbers at 0.
 */
#include "engine/asset/AudioClip.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace engine {
namespace {
uint32_t Le32(const std::string& b, size_t at) {
    uint32_t v = 0;
    // Goes from the highest byte down: 44 AC 00 00 gives 0xAC44, which is 44100. The cast keeps a
    // negative char from spreading its sign bits.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[at + i]);
    return v;
}
uint16_t Le16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}
uint64_t Le64(const std::string& b, size_t at) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[at + i]);
    return v;
}
}  // namespace

AudioClip::AudioClip(std::string name, std::string bytes) : Object(std::move(name)), mBytes(std::move(bytes)) {
    ReadHeader();
}

std::unique_ptr<AudioClip> AudioClip::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open sound " + path);
    std::ostringstream ss;
    ss << in.rdbuf();
    // Without a slash, npos + 1 wraps to 0 and the whole path is taken.
    auto name = path.substr(path.find_last_of('/') + 1);
    auto dot = name.rfind('.');
    return std::make_unique<AudioClip>(dot == std::string::npos ? name : name.substr(0, dot), ss.str());
}

void AudioClip::ReadHeader() {
    const std::string& b = mBytes;
    if (b.size() >= 12 && b.compare(0, 4, "RIFF") == 0 && b.compare(8, 4, "WAVE") == 0) {
        mFormat = "wav";
        uint32_t byteRate = 0;
        // Walk the chunks: "fmt " gives the rate, "data" the size.
        for (size_t at = 12; at + 8 <= b.size();) {
            std::string id = b.substr(at, 4);
            uint32_t size = Le32(b, at + 4);
            if (id == "fmt " && at + 8 + 16 <= b.size()) {
                mChannels = Le16(b, at + 10);
                mFrequency = static_cast<int>(Le32(b, at + 12));
                byteRate = Le32(b, at + 16);
            } else if (id == "data" && byteRate > 0) {
                // A file cut short counts only the bytes present. 88200 bytes at 176400 a second
                // give 0.5 s.
                uint32_t available = static_cast<uint32_t>(std::min<size_t>(size, b.size() - at - 8));
                mLength = static_cast<float>(available) / static_cast<float>(byteRate);
                break;
            }
            // Chunks are padded to even length: a size of 5 moves 14 bytes on.
            at += 8 + size + (size & 1);
        }
        return;
    }
    if (b.size() >= 58 && b.compare(0, 4, "OggS") == 0 && b.compare(29, 6, "vorbis") == 0) {
        mFormat = "ogg";
        mChannels = static_cast<uint8_t>(b[39]);
        mFrequency = static_cast<int>(Le32(b, 40));
        // The last page's granule position is the total sample count.
        size_t last = b.rfind("OggS");
        // The position takes 8 bytes from offset 6, hence 14; 96000 samples at 48000 Hz give 2 s.
        if (last != std::string::npos && last + 14 <= b.size() && mFrequency > 0)
            mLength = static_cast<float>(Le64(b, last + 6)) / static_cast<float>(mFrequency);
    }
}

}  // namespace engine
