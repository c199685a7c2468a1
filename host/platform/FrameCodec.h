// platform: the frames on the game-server connection: a 16-bit big-endian body length, then the
// body. The reading side keeps a partial frame until the rest arrives.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace lumen {

class FrameCodec {
public:
    using Bytes = std::vector<uint8_t>;

    static constexpr size_t HEADER_SIZE = 2;
    // The largest length the header can carry.
    static constexpr size_t MAX_BODY = 65535;

    // One frame around the body. Throws std::length_error for a body over MAX_BODY, which the
    // header could only carry with a wrapped length.
    static Bytes Frame(const uint8_t* body, size_t size);
    static Bytes Frame(const Bytes& body) { return Frame(body.data(), body.size()); }

    // Takes bytes as they arrive and hands every complete body to onBody, in order.
    void Append(const uint8_t* data, size_t size, const std::function<void(Bytes body)>& onBody);
    // Bytes of an incomplete frame kept for the next Append.
    size_t Pending() const { return mStore.size() - mRead; }
    void Clear();

private:
    Bytes mStore;
    size_t mRead = 0;
};

}  // namespace lumen
