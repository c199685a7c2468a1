/*
 * Packs bytes by dropping the zeros of each 8-byte word, and restores them. Pack makes one pass
 * and keeps at most one raw run open, whose count byte is filled in when the run closes. Unpack
 * needs no such state, since each tag tells how many bytes follow it.
 */
#include "engine/sproto/ZeroPack.h"

#include <cstdint>

#include "engine/sproto/SprotoError.h"

namespace engine::sproto {
namespace {

constexpr size_t WORD = 8;
constexpr size_t MAX_RUN = 256;  // words one 0xFF tag can carry

}  // namespace

std::string ZeroPack::Pack(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8 + 2);
    size_t runHeader = 0;  // where the open 0xFF run's count byte is
    size_t runWords = 0;
    // The count byte is written late because the length is unknown when the run opens. It holds
    // one less than the words, so 256 words are stored as 255.
    auto closeRun = [&] {
        if (runWords > 0) out[runHeader] = char(uint8_t(runWords - 1));
        runWords = 0;
    };
    for (size_t at = 0; at < bytes.size(); at += WORD) {
        // Zero-filled, so a short last word is padded: 9 input bytes make two words.
        uint8_t word[WORD] = {};
        for (size_t i = 0; i < WORD && at + i < bytes.size(); ++i) word[i] = uint8_t(bytes[at + i]);
        uint8_t tag = 0;
        int dense = 0;
        for (size_t i = 0; i < WORD; ++i) {
            if (word[i]) {
                tag |= uint8_t(1u << i);
                ++dense;
            }
        }
        // A word of six or more non-zero bytes is cheaper inside a running 0xFF block than as a
        // tag of its own; a full word starts a block.
        if (runWords > 0 && dense >= 6) {
            out.append(reinterpret_cast<const char*>(word), WORD);
            if (++runWords == MAX_RUN) closeRun();
            continue;
        }
        // A sparse word ends the run; its tag must not be counted among the raw words.
        closeRun();
        if (dense == 8) {
            out.push_back(char(0xFF));
            runHeader = out.size();
            out.push_back(0);
            out.append(reinterpret_cast<const char*>(word), WORD);
            runWords = 1;
            continue;
        }
        out.push_back(char(tag));
        for (size_t i = 0; i < WORD; ++i)
            if (word[i]) out.push_back(char(word[i]));
    }
    closeRun();
    return out;
}

std::string ZeroPack::Unpack(std::string_view packed) {
    std::string out;
    out.reserve(packed.size() * 2);
    size_t at = 0;
    while (at < packed.size()) {
        const uint8_t tag = uint8_t(packed[at++]);
        if (tag == 0xFF) {
            if (at >= packed.size()) throw SprotoError("packed message: truncated 0xff block");
            // A count byte of 0 means 8 raw bytes, 255 means 2048.
            const size_t bytes = (size_t(uint8_t(packed[at++])) + 1) * WORD;
            if (packed.size() - at < bytes) throw SprotoError("packed message: truncated 0xff block");
            out.append(packed.substr(at, bytes));
            at += bytes;
            continue;
        }
        for (size_t i = 0; i < WORD; ++i) {
            if (tag & (1u << i)) {
                if (at >= packed.size()) throw SprotoError("packed message: truncated word");
                out.push_back(packed[at++]);
            } else {
                out.push_back(0);
            }
        }
    }
    return out;
}

}  // namespace engine::sproto
