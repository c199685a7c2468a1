/*
 * Puts a two-byte length before outgoing bodies and cuts the incoming stream back into bodies.
 * Frame keeps no state. Append collects bytes in mStore, with mRead marking the start of the
 * unread part, so frames may arrive split or joined at any point.
 */
#include "host/platform/FrameCodec.h"

#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/core/Assert.h"

namespace lumen {

FrameCodec::Bytes FrameCodec::Frame(const uint8_t* body, size_t size) {
    if (size > MAX_BODY)
        throw std::length_error("a message body of " + std::to_string(size) + " bytes is over the largest frame of " +
                                std::to_string(MAX_BODY) + " bytes");
    Bytes frame(HEADER_SIZE + size);
    frame[0] = uint8_t(size >> 8);
    frame[1] = uint8_t(size & 0xFF);
    if (size > 0) std::memcpy(frame.data() + HEADER_SIZE, body, size);
    return frame;
}

void FrameCodec::Append(const uint8_t* data, size_t size, const std::function<void(Bytes body)>& onBody) {
    mStore.insert(mStore.end(), data, data + size);
    // A whole header is enough to go on: an empty body is a complete frame.
    while (Pending() >= HEADER_SIZE) {
        // The high byte comes first: 01 02 means 1 * 256 + 2 = 258 body bytes.
        const size_t length = (size_t(mStore[mRead]) << 8) | mStore[mRead + 1];
        if (Pending() - HEADER_SIZE < length) break;
        const auto begin = mStore.begin() + mRead + HEADER_SIZE;
        Bytes body(begin, begin + length);
        // Moves past the frame before the callback, so if onBody throws, the next Append goes on
        // with the following frame.
        mRead += HEADER_SIZE + length;
        LUMEN_ASSERT(mRead <= mStore.size());
        onBody(std::move(body));
    }
    // Keep only the partial frame.
    if (mRead == mStore.size()) {
        mStore.clear();
        mRead = 0;
    } else if (mRead > 0) {
        mStore.erase(mStore.begin(), mStore.begin() + mRead);
        mRead = 0;
    }
}

void FrameCodec::Clear() {
    mStore.clear();
    mRead = 0;
}

}  // namespace lumen
