// platform: the message buffer the scripts fill and read for the game server. Writing appends,
// reading consumes from the front. Integers and string counts are little-endian, floating-point
// values big-endian, as the server has always read them.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumen {

class ByteBuffer {
public:
    using Bytes = std::vector<uint8_t>;
    // The most a buffer holds: a frame carries at most 65,535 bytes, and a script's writes
    // grow host memory that the script memory limit does not see.
    static constexpr size_t MAX_BYTES = 16 * 1024 * 1024;

    // Empty, for writing.
    ByteBuffer() = default;
    // Over a received body, for reading.
    explicit ByteBuffer(Bytes data);
    explicit ByteBuffer(std::string_view data);

    void WriteByte(uint8_t v);
    void WriteShort(uint16_t v);
    void WriteInt(int32_t v);
    void WriteLong(int64_t v);
    void WriteFloat(float v);
    void WriteDouble(double v);
    // A 16-bit count of UTF-8 bytes, then the bytes. Throws std::length_error past 65,535 bytes
    // (the count would wrap).
    void WriteString(std::string_view v);
    // Raw bytes, without a count. Every write throws std::length_error past MAX_BYTES.
    void WriteBytes(const Bytes& v);
    void WriteBuffer(std::string_view strBuffer);

    // Each throws std::out_of_range when the buffer holds fewer unread bytes than it needs.
    uint8_t ReadByte();
    uint16_t ReadShort();
    int32_t ReadInt();
    int64_t ReadLong();
    float ReadFloat();
    double ReadDouble();
    // The count is read as a signed 16-bit value: a negative count is a std::out_of_range.
    std::string ReadString();
    // Every byte still unread.
    Bytes ReadBytes();
    std::string ReadBuffer();

    // Everything written (or received) so far.
    Bytes ToBytes() const;
    size_t Length() const { return mData.size(); }
    size_t Remaining() const { return mData.size() - mRead; }
    // Releases the bytes; any later use throws std::logic_error.
    void Close();

private:
    void Append(const void* bytes, size_t n);
    const uint8_t* Take(size_t n);
    void CheckOpen() const;

    Bytes mData;
    size_t mRead = 0;
    bool mClosed = false;
};

}  // namespace lumen
