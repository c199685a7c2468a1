// A mono 16-bit WAV file of silence, for tests that need a real sound file.
#pragma once
#include <cstdint>
#include <string>

namespace testsupport {

inline std::string WavBytes(float seconds, uint32_t rate = 8000) {
    auto le = [](std::string& s, uint32_t v, int n) {
        for (int i = 0; i < n; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    uint32_t data = static_cast<uint32_t>(seconds * rate) * 2;
    std::string w = "RIFF";
    le(w, 36 + data, 4);
    w += "WAVEfmt ";
    le(w, 16, 4);
    le(w, 1, 2);  // PCM
    le(w, 1, 2);  // mono
    le(w, rate, 4);
    le(w, rate * 2, 4);  // byte rate
    le(w, 2, 2);         // block align
    le(w, 16, 2);        // bits per sample
    w += "data";
    le(w, data, 4);
    w.append(data, '\0');
    return w;
}

}  // namespace testsupport
