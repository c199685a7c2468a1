// Bytes from the game server's socket: cut into frames as they arrive in pieces, each body then
// read through the byte buffer in an order the input picks.
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "host/platform/ByteBuffer.h"
#include "host/platform/FrameCodec.h"

namespace {

void ReadBody(std::vector<uint8_t> body, uint8_t plan) {
    lumen::ByteBuffer buffer(std::move(body));
    try {
        for (int step = 0; step < 64 && buffer.Remaining() > 0; ++step) {
            switch ((plan + step) % 8) {
                case 0: buffer.ReadByte(); break;
                case 1: buffer.ReadShort(); break;
                case 2: buffer.ReadInt(); break;
                case 3: buffer.ReadLong(); break;
                case 4: buffer.ReadFloat(); break;
                case 5: buffer.ReadDouble(); break;
                case 6: {
                    std::string s = buffer.ReadString();
                    lumen::ByteBuffer echo;
                    echo.WriteString(s);
                    break;
                }
                default: buffer.ReadBuffer(); break;
            }
        }
    } catch (const std::out_of_range&) {
    }
    buffer.Close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // The first byte sets the size of the pieces the rest arrives in.
    size_t piece = data[0] % 32 + 1;
    ++data;
    --size;
    lumen::FrameCodec codec;
    size_t bodies = 0;
    for (size_t at = 0; at < size; at += piece) {
        size_t n = size - at < piece ? size - at : piece;
        codec.Append(data + at, n, [&](std::vector<uint8_t> body) {
            if (body.size() > lumen::FrameCodec::MAX_BODY) __builtin_trap();
            ReadBody(std::move(body), static_cast<uint8_t>(bodies++));
        });
    }
    if (codec.Pending() > size) __builtin_trap();
    return 0;
}
