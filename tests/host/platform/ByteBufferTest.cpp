// The message buffer's byte layout (every operation pair) and the frame codec's cutting of a
// byte stream into bodies.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/platform/ByteBuffer.h"
#include "host/platform/FrameCodec.h"

namespace {

using lumen::ByteBuffer;
using lumen::FrameCodec;
using Bytes = std::vector<uint8_t>;

TEST(ByteBufferTest, WireFormOfEveryWrite) {
    struct Case {
        const char* name;
        void (*write)(ByteBuffer&);
        Bytes bytes;
    };
    const Case cases[] = {
        {"byte", [](ByteBuffer& b) { b.WriteByte(0xAB); }, {0xAB}},
        {"short", [](ByteBuffer& b) { b.WriteShort(0xBEEF); }, {0xEF, 0xBE}},
        {"int", [](ByteBuffer& b) { b.WriteInt(-2); }, {0xFE, 0xFF, 0xFF, 0xFF}},
        {"long", [](ByteBuffer& b) { b.WriteLong(0x0102030405060708); }, {8, 7, 6, 5, 4, 3, 2, 1}},
        {"float", [](ByteBuffer& b) { b.WriteFloat(-2.5f); }, {0xC0, 0x20, 0x00, 0x00}},
        {"double", [](ByteBuffer& b) { b.WriteDouble(1.0); }, {0x3F, 0xF0, 0, 0, 0, 0, 0, 0}},
        {"int and float",
         [](ByteBuffer& b) {
             b.WriteInt(1);
             b.WriteFloat(1.0f);
         },
         {1, 0, 0, 0, 0x3F, 0x80, 0, 0}},
        {"accented string", [](ByteBuffer& b) { b.WriteString("\xC3\xA9!"); }, {0x03, 0x00, 0xC3, 0xA9, 0x21}},
        {"empty string", [](ByteBuffer& b) { b.WriteString(""); }, {0, 0}},
        {"bytes, no count",
         [](ByteBuffer& b) {
             b.WriteBytes({0, 1, 2});
         },
         {0, 1, 2}},
        {"buffer, no count", [](ByteBuffer& b) { b.WriteBuffer(std::string("a\0b", 3)); }, {'a', 0, 'b'}},
    };
    for (const Case& c : cases) {
        ByteBuffer buffer;
        c.write(buffer);
        EXPECT_EQ(buffer.ToBytes(), c.bytes) << c.name;
    }
}

// The bytes carry no type tags, so the reads have to follow the order of the writes exactly.
TEST(ByteBufferTest, ReadsBackWhatWasWritten) {
    ByteBuffer out;
    out.WriteByte(200);
    out.WriteShort(65535);
    out.WriteInt(std::numeric_limits<int32_t>::min());
    out.WriteLong(-1234567890123456789);
    out.WriteFloat(3.25f);
    out.WriteDouble(-0.1);
    out.WriteString("h\xC3\xA9llo");
    // 40000 is 0x9C40, which as a signed 16-bit count is -25536.
    out.WriteString(std::string(40000, 'x'));  // writable, but not readable back: see below
    ByteBuffer in(out.ToBytes());
    EXPECT_EQ(in.ReadByte(), 200);
    EXPECT_EQ(in.ReadShort(), 65535);
    EXPECT_EQ(in.ReadInt(), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(in.ReadLong(), -1234567890123456789);
    EXPECT_EQ(in.ReadFloat(), 3.25f);
    EXPECT_EQ(in.ReadDouble(), -0.1);
    EXPECT_EQ(in.ReadString(), "h\xC3\xA9llo");
    // The count is read as a signed 16-bit value.
    EXPECT_THROW(in.ReadString(), std::out_of_range);
    // The two count bytes still stand in front of the 40000 characters.
    EXPECT_EQ(in.Remaining(), 40002u) << "a failed read consumes nothing";
    EXPECT_EQ(in.ReadBytes().size(), 40002u);
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_TRUE(in.ReadBuffer().empty());
}

TEST(ByteBufferTest, ShortInputAndMisuse) {
    ByteBuffer in(
        std::string("\x05\x00"
                    "abc",
                    5));
    EXPECT_THROW(in.ReadString(), std::out_of_range) << "count of 5, three bytes";
    EXPECT_EQ(in.ReadShort(), 5);
    EXPECT_THROW(in.ReadInt(), std::out_of_range);
    EXPECT_EQ(in.ReadBuffer(), "abc");
    EXPECT_THROW(in.ReadByte(), std::out_of_range);

    ByteBuffer big;
    EXPECT_THROW(big.WriteString(std::string(65536, 'x')), std::length_error);
    EXPECT_EQ(big.Length(), 0u);
    big.WriteString(std::string(65535, 'x'));
    EXPECT_EQ(big.Length(), 65537u);

    big.Close();
    EXPECT_THROW(big.WriteByte(1), std::logic_error);
    EXPECT_THROW(big.ToBytes(), std::logic_error);
}

TEST(FrameCodecTest, FrameIsABigEndianLengthAndTheBody) {
    // 300 is 0x012C, so the two length bytes differ and a swapped order would show.
    Bytes body(300);
    for (size_t i = 0; i < body.size(); ++i) body[i] = uint8_t(i);
    Bytes frame = FrameCodec::Frame(body);
    ASSERT_EQ(frame.size(), 302u);
    EXPECT_EQ(frame[0], 0x01);
    EXPECT_EQ(frame[1], 0x2C);
    EXPECT_TRUE(std::equal(body.begin(), body.end(), frame.begin() + 2));
    EXPECT_EQ(FrameCodec::Frame(Bytes{}), (Bytes{0, 0}));
    EXPECT_EQ(FrameCodec::Frame(Bytes(65535)).size(), 65537u);
    EXPECT_THROW(FrameCodec::Frame(Bytes(65536)), std::length_error);
}

TEST(FrameCodecTest, CutsAStreamIntoBodiesWhereverItIsSplit) {
    // Bodies of 0, 1, 300 and 65,535 bytes, one after the other.
    std::vector<Bytes> bodies = {{}, {7}, Bytes(300, 0xAA), Bytes(65535, 0x55)};
    Bytes stream;
    for (const Bytes& b : bodies) {
        Bytes f = FrameCodec::Frame(b);
        stream.insert(stream.end(), f.begin(), f.end());
    }
    // Split points: every byte boundary of the first frames, then random chunkings.
    std::mt19937 rng(5);
    for (int round = 0; round < 60; ++round) {
        FrameCodec codec;
        std::vector<Bytes> got;
        size_t at = 0;
        while (at < stream.size()) {
            size_t chunk = round < 20 ? size_t(round + 1) : 1 + rng() % 9000;
            chunk = std::min(chunk, stream.size() - at);
            codec.Append(stream.data() + at, chunk, [&](Bytes body) { got.push_back(std::move(body)); });
            at += chunk;
        }
        ASSERT_EQ(got, bodies) << "round " << round;
        EXPECT_EQ(codec.Pending(), 0u);
    }
    // A partial frame stays until its rest arrives.
    FrameCodec codec;
    int calls = 0;
    const Bytes frame = FrameCodec::Frame(Bytes{1, 2, 3});
    codec.Append(frame.data(), 4, [&](Bytes) { ++calls; });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(codec.Pending(), 4u);
    codec.Append(frame.data() + 4, 1, [&](Bytes b) {
        ++calls;
        EXPECT_EQ(b, (Bytes{1, 2, 3}));
    });
    EXPECT_EQ(calls, 1);
}

}  // namespace
